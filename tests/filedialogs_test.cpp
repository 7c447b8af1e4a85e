#include "fakefileasker.h"
#include "files/filedialogs.h"
#include "tempfiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace kelvo {
namespace {

struct AskCase {
    const char* name;
    QString (*ask)(QWidget*, const FileAsker&);
    const char* title;
    const char* pattern;
    bool save;
};

constexpr AskCase kAskCases[] = {
    {"AskOpenTextFile", AskOpenTextFile, "open text data file", "*.txt", false},
    {"AskOpenParameterFile", AskOpenParameterFile, "open text data file", "*.klv", false},
    {"AskSaveChartFile", AskSaveChartFile, "save data file as BMP", "*.bmp", true},
    {"AskSaveParameterFile", AskSaveParameterFile, "save value file as KLV", "*.klv", true},
};

TEST(FileDialogs, EachAskShowsItsDialogAndReturnsTheAnswer) {
    QWidget owner;
    for (const AskCase& c : kAskCases) {
        SCOPED_TRACE(c.name);
        FakeFileAsker fake;
        fake.chosenPath = "/data/chosen file";
        EXPECT_EQ(c.ask(&owner, fake.Asker()), "/data/chosen file");
        ASSERT_EQ(fake.requests.size(), 1U);
        EXPECT_EQ(fake.requests[0].title, c.title);
        EXPECT_EQ(fake.requests[0].pattern, c.pattern);
        EXPECT_EQ(fake.requests[0].save, c.save);
        EXPECT_EQ(fake.owners, std::vector<QWidget*>{&owner});
        EXPECT_TRUE(fake.replaceQuestions.isEmpty());

        fake.chosenPath.clear(); // a cancel
        EXPECT_EQ(c.ask(&owner, fake.Asker()), QString());
    }
}

TEST(FileDialogs, AnAskerThatCannotAskCancelsAndDeclines) {
    const FileAsker none;
    for (const AskCase& c : kAskCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.ask(nullptr, none), QString());
    }
    EXPECT_FALSE(AskReplaceFile(nullptr, none, "/data/x.klv"));
}

TEST(FileDialogs, ReplaceQuestionPassesTheAnswerOn) {
    for (const bool answer : {false, true}) {
        FakeFileAsker fake;
        fake.replaceAnswer = answer;
        EXPECT_EQ(AskReplaceFile(nullptr, fake.Asker(), "/data/x.klv"), answer);
        EXPECT_EQ(fake.replaceQuestions, QStringList{"/data/x.klv"});
    }
}

// Runs act on the visible top-level widget of type T as soon as the event loop of a modal
// dialog runs; without one, closes whatever is modal so that the test cannot hang.
template <typename T> void WhenShown(std::function<void(T*)> act) {
    QTimer::singleShot(0, [act = std::move(act)] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<T*>(widget); found != nullptr && found->isVisible()) {
                act(found);
                return;
            }
        }
        ADD_FAILURE() << "no dialog shown";
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    });
}

class FileDialogsOfQt : public TempFolderTest {
  protected:
    QWidget owner;
    FileAsker asker = QtFileAsker();
};

TEST_F(FileDialogsOfQt, OpenDialogTakesOnlyExistingFilesOfItsOneType) {
    const QString existing = FileWith("seq.txt", "mkv");
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "open text data file");
        EXPECT_EQ(dialog->nameFilters(), QStringList{"*.txt"});
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        EXPECT_TRUE(dialog->defaultSuffix().isEmpty());
        EXPECT_TRUE(dialog->isModal());
        EXPECT_EQ(dialog->parentWidget(), &owner);
        dialog->selectFile(existing);
        static_cast<QDialog*>(dialog)->accept(); // the dialog's checks run
    });
    const QString chosen = asker.chooseFile(&owner, kOpenTextFile);
    EXPECT_EQ(QFileInfo(chosen).canonicalFilePath(), QFileInfo(existing).canonicalFilePath());
}

TEST_F(FileDialogsOfQt, SaveDialogAsksBeforeReplacingAndAddsNoExtension) {
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "save value file as KLV");
        EXPECT_EQ(dialog->nameFilters(), QStringList{"*.klv"});
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_TRUE(dialog->defaultSuffix().isEmpty());
        EXPECT_TRUE(dialog->isModal());
        dialog->reject();
    });
    EXPECT_EQ(asker.chooseFile(&owner, kSaveParameterFile), QString());
}

TEST_F(FileDialogsOfQt, SaveDialogReturnsANewNameAsTyped) {
    const QString typed = PathOf("chart");
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        dialog->selectFile(typed);
        static_cast<QDialog*>(dialog)->accept(); // the dialog's checks run
    });
    const QString chosen = asker.chooseFile(&owner, kSaveChartFile);
    EXPECT_EQ(QFileInfo(chosen).fileName(), "chart");
}

TEST_F(FileDialogsOfQt, ReplaceQuestionNamesTheFileAndDefaultsToNo) {
    const QString path = PathOf("chart.bmp");
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            EXPECT_EQ(box->text(), QDir::toNativeSeparators(path) +
                                       " already exists. Do you want to replace it?");
            EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()),
                      box->button(QMessageBox::No));
            box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        EXPECT_EQ(asker.confirmReplace(&owner, path), yes);
    }
}

} // namespace
} // namespace kelvo

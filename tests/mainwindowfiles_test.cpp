// The file buttons of the main window on real files, with the dialogs answered by the test.
#include "tests/fakefileasker.h"
#include "tests/windowdriver.h"

#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <memory>

using namespace kelvo;

namespace {

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class MainWindowFilesTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<F_main> window_;
    FakeFileAsker asker_;
    std::unique_ptr<QTemporaryDir> folder_;

    QString PathOf(const char* name) const { return folder_->filePath(QString::fromLatin1(name)); }

    /// The message the last action showed, closed after reading; empty when there was none.
    QString TakeMessage() {
        auto* box = window_->findChild<QMessageBox*>(QStringLiteral("outcome"));
        if (box == nullptr) {
            return {};
        }
        const QString text = box->text();
        box->close();
        QCoreApplication::processEvents();
        return text;
    }

  private slots:
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        asker_ = FakeFileAsker();
        window_ = std::make_unique<F_main>();
        window_->SetFileAsker(asker_.Asker());
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup() {
        window_.reset();
        folder_.reset();
    }

    void importsASequenceIntoItsBoxAndCaption() {
        WriteFile(PathOf("hba.txt"), ">sp|P69905 HBA\nmvlspad\r\nktnvkaa\n");
        ClickCaptionStrip(*window_, "Frm_seq");
        Type(*window_, "T_seq", "gaskavrm");
        Click(*window_, "L_can");
        asker_.chosenPath = PathOf("hba"); // the action adds ".txt"
        Click(*window_, "L_seq");
        QCOMPARE(asker_.requests.back().title, QStringLiteral("open text data file"));
        QCOMPARE(BoxText(*window_, "T_seq"), std::string("MVLSPADKTNVKAA"));
        QCOMPARE(Control<QLabel>(*window_, "L_seq_info")->text(),
                 QStringLiteral("14 aa, ") + PathOf("hba.txt"));
        QCOMPARE(BoxText(*window_, "T_can"), std::string("GAS\r\nKAV\r\nRM"));
        QCOMPARE(TakeMessage(), QString());
    }

    void savesAndOpensParameterBoxesByteForByte() {
        ClickCaptionStrip(*window_, "Frm_par");
        asker_.chosenPath = PathOf("sites.klv");
        Click(*window_, "L_saveRS");
        QCOMPARE(FileBytes(PathOf("sites.klv")), QByteArray("\"K:0:1\r\nR:0:1\"\r\n"));

        // Typed lines go out with CR LF and come back into the other box unchanged.
        Type(*window_, "T_rt", "");
        QTest::keyClick(Control(*window_, "T_rt"), Qt::Key_Return);
        Type(*window_, "T_rt", "X:1:2");
        asker_.chosenPath = PathOf("retention");
        Click(*window_, "L_saveRT");
        const QByteArray saved = FileBytes(PathOf("retention.klv"));
        QVERIFY(saved.endsWith("Y:4.60:1.99\r\nX:1:2\"\r\n"));
        asker_.chosenPath = PathOf("retention.klv");
        Click(*window_, "L_openRS");
        QCOMPARE(BoxText(*window_, "T_rs"), BoxText(*window_, "T_rt"));
        QCOMPARE(Control<QPlainTextEdit>(*window_, "T_rs")->document()->blockCount(), 21);
        QCOMPARE(TakeMessage(), QString());
    }

    void showsALoneLineFeedAsTheParsersSeeIt() {
        // The line walker breaks lines at CR only: this file holds one line, and the box shows
        // one, with the line feed as a symbol.
        WriteFile(PathOf("lf.klv"), "\"K:0:1\nR:0:1\"\r\n");
        ClickCaptionStrip(*window_, "Frm_par");
        asker_.chosenPath = PathOf("lf.klv");
        Click(*window_, "L_openRS");
        auto* box = Control<QPlainTextEdit>(*window_, "T_rs");
        QCOMPARE(box->document()->blockCount(), 1);
        QCOMPARE(window_->workspace().T_rs, std::string("K:0:1\nR:0:1"));
        asker_.chosenPath = PathOf("again.klv");
        Click(*window_, "L_saveRS");
        QCOMPARE(FileBytes(PathOf("again.klv")), QByteArray("\"K:0:1\nR:0:1\"\r\n"));
    }

    void savesTheWholeChartAsBmp() {
        ClickCaptionStrip(*window_, "Frm_seq");
        Type(*window_, "T_seq", QString(40, QLatin1Char('a')));
        Click(*window_, "L_can");
        Click(*window_, "L_draw");
        Control<QScrollBar>(*window_, "HS_main")->setValue(200); // the file holds all of it
        asker_.chosenPath = PathOf("chart");
        Click(*window_, "L_save");
        const QImage saved(PathOf("chart.bmp"));
        QCOMPARE(saved.size(), QSize(1005, 405));
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32),
                 CanvasImage(*window_).convertToFormat(QImage::Format_RGB32));
        QCOMPARE(FileBytes(PathOf("chart.bmp")).mid(28, 2), QByteArray("\x18\x00", 2));
    }

    void asksBeforeReplacingAFileTheDialogDidNotName() {
        WriteFile(PathOf("chart.bmp"), "old");
        asker_.chosenPath = PathOf("chart");
        asker_.replaceAnswer = false;
        ClickCaptionStrip(*window_, "Frm_seq");
        Click(*window_, "L_save");
        QCOMPARE(asker_.replaceQuestions, QStringList{PathOf("chart.bmp")});
        QCOMPARE(FileBytes(PathOf("chart.bmp")), QByteArray("old"));
    }

    void reportsAFileThatCannotBeReadAndChangesNothing() {
        ClickCaptionStrip(*window_, "Frm_par");
        const std::string before = BoxText(*window_, "T_rt");
        asker_.chosenPath = PathOf("missing.dat"); // becomes missing.dat.klv
        Click(*window_, "L_openRT");
        const QString message = TakeMessage();
        QVERIFY2(message.contains(PathOf("missing.dat.klv")), qPrintable(message));
        QCOMPARE(BoxText(*window_, "T_rt"), before);

        WriteFile(PathOf("plain"), "x");
        asker_.chosenPath = PathOf("plain") + QStringLiteral("/inside.klv");
        Click(*window_, "L_saveRT");
        QVERIFY(TakeMessage().contains(QStringLiteral("inside.klv")));
        QCOMPARE(FileBytes(PathOf("plain")), QByteArray("x"));
    }

    void tellsWhenCharactersCannotBeSaved() {
        ClickCaptionStrip(*window_, "Frm_par");
        auto* box = Control<QPlainTextEdit>(*window_, "T_rs");
        box->moveCursor(QTextCursor::End);
        QTest::keyClick(box, Qt::Key_Return);
        TypeCharacters(box, QString::fromUtf8("\u03B1:0:1"));
        asker_.chosenPath = PathOf("greek.klv");
        Click(*window_, "L_saveRS");
        QVERIFY(FileBytes(PathOf("greek.klv")).endsWith("R:0:1\r\n?:0:1\"\r\n"));
        QVERIFY(TakeMessage().contains(QStringLiteral("\"?\"")));
    }
};

QTEST_MAIN(MainWindowFilesTest)
#include "mainwindowfiles_test.moc"

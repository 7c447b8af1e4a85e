// The tutorial window opened from the main window's "tutorial" label: its pages, tabs and the
// open-once rule.
#include "tests/testsettings.h"
#include "tests/windowdriver.h"
#include "ui/labelbutton.h"
#include "ui/mainwindow.h"
#include "ui/tutorialwindow.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <memory>

using namespace kelvo;

namespace {

std::string PageText(const F_tut& tutorial) {
    return ReadModelText(*Control<QPlainTextEdit>(tutorial, "T_inf"));
}

int LineCount(const std::string& text) {
    int lines = 1;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos;
         at = text.find("\r\n", at + 2)) {
        ++lines;
    }
    return lines;
}

} // namespace

class TutorialWindowTest : public QObject {
    Q_OBJECT

  public:
    static void initMain() { UseTestSettings(); }

  private:
    std::unique_ptr<F_main> main_;

    F_tut* OpenTutorial() {
        ClickCaptionStrip(*main_, "Frm_ver");
        Click(*main_, "L_tut");
        return main_->tutorialWindow();
    }

  private slots:
    void init() {
        main_ = std::make_unique<F_main>();
        main_->show();
    }
    void cleanup() { main_.reset(); }

    void opensOnTheThankYouPage() {
        F_tut* tutorial = OpenTutorial();
        QVERIFY(tutorial != nullptr);
        QVERIFY(tutorial->isVisible());
        QCOMPARE(tutorial->windowTitle(), QStringLiteral(" tutorial"));
        QCOMPARE(tutorial->size(), QSize(404, 209));
        QCOMPARE(tutorial->minimumSize(), tutorial->maximumSize());
        QVERIFY(tutorial->windowFlags().testFlag(Qt::Tool));
        QVERIFY(!tutorial->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!tutorial->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(tutorial->parentWidget(), nullptr);

        const std::string page = PageText(*tutorial);
        QCOMPARE(LineCount(page), 9);
        QVERIFY(!page.ends_with("\r\n"));
        QVERIFY(page.starts_with(" thank you for downloading and using this free program.\r\n"));
        QVERIFY(page.ends_with("\r\n" + std::string(49, ' ') + "2005, May, 27 - Orrindell"));
        QCOMPARE(Control<LabelButton>(*tutorial, "L_thank")->Appearance(), 1);
        QCOMPARE(Control<LabelButton>(*tutorial, "L_tutoria")->Appearance(), 0);
        QCOMPARE(Control(*tutorial, "L_tutoria")->geometry(), QRect(93, 8, 89, 17));
        QCOMPARE(Control(*tutorial, "T_inf")->geometry(), QRect(5, 24, 394, 161));
    }

    void switchesPagesAndTabLooks() {
        F_tut* tutorial = OpenTutorial();
        auto* thank = Control<LabelButton>(*tutorial, "L_thank");
        auto* tabTutorial = Control<LabelButton>(*tutorial, "L_tutoria");
        const QColor thankBackground = thank->palette().color(QPalette::Window);
        const QColor tutorialBackground = tabTutorial->palette().color(QPalette::Window);

        Click(*tutorial, "L_tutoria");
        const std::string page = PageText(*tutorial);
        QCOMPARE(LineCount(page), 26); // 25 lines, each ended by CR LF
        QVERIFY(page.ends_with("does not restrict the restriction site.\r\n"));
        QVERIFY(page.starts_with(
            " 1. how to open sequence file?\r\nclick [sequence] and open .txt file. \r\n\r\n"));
        QCOMPARE(thank->Appearance(), 0);
        QCOMPARE(tabTutorial->Appearance(), 1);
        // The looks change, the colours do not.
        QCOMPARE(thank->palette().color(QPalette::Window), thankBackground);
        QCOMPARE(tabTutorial->palette().color(QPalette::Window), tutorialBackground);
        QVERIFY(thankBackground != tutorialBackground);

        Click(*tutorial, "L_thank");
        QCOMPARE(LineCount(PageText(*tutorial)), 9);
        QCOMPARE(thank->Appearance(), 1);
        QCOMPARE(tabTutorial->Appearance(), 0);
    }

    void aTabClickDiscardsTypedText() {
        F_tut* tutorial = OpenTutorial();
        auto* page = Control<QPlainTextEdit>(*tutorial, "T_inf");
        page->moveCursor(QTextCursor::End);
        QTest::keyClicks(page, "my notes");
        QVERIFY(PageText(*tutorial).ends_with("my notes"));
        Click(*tutorial, "L_thank");
        QVERIFY(PageText(*tutorial).ends_with("Orrindell"));
    }

    void aSecondOpenOnlyBringsItToTheFront() {
        F_tut* tutorial = OpenTutorial();
        Click(*tutorial, "L_tutoria");
        auto* page = Control<QPlainTextEdit>(*tutorial, "T_inf");
        page->moveCursor(QTextCursor::End);
        QTest::keyClicks(page, "kept");
        QCOMPARE(OpenTutorial(), tutorial);
        QVERIFY(PageText(*tutorial).ends_with("site.\r\nkept"));
        QCOMPARE(Control<LabelButton>(*tutorial, "L_tutoria")->Appearance(), 1);
        QCOMPARE(Control(*main_, "Frm_ver")->height(), 18);
    }

    void exitThenReopenStartsAgain() {
        QPointer<F_tut> tutorial = OpenTutorial();
        Click(*tutorial, "L_tutoria");
        Click(*tutorial, "L_exit");
        QTRY_VERIFY(tutorial.isNull());
        QCOMPARE(main_->tutorialWindow(), nullptr);
        QVERIFY(main_->isVisible());

        F_tut* again = OpenTutorial();
        QVERIFY(again != nullptr);
        QCOMPARE(LineCount(PageText(*again)), 9);
        QCOMPARE(Control<LabelButton>(*again, "L_thank")->Appearance(), 1);
    }

    void stacksThePageOverTheTabs() {
        F_tut* tutorial = OpenTutorial();
        QStringList order; // bottom first
        for (QObject* child : tutorial->children()) {
            if (child->isWidgetType()) {
                order << child->objectName();
            }
        }
        QCOMPARE(order, QStringList({"L_exit", "L_thank", "L_tutoria", "T_inf"}));
        // "tutorial" covers the last column of "thank you !".
        QCOMPARE(tutorial->childAt(93, 10)->objectName(), QStringLiteral("L_tutoria"));
    }
};

QTEST_MAIN(TutorialWindowTest)
#include "tutorialwindow_test.moc"

// The controls the windows are built from and the text conversion between boxes and the model.
#include "tests/testsettings.h"
#include "ui/boxtext.h"
#include "ui/labelbutton.h"
#include "ui/panel.h"
#include "ui/versionoverlay.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

using namespace kelvo;

class ToolkitTest : public QObject {
    Q_OBJECT

  public:
    static void initMain() { UseTestSettings(); }

  private slots:
    void convertsLineBreaksBothWays_data() {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QByteArray>("back");
        QTest::newRow("CR LF") << QByteArray("A:1:2\r\nC:3:4") << "A:1:2\nC:3:4"
                               << QByteArray("A:1:2\r\nC:3:4");
        QTest::newRow("final break") << QByteArray("K\r\n") << "K\n" << QByteArray("K\r\n");
        QTest::newRow("blank lines")
            << QByteArray("\r\n\r\nK") << "\n\nK" << QByteArray("\r\n\r\nK");
        // A lone CR or LF breaks no line for the parsers, so the box shows it as a symbol.
        QTest::newRow("lone CR and LF")
            << QByteArray("a\rb\nc\n\r") << QString::fromUtf8("a\u240Db\u240Ac\u240A\u240D")
            << QByteArray("a\rb\nc\n\r");
        QTest::newRow("UTF-8 and no-break space")
            << QByteArray("\xC3\xA9\xC2\xA0x") << QString::fromUtf8("é\u00A0x")
            << QByteArray("\xC3\xA9\xC2\xA0x");
    }
    void convertsLineBreaksBothWays() {
        QFETCH(QByteArray, model);
        QFETCH(QString, box);
        QFETCH(QByteArray, back);
        QCOMPARE(ModelTextToBox(model.toStdString()), box);
        QCOMPARE(QByteArray::fromStdString(BoxTextToModel(box)), back);

        QPlainTextEdit edit;
        ShowModelText(edit, model.toStdString());
        QCOMPARE(QByteArray::fromStdString(ReadModelText(edit)), back);
    }

    void readsParagraphAndLineSeparators() {
        QCOMPARE(BoxTextToModel(QStringLiteral("a\u2029b\u2028c")), std::string("a\r\nb\r\nc"));
    }

    void labelClicksNeedPressAndReleaseOnIt() {
        QWidget parent;
        LabelButton label(QStringLiteral("<b>x</b>"), &parent);
        label.setGeometry(0, 0, 40, 20);
        parent.show();
        QCOMPARE(label.textFormat(), Qt::PlainText);
        QSignalSpy clicks(&label, &LabelButton::clicked);
        QTest::mouseClick(&label, Qt::LeftButton, {}, {5, 5});
        QCOMPARE(clicks.count(), 1);
        QTest::mousePress(&label, Qt::LeftButton, {}, {5, 5});
        QTest::mouseRelease(&label, Qt::LeftButton, {}, {60, 5}); // let go beside it
        QCOMPARE(clicks.count(), 1);
        QTest::mouseClick(&label, Qt::RightButton, {}, {5, 5});
        QCOMPARE(clicks.count(), 1);
    }

    void panelsHideChildrenBelowTheirHeight() {
        QWidget window;
        Panel panel(QStringLiteral(" p "), &window);
        panel.setGeometry(0, 0, 100, 60);
        auto* top = new QWidget(&panel);
        top->setGeometry(5, 10, 10, 10);
        auto* lower = new QWidget(&panel);
        lower->setGeometry(5, 30, 10, 10);
        window.show();
        panel.SetPanelHeight(18);
        QVERIFY(top->isVisible());
        QVERIFY(!lower->isVisible());
        panel.SetPanelHeight(60);
        QVERIFY(lower->isVisible());
        QCOMPARE(panel.geometry(), QRect(0, 0, 100, 60));
    }

    void togglesPanelHeights_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("expanded");
        QTest::addColumn<int>("next");
        QTest::newRow("folded opens") << 18 << 370 << 370;
        QTest::newRow("open folds") << 370 << 370 << 18;
        QTest::newRow("any other height folds") << 19 << 60 << 18;
    }
    void togglesPanelHeights() {
        QFETCH(int, current);
        QFETCH(int, expanded);
        QFETCH(int, next);
        QCOMPARE(ToggledPanelHeight(current, expanded), next);
    }

    void placesThePictureByHalfTheDifference_data() {
        QTest::addColumn<QSize>("overlay");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("centred") << QSize(682, 400) << QPoint(181, 110);
        QTest::newRow("smaller than the picture") << QSize(200, 100) << QPoint(60, 40);
        QTest::newRow("exactly its size") << QSize(320, 180) << QPoint(0, 0);
        QTest::newRow("odd halves round to even") << QSize(323, 185) << QPoint(2, 2);
        QTest::newRow("empty") << QSize(0, 0) << QPoint(160, 90);
    }
    void placesThePictureByHalfTheDifference() {
        QFETCH(QSize, overlay);
        QFETCH(QPoint, place);
        QCOMPARE(VersionPicturePlace(overlay.width(), overlay.height(), 320, 180), place);
    }
};

QTEST_MAIN(ToolkitTest)
#include "toolkit_test.moc"

// Random input on the real windows: seeded clicks, drags and releases at random points of the
// main and the tutorial window, typed texts, editing keys and resizes, with the file dialogs
// answered by a fake asker. After every batch the windows must still answer and the Workspace
// must hold its invariants.
//
// KELVO_RANDOM_SEED replays a run, KELVO_RANDOM_EVENTS sets its length and KELVO_RANDOM_TRACE
// prints every event. A failure, and a crash, prints the seed and the last events.
#include "chart/canvasbounds.h"
#include "model/workspace.h"
#include "tests/fakefileasker.h"
#include "tests/testsettings.h"
#include "tests/windowdriver.h"
#include "ui/mainwindow.h"
#include "ui/tutorialwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

using namespace kelvo;

namespace {

constexpr std::uint32_t kDefaultSeed = 20261220;
constexpr int kDefaultEvents = 6000;
constexpr int kBatch = 25;
constexpr qint64 kTimeBudgetMs = 150'000;
constexpr int kLargestBoxText = 200'000;

int EnvironmentNumber(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

/// The last events, kept in fixed buffers so that a fatal-signal handler can print them.
class EventLog {
  public:
    static constexpr std::size_t kKept = 40;
    static constexpr std::size_t kWidth = 160;

    void Add(int number, const std::string& text) {
        char* line = lines_[next_ % kKept].data();
        std::snprintf(line, kWidth, "  #%d %s\n", number, text.c_str());
        ++next_;
    }
    /// Writes the kept events to standard error with write(2) only.
    void Print() const {
        const std::size_t first = next_ > kKept ? next_ - kKept : 0;
        for (std::size_t i = first; i < next_; ++i) {
            const char* line = lines_[i % kKept].data();
            [[maybe_unused]] const auto written = ::write(2, line, std::strlen(line));
        }
    }

  private:
    std::array<std::array<char, kWidth>, kKept> lines_{};
    std::size_t next_ = 0;
};

EventLog gLog;
char gSeedLine[64] = {};
struct sigaction gPreviousActions[32];

void PrintRunOnFatalSignal(int signal) {
    [[maybe_unused]] const auto written = ::write(2, gSeedLine, std::strlen(gSeedLine));
    gLog.Print();
    sigaction(signal, &gPreviousActions[signal], nullptr);
    raise(signal);
}

void InstallFatalSignalReport() {
    for (const int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
        struct sigaction action {};
        action.sa_handler = PrintRunOnFatalSignal;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, &gPreviousActions[signal]);
    }
}

QString PointText(QPoint p) {
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

/// Texts a user types or pastes: sequences, numbers of every size, letters beyond ASCII, tabs
/// and line breaks.
const std::array<QString, 24> kTexts = {
    QStringLiteral("MKVLAAGKPDTRQ"),
    QStringLiteral("mkvlaagk pdtrq"),
    QStringLiteral(">sp|P1|X\nMKR"),
    QStringLiteral("K:0:1"),
    QStringLiteral("A:2.21:1.00"),
    QStringLiteral("W:1E38:1E38"),
    QStringLiteral("0"),
    QStringLiteral("1"),
    QStringLiteral("-3"),
    QStringLiteral("12.5"),
    QStringLiteral("1E9"),
    QStringLiteral("2147483648"),
    QStringLiteral("99999999999999999999999999"),
    QStringLiteral("1e400"),
    QStringLiteral("abc"),
    QStringLiteral("\xe9\xb5\x3a\x31"),
    QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac \xce\xa9 \xf0\x9f\x98\x80"),
    QStringLiteral("\t"),
    QStringLiteral("\n"),
    QStringLiteral("\r\n"),
    QStringLiteral("MA\rK"),
    QStringLiteral("R\nK\n\nR"),
    QStringLiteral("  "),
    QStringLiteral("\""),
};

struct KeyPress {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
};

const std::array<KeyPress, 17> kKeys = {{
    {Qt::Key_Tab, Qt::NoModifier, "Tab"},
    {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
    {Qt::Key_Return, Qt::NoModifier, "Enter"},
    {Qt::Key_Escape, Qt::NoModifier, "Escape"},
    {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
    {Qt::Key_Delete, Qt::NoModifier, "Delete"},
    {Qt::Key_Left, Qt::NoModifier, "Left"},
    {Qt::Key_Right, Qt::NoModifier, "Right"},
    {Qt::Key_Up, Qt::NoModifier, "Up"},
    {Qt::Key_Down, Qt::NoModifier, "Down"},
    {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
    {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
    {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"},
    {Qt::Key_V, Qt::ControlModifier, "Ctrl+V"},
    {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
    {Qt::Key_Insert, Qt::ShiftModifier, "Shift+Insert"},
    {Qt::Key_End, Qt::ControlModifier, "Ctrl+End"},
}};

/// The object name of the deepest widget under a point of a window.
QString NameAt(const QWidget* window, QPoint at) {
    const QWidget* target = window->childAt(at);
    return target != nullptr ? target->objectName() : window->objectName();
}

} // namespace

class RandomInputTest : public QObject {
    Q_OBJECT

  public:
    static void initMain() { UseTestSettings(); }

  private:
    std::unique_ptr<F_main> window_;
    FakeFileAsker asker_;
    QTemporaryDir folder_;
    std::mt19937 random_;
    int eventNumber_ = 0;

    int Uniform(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    bool OneIn(int n) { return Uniform(1, n) == 1; }

    void Log(const QString& text) {
        gLog.Add(eventNumber_, text.toStdString());
        if (qEnvironmentVariableIsSet("KELVO_RANDOM_TRACE")) {
            std::fprintf(stderr, "%d %s\n", eventNumber_, qPrintable(text));
        }
    }

    /// The window the next pointer event goes to: a modal message box first, as for a user.
    /// It is made the active window first, as a window manager does on a click.
    QWidget* PickWindow() {
        QWidget* window = QApplication::activeModalWidget();
        F_tut* tutorial = window_->tutorialWindow();
        if (window == nullptr) {
            window = tutorial != nullptr && tutorial->isVisible() && OneIn(4)
                         ? static_cast<QWidget*>(tutorial)
                         : window_.get();
        }
        if (QApplication::activeWindow() != window) {
            window->activateWindow();
        }
        return window;
    }

    /// A point of the window: anywhere, or, as often, inside one of its visible controls, so
    /// that the small buttons are hit as often as the large chart.
    QPoint RandomPoint(QWidget* window) {
        if (OneIn(2)) {
            QList<QWidget*> controls;
            for (QWidget* child : window->findChildren<QWidget*>()) {
                if (child->isVisible() && !child->rect().isEmpty()) {
                    controls.append(child);
                }
            }
            if (!controls.isEmpty()) {
                const QWidget* control = controls[Uniform(0, int(controls.size()) - 1)];
                const QPoint inside(Uniform(0, control->width() - 1),
                                    Uniform(0, control->height() - 1));
                return control->mapTo(window, inside);
            }
        }
        return {Uniform(-2, window->width() + 1), Uniform(-2, window->height() + 1)};
    }

    Qt::MouseButton RandomButton() { return OneIn(6) ? Qt::MiddleButton : Qt::LeftButton; }

    // Pointer and key events go in through the window, as the platform delivers them: the
    // application finds the widget under the point, grabs the mouse and moves the focus.
    void ClickSomewhere() {
        QWidget* window = PickWindow();
        const QPoint at = RandomPoint(window);
        const Qt::MouseButton button = RandomButton();
        Log(QStringLiteral("click %1 %2 at %3 on %4")
                .arg(button == Qt::LeftButton ? "left" : "middle", window->objectName(),
                     PointText(at), NameAt(window, at)));
        QTest::mouseClick(window->windowHandle(), button, {}, at);
    }

    void DragSomewhere() {
        QWidget* window = PickWindow();
        const QPoint from = RandomPoint(window);
        const QPoint to = RandomPoint(window);
        Log(QStringLiteral("drag %1 %2 -> %3 on %4")
                .arg(window->objectName(), PointText(from), PointText(to), NameAt(window, from)));
        QPointer<QWindow> handle(window->windowHandle());
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        // Moving selected text starts a drag, whose loop waits for the button to come up: a
        // timer releases it there, as the user's hand would.
        const auto moving = std::make_shared<bool>(true);
        const auto released = std::make_shared<bool>(false);
        QTimer::singleShot(0, window, [moving, released, handle, to] {
            if (*moving && handle) {
                *released = true;
                QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
            }
        });
        const QPoint step = (to - from) / 3;
        for (int i = 1; i <= 3 && handle && !*released; ++i) {
            QTest::mouseMove(handle, from + step * i);
        }
        *moving = false;
        if (handle && !*released) {
            QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
        }
    }

    void ReleaseSomewhere() {
        QWidget* window = PickWindow();
        const QPoint at = RandomPoint(window);
        Log(QStringLiteral("release %1 at %2 on %3")
                .arg(window->objectName(), PointText(at), NameAt(window, at)));
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
    }

    /// The window that takes keys: the one with the focus, as for a user.
    QWindow* KeyWindow() {
        if (QWindow* focus = QGuiApplication::focusWindow()) {
            return focus;
        }
        return window_->windowHandle();
    }

    static QString FocusName() {
        const QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus->objectName() : QStringLiteral("nothing");
    }

    void TypeSomething() {
        const QString& text = kTexts[static_cast<std::size_t>(Uniform(0, kTexts.size() - 1))];
        Log(QStringLiteral("type %1 into %2")
                .arg(QString::fromLatin1(text.toUtf8().toPercentEncoding()), FocusName()));
        for (const QChar c : text) {
            QPointer<QWindow> target(KeyWindow());
            if (c == QLatin1Char('\n')) {
                QTest::keyClick(target, Qt::Key_Return);
            } else if (c == QLatin1Char('\t')) {
                QTest::keyClick(target, Qt::Key_Tab);
            } else {
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
            }
        }
    }

    void PressKey() {
        const KeyPress& press = kKeys[static_cast<std::size_t>(Uniform(0, kKeys.size() - 1))];
        Log(QStringLiteral("key %1 on %2").arg(press.name, FocusName()));
        QTest::keyClick(KeyWindow(), press.key, press.modifiers);
    }

    /// Another program takes the clipboard or lets it go: what a paste finds then may have text,
    /// another kind of data, or no format at all, as an X11 clipboard without an owner has.
    void ChangeClipboardFromOutside() {
        QClipboard* clipboard = QGuiApplication::clipboard();
        auto* data = new QMimeData;
        switch (Uniform(0, 3)) {
        case 0:
            Log(QStringLiteral("clipboard: no format"));
            break;
        case 1:
            Log(QStringLiteral("clipboard: an image"));
            data->setData(QStringLiteral("image/png"), QByteArray("\x89PNG\r\n\x1a\n", 8));
            break;
        case 2:
            Log(QStringLiteral("clipboard: text"));
            data->setText(kTexts[static_cast<std::size_t>(Uniform(0, kTexts.size() - 1))]);
            break;
        default:
            Log(QStringLiteral("clipboard: cleared"));
            delete data;
            clipboard->clear();
            return;
        }
        clipboard->setMimeData(data);
    }

    void ResizeMainWindow() {
        const QSize size = OneIn(5) ? QSize(Uniform(0, 40), Uniform(0, 40))
                                    : QSize(Uniform(100, 1400), Uniform(60, 900));
        Log(QStringLiteral("resize to %1 x %2").arg(size.width()).arg(size.height()));
        window_->resize(size);
    }

    /// What the next file dialog answers: a cancel, or a file of the test's folder.
    void ChooseDialogAnswers() {
        static const std::array<const char*, 5> kNames = {"", "chart", "chart.bmp", "set.klv",
                                                          "protein.txt"};
        const char* name = kNames[static_cast<std::size_t>(Uniform(0, kNames.size() - 1))];
        asker_.chosenPath = *name == '\0' ? QString() : folder_.filePath(QString::fromLatin1(name));
        asker_.replaceAnswer = OneIn(2);
    }

    void RunOneEvent() {
        ++eventNumber_;
        ChooseDialogAnswers();
        const int kind = Uniform(0, 99);
        if (kind < 40) {
            ClickSomewhere();
        } else if (kind < 50) {
            DragSomewhere();
        } else if (kind < 53) {
            ReleaseSomewhere();
        } else if (kind < 72) {
            TypeSomething();
        } else if (kind < 95) {
            PressKey();
        } else if (kind < 97) {
            ChangeClipboardFromOutside();
        } else {
            ResizeMainWindow();
        }
        QCoreApplication::processEvents();
    }

    /// Keeps copy-and-paste loops from doubling a box's text without end, as a user would by
    /// selecting all and deleting.
    void TrimLongBoxes() {
        const auto trim = [this](auto* box, qsizetype length) {
            if (length > kLargestBoxText) {
                Log(QStringLiteral("select all, delete in %1").arg(box->objectName()));
                box->selectAll();
                QTest::keyClick(box, Qt::Key_Delete);
            }
        };
        for (QPlainTextEdit* box : window_->findChildren<QPlainTextEdit*>()) {
            trim(box, box->document()->characterCount());
        }
        for (QLineEdit* box : window_->findChildren<QLineEdit*>()) {
            trim(box, box->text().size());
        }
    }

    /// The window still answers: a call queued behind the events runs.
    void CheckResponsive() {
        bool answered = false;
        QMetaObject::invokeMethod(
            window_.get(), [&answered] { answered = true; }, Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(answered, 10'000);
    }

    void CheckInvariants() {
        const Workspace& ws = window_->workspace();
        QCOMPARE(ws.xOffset, 5);
        QVERIFY2(ws.Option_colour >= 0 && ws.Option_colour <= 6,
                 qPrintable(QString::number(ws.Option_colour)));
        for (const char* name : {"HS_main", "VS_main"}) {
            const auto* bar = Control<QScrollBar>(*window_, name);
            QVERIFY2(bar->value() >= bar->minimum() && bar->value() <= bar->maximum(), name);
        }
        for (const ScrollBarState* state :
             {&window_->chartView().horizontal, &window_->chartView().vertical}) {
            QVERIFY(state->value >= 0 && state->value <= state->maximum);
        }
        const Canvas& canvas = window_->canvas();
        QVERIFY(canvas.Width() >= 0 && canvas.Width() <= kMaxCanvasSide);
        QVERIFY(canvas.Height() >= 0 && canvas.Height() <= kMaxCanvasSide);
        QVERIFY(std::int64_t{canvas.Width()} * canvas.Height() <= kMaxCanvasPixels);
    }

  private slots:
    void initTestCase() {
        InstallFatalSignalReport();
        QFile protein(folder_.filePath(QStringLiteral("protein.txt")));
        QVERIFY(protein.open(QIODevice::WriteOnly));
        protein.write(">sp|P69905|HBA_HUMAN\nMVLSPADKTNVKAAWGKVGAHAGEYGAEALERMFLSFPTTKTYFPHF\n");
    }

    void cleanup() {
        if (QTest::currentTestFailed()) {
            std::fputs(gSeedLine, stderr);
            gLog.Print();
        }
        window_.reset();
    }

    void windowsStayUsableUnderRandomInput() {
        const auto seed = static_cast<std::uint32_t>(
            EnvironmentNumber("KELVO_RANDOM_SEED", static_cast<int>(kDefaultSeed)));
        const int events = EnvironmentNumber("KELVO_RANDOM_EVENTS", kDefaultEvents);
        std::snprintf(gSeedLine, sizeof gSeedLine, "random input: KELVO_RANDOM_SEED=%u\n", seed);
        std::fputs(gSeedLine, stdout);
        random_.seed(seed);

        window_ = std::make_unique<F_main>();
        window_->SetFileAsker(asker_.Asker());
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));

        QElapsedTimer clock;
        clock.start();
        while (eventNumber_ < events && clock.elapsed() < kTimeBudgetMs) {
            for (int i = 0; i < kBatch; ++i) {
                RunOneEvent();
            }
            TrimLongBoxes();
            CheckResponsive();
            CheckInvariants();
        }
        std::printf("random input: %d events in %lld ms\n", eventNumber_,
                    static_cast<long long>(clock.elapsed()));
        // The time budget ends a slow run early; a run that ends too early tests too little.
        QVERIFY2(eventNumber_ >= events / 4, "the time budget ended the run early");
        QPointer<F_tut> tutorial = window_->tutorialWindow();
        window_->close();
        QTRY_VERIFY(tutorial.isNull());
    }
};

QTEST_MAIN(RandomInputTest)
#include "randominput_test.moc"

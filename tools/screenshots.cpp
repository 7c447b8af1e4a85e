// Paints the pictures of the README: the window at start-up, the sequence panel after "make
// peptide", the drawn chart, the version picture and the tutorial window, by driving the real
// window as a user would.
//   kelvo_screenshots docs
#include "ui/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextStream>
#include <QWidget>
#include <cstdio>

namespace {

// Human haemoglobin beta chain.
const char* const kSequence =
    "MVHLTPEEKSAVTALWGKVNVDEVGGEALGRLLVVYPWTQRFFESFGDLSTPDAVMGNPKVKAHGKKVLGAFSDGLAHLDNLKGTFATLSE"
    "LHCDKLHVDPENFRLLGNVLVCVLAHHFGKEFTPPVQAAYQKVVAGVANALAHKYH";

void Click(QWidget* window, const char* name, QPoint at = {}) {
    auto* control = window->findChild<QWidget*>(QString::fromLatin1(name));
    if (control == nullptr) {
        std::fprintf(stderr, "no control %s\n", name);
        std::exit(1);
    }
    QTest::mouseClick(control, Qt::LeftButton, {}, at.isNull() ? control->rect().center() : at);
}

bool Save(QWidget& window, const QDir& folder, const QString& name) {
    QApplication::processEvents();
    const QString path = folder.filePath(name);
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelvo_screenshots FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    kelvo::F_main window;
    window.show();
    bool ok = Save(window, folder, QStringLiteral("start-up.png"));

    Click(&window, "Frm_seq", {150, 8});
    auto* sequence = window.findChild<QPlainTextEdit*>(QStringLiteral("T_seq"));
    sequence->setFocus();
    sequence->insertPlainText(QString::fromLatin1(kSequence));
    Click(&window, "L_can");
    ok = Save(window, folder, QStringLiteral("peptides.png")) && ok;

    Click(&window, "L_v_up");
    Click(&window, "L_v_up");
    Click(&window, "Frm_seq", {150, 8});
    ok = Save(window, folder, QStringLiteral("chart.png")) && ok;

    Click(&window, "Frm_ver", {30, 8});
    Click(&window, "L_ver");
    ok = Save(window, folder, QStringLiteral("version.png")) && ok;
    Click(&window, "Img");

    Click(&window, "Frm_ver", {30, 8});
    Click(&window, "L_tut");
    if (kelvo::F_tut* tutorial = window.tutorialWindow()) {
        Click(tutorial, "L_tutoria");
        ok = Save(*tutorial, folder, QStringLiteral("tutorial.png")) && ok;
    }
    return ok ? 0 : 1;
}

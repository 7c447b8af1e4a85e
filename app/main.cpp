#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The main window is still to come; until then the program opens an empty window.
    QWidget window;
    window.setWindowTitle(
        QStringLiteral(" kelvo [HPLC retention time prediction] ver 0.01 - since 2005, 03, 10"));
    window.resize(682, 400);
    window.show();
    return QApplication::exec();
}

#include "files/messages.h"
#include "ui/mainwindow.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    kelvo::InstallTranslations();
    kelvo::F_main window;
    window.ShowCentred();
    return QApplication::exec();
}

// Test entry for code that opens widgets, dialogs or message boxes: they need a QApplication.
// Tests never need a display, so the offscreen platform is the default here, and never see the
// user's settings.
#include "files/messages.h"
#include "testsettings.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    kelvo::UseTestSettings();
    QApplication app(argc, argv);
    kelvo::InstallTranslations();
    return RUN_ALL_TESTS();
}

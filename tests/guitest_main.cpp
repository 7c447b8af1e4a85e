// Test entry for code that paints: text needs a QGuiApplication. Tests never need a display, so
// the offscreen platform is the default here, and never see the user's settings.
#include "testsettings.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    kelvo::UseTestSettings();
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

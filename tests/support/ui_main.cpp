// Entry point of the window tests: one QApplication for the whole run, set up as the program's.
#include <gtest/gtest.h>

#include <QApplication>

#include "framework/application.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The window tests never need a display, not even to list themselves.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallUiDefaults(app);
    return RUN_ALL_TESTS();
}

// Entry point of the window tests: one QApplication for the whole run, set up as the program's.
#include <gtest/gtest.h>

#include <QApplication>

#include "framework/application.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    InstallUiDefaults(app);
    return RUN_ALL_TESTS();
}

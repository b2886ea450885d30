// Entry point of the window tests: one QApplication for the whole run, set up as the program's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <string>

#include "ui/framework/application.h"
#include "ui/res/resources.h"

namespace {

// Fails the test that leaves a top-level window visible, naming it, then hides it so that
// the next test starts clean.
class NoWindowLeft : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::string left;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible()) continue;
            left += std::string(left.empty() ? "" : ", ") + w->metaObject()->className() + " \"" +
                    w->windowTitle().toStdString() + "\"";
            w->hide();
        }
        EXPECT_TRUE(left.empty()) << "top-level windows left visible: " << left;
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The window tests never need a display, not even to list themselves.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallUiDefaults(app);
    RegisterIcons();
    ::testing::UnitTest::GetInstance()->listeners().Append(new NoWindowLeft);
    return RUN_ALL_TESTS();
}

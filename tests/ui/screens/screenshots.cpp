// Writes a PNG of each window, as a user sees it, for the user guide and the README.
// Usage: tirelune-screenshots OUTPUT_DIR [HISTORY_FILE]
// Each window's picture is taken by a function in tests/ui/screens/, registered by name.
#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/screens.h"
#include "support/test_support.h"
#include "ui/framework/application.h"
#include "ui/res/resources.h"

std::vector<Screen>& Screens() {
    static std::vector<Screen> screens;
    return screens;
}

ScreenRegistrar::ScreenRegistrar(std::string name, std::function<void(const ScreenContext&)> take) {
    Screens().push_back({std::move(name), std::move(take)});
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tirelune-screenshots OUTPUT_DIR [HISTORY_FILE]\n");
        return 2;
    }
    QApplication app(argc, argv);
    InstallUiDefaults(app);
    RegisterIcons();
    ScreenContext context;
    context.outputDir = std::filesystem::absolute(argv[1]).string();
    std::filesystem::create_directories(context.outputDir);
    if (argc > 2) context.history = std::filesystem::absolute(argv[2]).string();
    for (const Screen& screen : Screens()) {
        TestServices services;  // a fresh profile and answered message boxes for each window
        if (!context.history.empty())
            services.profile.WriteProfileString("GENERAL", "SOURCE", context.history);
        screen.take(context);
        std::printf("%s\n", screen.name.c_str());
    }
    return 0;
}

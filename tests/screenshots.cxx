// Writes a PNG of each window, as a user sees it, for the user guide and the README.
// Usage: tirelune-screenshots OUTPUT_DIR [HISTORY_FILE] [SCALE]
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/main_dlg.h"
#include "framework/application.h"
#include "support/test_support.h"
#include "support/ui_support.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tirelune-screenshots OUTPUT_DIR [HISTORY_FILE]\n");
        return 2;
    }
    QApplication app(argc, argv);
    InstallUiDefaults(app);
    const std::string out = argv[1];
    std::filesystem::create_directories(out);
    TestServices services;
    if (argc > 2) services.profile.WriteProfileString("GENERAL", "SOURCE", std::filesystem::absolute(argv[2]).string());

    CMainDlg main;
    main.Create();
    main.show();
    QApplication::processEvents();
    SaveScreenshot(main, out + "/main.png");
    std::printf("%s/main.png\n", out.c_str());
    main.hide();
    return 0;
}

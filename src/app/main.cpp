#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/desktop_start.h"
#include "app/export_chart.h"
#include "app/main_app.h"
#include "base/replace_file.h"
#include "core/update/download.h"

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

int main(int argc, char** argv) {
    // For scripts and packagers: no window, no display needed.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("tirelune %s\n", TIRELUNE_VERSION);
            return 0;
        }
    const ChartExportRequest chart = ParseChartExport(argc, argv);
    if (!chart.problem.empty()) {
        std::fprintf(stderr, "tirelune: %s\n", chart.problem.c_str());
        return 2;
    }
    // Without a display the picture is drawn all the same, on Qt's offscreen platform.
    if (chart.asked && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The desktop entry passes --desktop: the history then lives in the user's data directory,
    // where the first start puts the history shipped with the program. Started from a terminal
    // without it, the program follows the current directory.
    bool desktop = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--desktop") != 0) continue;
        std::string error;
        desktop = EnterDesktopDataDirectory(error);
        if (!desktop) std::fprintf(stderr, "tirelune: %s\n", error.c_str());
        break;
    }
    CMainApp app(argc, argv);
    if (desktop) {
        std::string error;
        if (SeedDesktopHistory(error) == SeedOutcome::Failed)
            std::fprintf(stderr, "tirelune: %s\n", error.c_str());
    }
    if (chart.asked) return ExportChart(chart);
    // What a download or a replacement killed half-way left beside the history file.
    CReplacementFile::RemoveStale(HistoryTargetPath(*App().profile, kLoto1976));
    return app.Run();
}

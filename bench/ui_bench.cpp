// The window's interactive paths with a large history: a column click on either statistics
// table (sort and redraw of 49 rows) and the opening of the draws list, first paint included.
// Usage: bench_ui --history=FILE [Google Benchmark options]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTreeView>
#include <cstring>
#include <memory>
#include <string>

#include "app/main_dlg.h"
#include "base/profile.h"
#include "framework/application.h"
#include "res/templates.h"
#include "update/draw_list_dlg.h"

namespace {

class AnswerAtOnce : public IMessageService {
public:
    int MessageBox(const std::string&, unsigned) override { return IDOK; }
};

std::string g_history;
CMainDlg* g_main = nullptr;

void ColumnClickNumbers(benchmark::State& state) {
    int column = 0;
    for (auto _ : state) {
        g_main->OnColumnClickNumbers(column);
        column = (column + 1) % 3;
        QApplication::processEvents();
    }
    state.counters["draws"] = g_main->drawCount;
}

// The handler alone: the sort and the rewritten rows, the repaint left to the event loop.
void ColumnClickHandler(benchmark::State& state) {
    int column = 0;
    for (auto _ : state) {
        g_main->OnColumnClickNumbers(column);
        column = (column + 1) % 3;
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void ColumnClickResults(benchmark::State& state) {
    int column = 0;
    for (auto _ : state) {
        g_main->OnColumnClickResults(column);
        column = (column + 1) % 3;
        QApplication::processEvents();
    }
}

// From the click of "&Tirages" to the list painted once.
void OpenDrawsList(benchmark::State& state) {
    for (auto _ : state) {
        CDrawListDlg list(g_main->drawList, g_main);
        list.Create();
        list.show();
        list.repaint();
        QApplication::processEvents();
        state.PauseTiming();
        list.hide();
        state.ResumeTiming();
    }
    state.counters["draws"] = static_cast<double>(g_main->drawList.Count());
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--history=", 10) == 0) g_history = argv[i] + 10;
    if (g_history.empty()) {
        std::fprintf(stderr, "usage: bench_ui --history=FILE [benchmark options]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallUiDefaults(app);
    AnswerAtOnce answers;
    CIniProfile profile(std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                        "/tirelune-bench-ui.ini");
    profile.WriteProfileString("GENERAL", "SOURCE", g_history);
    App().messages = &answers;
    App().profile = &profile;

    auto main = std::make_unique<CMainDlg>();
    main->Create();
    main->show();
    main->control<QLineEdit>(IDC_PERIOD_DRAWS)->setText(QString::number(main->drawCount));
    main->OnGo();  // the result table of the whole history
    QApplication::processEvents();
    g_main = main.get();

    benchmark::RegisterBenchmark("ColumnClick/numbers", ColumnClickNumbers)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ColumnClick/results", ColumnClickResults)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ColumnClick/numbers, handler only", ColumnClickHandler)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("OpenDrawsList", OpenDrawsList)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    main->hide();
    main.reset();
    std::remove(profile.Path().c_str());
    return 0;
}

// The paths inside the window with a large history, each timed against a reference in the same
// run, the two interleaved; one line per figure:
//   ROW <key> <median ms> <reference median ms> <best ms> <reference best ms>
// period: one period statistic (last n draws, n = all; last n years, n = max) against a walk of
// the same draws kept as seven bytes each; click: a column click on the number table with its
// repaint against a repaint of the whole table; list: the draws list opened and painted against
// a plain table view of as many rows of constant text.
//   bench_ui --history=FILE [--runs=N] [--only=KEY]
#include <QAbstractTableModel>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/profile.h"
#include "core/stats/statistics.h"
#include "ui/framework/application.h"
#include "ui/framework/controls.h"
#include "ui/main/main_dlg.h"
#include "ui/res/resources.h"
#include "ui/res/templates.h"
#include "ui/update/draw_list_dlg.h"

namespace {

class AnswerAtOnce : public IMessageService {
public:
    int MessageBox(const std::string&, unsigned) override { return IDOK; }
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double TimeMs(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Runs subject and reference in turn, runs times, after one warm-up of each; untimed runs
// after each of them (to close a window).
std::string g_only;  // --only=KEY: that row alone, for a profiler

void Row(
    const char* key, int runs, const std::function<void()>& subject, const std::function<void()>& reference,
    const std::function<void()>& untimed = [] {}) {
    if (!g_only.empty() && g_only != key) return;
    auto timed = [&](const std::function<void()>& f) {
        const double ms = TimeMs(f);
        untimed();
        return ms;
    };
    timed(subject);
    timed(reference);
    std::vector<double> a, b;
    for (int i = 0; i < runs; ++i) {
        if (i % 2) {
            b.push_back(timed(reference));
            a.push_back(timed(subject));
        } else {
            a.push_back(timed(subject));
            b.push_back(timed(reference));
        }
    }
    std::printf("ROW %s %.4f %.4f %.4f %.4f\n", key, Median(a), Median(b),
                *std::min_element(a.begin(), a.end()), *std::min_element(b.begin(), b.end()));
    std::fflush(stdout);
}

// The floor of a period walk: the draws as seven numbers of one byte and a date each.
struct CompactDraws {
    std::vector<std::array<std::uint8_t, 7>> numbers;
    std::vector<std::int64_t> dates;
    int count[50] = {};
    std::int64_t last[50] = {};
    void Walk() {
        std::fill(std::begin(count), std::end(count), 0);
        for (std::size_t i = 0; i < numbers.size(); ++i)
            for (std::uint8_t n : numbers[i]) {
                ++count[n];
                last[n] = dates[i];
            }
    }
};

class ConstantModel : public QAbstractTableModel {
public:
    explicit ConstantModel(int rows) : rows_(rows) {}
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        static const QString texts[3] = {"05/07/2000", "3 - 8 - 17 - 22 - 30 - 41", "9"};
        return texts[index.column()];
    }

private:
    int rows_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string history;
    int runs = 21;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--history=", 10) == 0) history = argv[i] + 10;
        if (std::strncmp(argv[i], "--runs=", 7) == 0) runs = std::max(1, std::atoi(argv[i] + 7));
        if (std::strncmp(argv[i], "--only=", 7) == 0) g_only = argv[i] + 7;
    }
    if (history.empty()) {
        std::fprintf(stderr, "usage: bench_ui --history=FILE [--runs=N]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallUiDefaults(app);
    RegisterIcons();
    AnswerAtOnce answers;
    CIniProfile profile(std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                        "/tirelune-bench-ui-" + std::to_string(QCoreApplication::applicationPid()) + ".ini");
    profile.WriteProfileString("GENERAL", "SOURCE", history);
    App().messages = &answers;
    App().profile = &profile;

    auto main = std::make_unique<CMainDlg>();
    main->Create();
    main->show();
    QApplication::processEvents();

    CompactDraws compact;
    for (const CDraw* draw : main->drawList) {
        std::array<std::uint8_t, 7> n{};
        for (std::size_t k = 0; k < 7 && k < draw->numbers.Count(); ++k)
            n[k] = static_cast<std::uint8_t>(draw->numbers.At(k)->number);
        compact.numbers.push_back(n);
        compact.dates.push_back(draw->date);
    }
    CNumberRefList result;
    Row(
        "period_draws", runs * 2, [&] { ComputePeriodLastDraws(*main, main->drawCount, result); },
        [&] { compact.Walk(); });
    Row(
        "period_years", runs * 2, [&] { ComputePeriodLastYears(*main, main->yearSpan, result); },
        [&] { compact.Walk(); });

    auto* numberTable = main->control<QAbstractItemView>(IDC_NUMBER_TABLE);
    int column = 0;
    Row(
        "click", runs * 5,
        [&] {
            main->OnColumnClickNumbers(column);
            column = (column + 1) % 3;
            QApplication::processEvents();
        },
        [&] {
            numberTable->viewport()->update();
            QApplication::processEvents();
        });

    const QSize listSize = [&] {
        CDrawListDlg list(main->drawList, main.get());
        list.Create();
        return list.size();
    }();
    ConstantModel constant(static_cast<int>(main->drawList.Count()));
    std::unique_ptr<QDialog> shown;
    Row(
        "list", std::max(5, runs / 2),
        [&] {
            auto list = std::make_unique<CDrawListDlg>(main->drawList, main.get());
            list->Create();
            list->show();
            list->repaint();
            QApplication::processEvents();
            shown = std::move(list);
        },
        [&] {
            auto dialog = std::make_unique<QDialog>(main.get());
            dialog->resize(listSize);
            auto* view = new QTableView(dialog.get());
            view->setGeometry(8, 8, listSize.width() - 16, listSize.height() - 16);
            view->setModel(&constant);
            dialog->show();
            dialog->repaint();
            QApplication::processEvents();
            shown = std::move(dialog);
        },
        [&] {
            shown.reset();
            QApplication::processEvents();
        });
    main->hide();
    main.reset();
    std::remove(profile.Path().c_str());
    return 0;
}

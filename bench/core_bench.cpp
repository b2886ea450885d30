// Benchmarks of the core: the load with the statistics of the start, against a bare read of
// the same file, and the interactive paths over a large history. Prints a table of the
// figures against their targets at the end of the run.
//
//   bench_core [--data-dir=DIR] [--real=FILE] [google benchmark flags]
//
// Without --data-dir the history files are generated into a temporary directory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/services.h"
#include "core/analysis/analysis.h"
#include "core/grid/grid.h"
#include "core/history/history.h"
#include "core/stats/statistics.h"
#include "history_generator.h"

// posix_spawn hands this to the memory child, so it runs with the parent's environment, the time
// zone set in main included.
extern char** environ;

namespace {

// Each size gets a file, a memory measurement, a bare read and a load. kLarge and kSmall must stay
// among them, since PrintTable looks their results up by name. The names ending in 1000000 are
// typed out in main and PrintTable, so they don't follow a change of kLarge.
constexpr std::size_t kSizes[] = {10000, 100000, 1000000};
constexpr std::size_t kLarge = 1000000;
constexpr std::size_t kSmall = 10000;
constexpr std::size_t kSparseDraws = 10000;

// Set before the first path is built, by --data-dir or to a temporary directory. g_realHistory
// stays empty without --real, and its benchmark and table row are then left out.
std::string g_dataDir;
std::string g_realHistory;

std::string HistoryPath(std::size_t draws) {
    return g_dataDir + "/history-" + std::to_string(draws);
}
// The suffix keeps this file apart from the one of kSizes that also holds 10,000 draws.
std::string SparsePath() {
    return g_dataDir + "/history-" + std::to_string(kSparseDraws) + "-wed-sat";
}

// An empty file counts as absent, so EnsureFile writes it again.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

// A non-empty file is used as it stands, without a look at the options. After a change to the
// generator or to the options, the files in a kept data directory have to be deleted to take
// effect.
bool EnsureFile(const std::string& path, const GeneratorOptions& options) {
    if (Exists(path)) return true;
    std::string error;
    if (!WriteGeneratedHistory(path, options, CurrentLocalYear(), error)) {
        std::fprintf(stderr, "bench_core: %s\n", error.c_str());
        return false;
    }
    return true;
}

// What the main window's InitStatistics computes, without its controls.
struct Summaries {
    std::string most, least, recent, oldest;
};

// Leaves the list in number order, which SortBench takes as its starting order when it copies the
// list of the large history.
void InitStatisticsLogic(CHistory& history, Summaries& out) {
    RefreshTotals(history);
    BuildCountSummaries(history.numberList, out.most, out.least);
    BuildDateSummaries(history.numberList, out.recent, out.oldest);
    SortByNumber(history.numberList);
}

// LoadProfileHistory is handed the profile and not a path, so this has to come before each load of
// another file; the last path written is the one that counts.
void UseHistoryFile(const std::string& path) {
    App().profile->WriteProfileString("GENERAL", "SOURCE", path);
}

// The floor: every line read with getline and cut at ';' into views, nothing else.
void BM_BareRead(benchmark::State& state, std::string path) {
    std::size_t lines = 0;
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) {
            state.SkipWithError("cannot open the history file");
            return;
        }
        // With a null buffer and no capacity, getline allocates the buffer itself and enlarges it
        // when a longer line comes. It is reused for all lines of the pass and freed once after
        // the loop.
        char* buffer = nullptr;
        std::size_t capacity = 0;
        ssize_t n;
        lines = 0;
        std::array<std::string_view, 16> fields;
        while ((n = ::getline(&buffer, &capacity, file)) >= 0) {
            std::string_view rest(buffer, static_cast<std::size_t>(n));
            std::size_t count = 0;
            for (;;) {
                std::size_t semi = rest.find(';');
                // For "a;b;c" the views are "a", "b" and "c": at the last one find returns npos,
                // and substr then takes all that remains, line end included. Fields past the
                // sixteenth are still searched for but not stored.
                if (count < fields.size()) fields[count++] = rest.substr(0, semi);
                if (semi == std::string_view::npos) break;
                rest.remove_prefix(semi + 1);
            }
            // Makes the compiler treat the views as used; otherwise it could drop the cutting, and
            // the floor would come out too low.
            benchmark::DoNotOptimize(fields.data());
            benchmark::DoNotOptimize(count);
            ++lines;
        }
        std::free(buffer);
        std::fclose(file);
        benchmark::ClobberMemory();
    }
    // The header line is not a draw: 10,001 lines give 10,000. The test keeps an empty file from
    // wrapping below zero.
    state.counters["draws"] = static_cast<double>(lines ? lines - 1 : 0);
}

void BM_LoadAndInit(benchmark::State& state, std::string path) {
    // Set on each call, because another load or LargeHistory may have pointed the profile at a
    // different file in the meantime.
    UseHistoryFile(path);
    std::int32_t draws = 0;
    for (auto _ : state) {
        auto history = std::make_unique<CHistory>(kLoto1976);
        if (!LoadProfileHistory(*history, *App().profile, false)) {
            state.SkipWithError("the load failed");
            return;
        }
        Summaries summaries;
        InitStatisticsLogic(*history, summaries);
        benchmark::DoNotOptimize(summaries);
        // Kept outside the loop because the history is destroyed before the counter is filled in.
        draws = history->drawCount;
        // Freeing the records happens once, when the window closes: not part of the load.
        // The freed memory goes back to the system, so that every load starts as cold as
        // the one at start-up and pays for its pages.
        state.PauseTiming();
        history.reset();
        malloc_trim(0);
        state.ResumeTiming();
    }
    state.counters["draws"] = draws;
}

// The large history the interactive paths run over, loaded once.
CHistory& LargeHistory() {
    // The lambda runs on the first call only. The library may call a benchmark function several
    // times to settle its iteration count, and the callers fetch the history before their timed
    // loop, so the load stays out of their figures. A failed load ends the whole program with
    // status 1, as these benchmarks have nothing to run on.
    static std::unique_ptr<CHistory> history = [] {
        UseHistoryFile(HistoryPath(kLarge));
        auto h = std::make_unique<CHistory>(kLoto1976);
        if (!LoadProfileHistory(*h, *App().profile, false)) {
            std::fprintf(stderr, "bench_core: cannot load %s\n", HistoryPath(kLarge).c_str());
            std::exit(1);
        }
        Summaries summaries;
        InitStatisticsLogic(*h, summaries);
        return h;
    }();
    return *history;
}

// The check of a grid as the window runs it (CheckGrid): newest draw first, six to three matches.
void BM_WinCheck(benchmark::State& state) {
    CHistory& history = LargeHistory();
    CNumberRefList grid;
    // The grid refers to the records of the history itself, looked up by number, and is built once
    // outside the timing.
    for (int k : {3, 7, 12, 19, 25, 31, 36, 40, 44, 48})
        grid.Append(history.FindNumber(static_cast<std::int16_t>(k)));
    GridMatchResult result;
    for (auto _ : state) {
        result = CheckGrid(history, grid, history.drawCount);
        // Passing the address and then clobbering memory forces the whole result to be written in
        // each iteration, not just the parts read after the loop.
        benchmark::DoNotOptimize(&result);
        benchmark::ClobberMemory();
    }
    // Shown beside the time, so that a change in the matches found is noticed along with a change
    // in speed.
    state.counters["with3"] = result.At(3).count;
    state.counters["with6"] = result.At(6).count;
}

void BM_PeriodLastDrawsAll(benchmark::State& state) {
    CHistory& history = LargeHistory();
    CNumberRefList result;
    for (auto _ : state) {
        // Asking for as many draws as the history holds makes this the longest period of its kind.
        if (!ComputePeriodLastDraws(history, history.drawCount, result)) {
            state.SkipWithError("period refused");
            return;
        }
        benchmark::DoNotOptimize(result.First());
    }
}

void BM_PeriodLastYearsMax(benchmark::State& state) {
    CHistory& history = LargeHistory();
    CNumberRefList result;
    for (auto _ : state) {
        if (!ComputePeriodLastYears(history, history.yearSpan, result)) {
            state.SkipWithError("period refused");
            return;
        }
        benchmark::DoNotOptimize(result.First());
    }
}

void BM_PeriodOneYear(benchmark::State& state) {
    CHistory& history = LargeHistory();
    // The year with the most draws is the slowest one to ask for.
    const CDrawYear* fullest = history.yearList.First();
    // The strict comparison keeps the first of several equally full years, so the choice is the
    // same from run to run. The search is done before the timed loop.
    for (const CDrawYear* year : history.yearList)
        if (year->draws.Count() > fullest->draws.Count()) fullest = year;
    CNumberRefList result;
    for (auto _ : state) {
        if (!ComputePeriodOneYear(history, fullest->year, result)) {
            state.SkipWithError("period refused");
            return;
        }
        benchmark::DoNotOptimize(result.First());
    }
    state.counters["year"] = fullest->year;
    state.counters["draws"] = static_cast<double>(fullest->draws.Count());
}

// The figures of the analysis window over the whole large history: the copy of the numbers,
// made on the window's thread, and the counts, gaps, test and pairs, worked out on another.
void BM_AnalysisCopy(benchmark::State& state) {
    CHistory& history = LargeHistory();
    // The vector of pointers is made once beforehand, so that only CopyDrawNumbers is timed.
    const std::vector<CDraw*> draws(history.drawList.begin(), history.drawList.end());
    for (auto _ : state) {
        std::vector<DrawNumbers> copy = CopyDrawNumbers(draws);
        benchmark::DoNotOptimize(copy.data());
    }
}

void BM_Analyse(benchmark::State& state) {
    const CHistory& history = LargeHistory();
    // The copy is made outside the loop because BM_AnalysisCopy times it on its own; here only the
    // work on the finished copy counts.
    const std::vector<DrawNumbers> copy =
        CopyDrawNumbers(std::vector<CDraw*>(history.drawList.begin(), history.drawList.end()));
    for (auto _ : state) {
        Analysis a = Analyse(kLoto1976, copy);
        benchmark::DoNotOptimize(a.pairs.data());
    }
}

// A column click: the list, back in number order, sorted on a column. The copy back is
// timed too; it only makes the figure larger.
template <class Sort>
void SortBench(benchmark::State& state, Sort sort) {
    CHistory& history = LargeHistory();
    // A copy of the pointers, not of the records. The sort works on a separate list, so the order
    // of the history's own list is left alone for the other benchmarks.
    const std::vector<CNumberStat*> byNumber = history.numberList.Items();
    CNumberRefList list;
    for (auto _ : state) {
        // Without this, each iteration after the first would be given a list already sorted on the
        // column and would measure a different case.
        list.Items() = byNumber;
        sort(list);
        benchmark::DoNotOptimize(list.First());
    }
}

void BM_SortByCount(benchmark::State& state) {
    SortBench(state, [](CNumberRefList& l) { SortByCount(l, StatSet::Totals); });
}
void BM_SortByLastDate(benchmark::State& state) {
    SortBench(state, [](CNumberRefList& l) { SortByLastDate(l, StatSet::Totals); });
}

// ---- Memory: a load in a fresh process of its own ----

long StatusKilobytes(const char* key) {
    // Looks for a line of the form "VmHWM:   5120 kB" and returns 5120: atol skips the blanks and
    // stops before the unit. The colon must follow the key directly, so a longer name with the
    // same beginning doesn't match. Returns -1 if the file can't be opened or the key isn't there.
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long value = -1;
    const std::size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (!std::strncmp(line, key, keyLength) && line[keyLength] == ':')
            value = std::atol(line + keyLength + 1);
    std::fclose(f);
    return value;
}

// Child mode: loads one file and prints "draws peak_bytes live_bytes".
int RunMemoryChild(const std::string& path) {
    UseHistoryFile(path);
    // VmHWM is a high-water mark that doesn't drop when memory is freed. An earlier load in the
    // same process would therefore hide the growth of this one, which is why each file gets its
    // own child. The value taken here leaves out what the process needed before the load.
    const long peakBefore = StatusKilobytes("VmHWM");
    const struct mallinfo2 heapBefore = mallinfo2();
    CHistory history{kLoto1976};
    // The non-zero exit status is how the parent learns of the failure; MeasureMemory then leaves
    // ok false.
    if (!LoadProfileHistory(history, *App().profile, false)) return 1;
    Summaries summaries;
    InitStatisticsLogic(history, summaries);
    const long peakAfter = StatusKilobytes("VmHWM");
    // Taken while the history and summaries are still alive, since they are what is being
    // measured.
    const struct mallinfo2 heapAfter = mallinfo2();
    // The parent parses this line, so it must be the first thing on standard output. hblkhd is
    // added because uordblks leaves out the large blocks malloc maps separately. A peak going from
    // 5,120 to 9,216 kB prints as 4,194,304 bytes.
    std::printf("%d %ld %zu\n", history.drawCount, (peakAfter - peakBefore) * 1024L,
                (heapAfter.uordblks + heapAfter.hblkhd) - (heapBefore.uordblks + heapBefore.hblkhd));
    return 0;
}

// The numbers count only when ok is true: the child ended with status 0 and all three were parsed.
struct MemoryFigure {
    double draws = 0;
    double peakBytes = 0;  // growth of the peak resident set over the load
    double liveBytes = 0;  // heap in use after the load, malloc's overhead included
    bool ok = false;
};

MemoryFigure MeasureMemory(const std::string& path) {
    MemoryFigure figure;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return figure;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe; it has no use for the read
    // end, which is closed in it.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    // The link names the running executable wherever it was started from, which argv[0] need not
    // do.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string flag = "--memory-child=" + path;
    // posix_spawn wants writable strings and a null pointer at the end, hence data() on two
    // strings that outlive the call.
    char* args[] = {self.data(), flag.data(), nullptr};
    pid_t child = -1;
    int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string output;
    char buffer[256];
    ssize_t n;
    // read returns 0 only when every write end is closed, so the parent has to close its own
    // before this loop or it would wait forever. After a failed spawn there is nothing to read and
    // the loop is skipped.
    while (spawned == 0 && (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    // The child is waited for after its output has been drained, so it can't be stuck writing to a
    // full pipe. One ended by a signal fails WIFEXITED and gives no figure.
    if (spawned == 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
        WEXITSTATUS(status) == 0)
        figure.ok = std::sscanf(output.c_str(), "%lf %lf %lf", &figure.draws, &figure.peakBytes,
                                &figure.liveBytes) == 3;
    return figure;
}

// ---- The table of targets ----

// Keeps the time per iteration of every repetition of every benchmark. With repetitions
// the console shows their aggregates only.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    // Dividing the accumulated seconds by the iterations gives seconds whatever display unit was
    // registered. With five repetitions, five samples are stored and only the aggregate lines are
    // printed; with one, its line is printed as usual. Runs that failed are not sampled but are
    // still shown.
    void ReportRuns(const std::vector<Run>& reports) override {
        std::vector<Run> shown;
        for (const Run& run : reports) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0)
                samples_[run.benchmark_name()].push_back(run.real_accumulated_time /
                                                         static_cast<double>(run.iterations));
            if (run.run_type != Run::RT_Iteration || run.repetitions <= 1 || run.error_occurred)
                shown.push_back(run);
        }
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }
    // Seconds per iteration, best and median over the repetitions; negative when the
    // benchmark did not run. Other programs share the machine: the best repetition is the
    // one least disturbed by them.
    double Best(const std::string& name) const { return Pick(name, false); }
    double Median(const std::string& name) const { return Pick(name, true); }
    // The largest count over the benchmarks, since the table prints a single number for the whole
    // run.
    std::size_t Repetitions() const {
        std::size_t most = 0;
        for (const auto& entry : samples_) most = std::max(most, entry.second.size());
        return most;
    }

private:
    // Sorts a copy, so the samples keep their order. With an even count the median is the upper of
    // the two middle values: of four samples, the third smallest. With one sample, best and median
    // are the same.
    double Pick(const std::string& name, bool median) const {
        auto it = samples_.find(name);
        if (it == samples_.end() || it->second.empty()) return -1;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        return median ? v[v.size() / 2] : v.front();
    }
    std::map<std::string, std::vector<double>> samples_;
};

std::string Thousands(std::size_t n) {
    const std::string digits = std::to_string(n);
    std::string s;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left are a multiple of three: in 1000000
        // that is before the second and the fifth, giving 1,000,000. The test on i avoids a
        // leading comma for 100000.
        if (i && (digits.size() - i) % 3 == 0) s += ',';
        s += digits[i];
    }
    return s;
}

// Used both to register the benchmark and to look up its time, so the two can't drift apart.
std::string LoadName(std::size_t draws) {
    return "LoadAndInit/" + std::to_string(draws);
}
std::string BareName(std::size_t draws) {
    return "BareRead/" + std::to_string(draws);
}

// Prints rows and counts the targets missed or not run. A negative value means "no figure"
// throughout. It holds a reference to the reporter, which must outlive it.
class Table {
public:
    explicit Table(const CollectingReporter& times) : times_(times) {}

    // A figure held against its target: missed when value > limit. median < 0: none.
    void Check(const std::string& what, double value, double median, double limit, const char* unit,
               int decimals) {
        Row(what, value, median, unit, decimals, limit);
        // The negative test comes first, because -1 lies below any limit here and would otherwise
        // pass for a target met. A value equal to the limit is within it.
        if (value < 0)
            ++notRun_;
        else if (value > limit)
            ++missed_;
    }
    void Info(const std::string& what, double value, double median, const char* unit, int decimals) {
        // The limit of -1 makes Row print "-" as the target and no verdict, and neither counter
        // changes.
        Row(what, value, median, unit, decimals, -1);
    }
    // The time of one benchmark, scaled (1e3: ms, 1e9/draws: ns per draw...).
    double Best(const std::string& name, double scale) const {
        double s = times_.Best(name);
        return s < 0 ? -1 : s * scale;
    }
    double Median(const std::string& name, double scale) const {
        double s = times_.Median(name);
        return s < 0 ? -1 : s * scale;
    }
    void Header() const {
        std::printf("\n%-56s %14s %14s %14s  %s\n", "figure", "best", "median", "target", "verdict");
        Rule();
    }
    void Rule() const { std::printf("%s\n", std::string(110, '-').c_str()); }
    int Missed() const { return missed_; }
    int NotRun() const { return notRun_; }

private:
    static std::string Format(double value, const char* unit, int decimals) {
        if (value < 0) return "n/a";
        char text[64];
        std::snprintf(text, sizeof text, "%.*f %s", decimals, value, unit);
        return text;
    }
    void Row(const std::string& what, double value, double median, const char* unit, int decimals,
             double limit) {
        char target[64] = "-";
        if (limit >= 0) std::snprintf(target, sizeof target, "<= %g %s", limit, unit);
        // The missing limit is tested first, so a row that is only informative stays without a
        // verdict even when it has no value.
        const char* verdict = limit < 0 ? "" : value < 0 ? "not run" : value <= limit ? "ok" : "MISSED";
        std::printf("%-56s %14s %14s %14s  %s\n", what.c_str(), Format(value, unit, decimals).c_str(),
                    median < 0 ? "" : Format(median, unit, decimals).c_str(), target, verdict);
    }
    const CollectingReporter& times_;
    int missed_ = 0;
    int notRun_ = 0;
};

// Returns the exit status of the program: 1 when a target is missed, otherwise 0. Targets not
// measured, for instance because of a benchmark filter, are reported apart and don't change it.
int PrintTable(const CollectingReporter& times, const std::map<std::size_t, MemoryFigure>& memory) {
    Table table(times);
    std::printf("\nbest and median of %zu repetition(s) of each benchmark\n", times.Repetitions());
    table.Header();
    for (std::size_t draws : kSizes) {
        // Turns seconds per load into nanoseconds per draw: at 10,000 draws the factor is 1e5, so
        // a load of 0.002 s shows as 200 ns.
        const double perDraw = 1e9 / static_cast<double>(draws);
        const std::string load = LoadName(draws), bare = BareName(draws);
        table.Info("load + statistics, " + Thousands(draws) + " draws", table.Best(load, 1e3),
                   table.Median(load, 1e3), "ms", 2);
        table.Info("bare read, " + Thousands(draws) + " draws", table.Best(bare, 1e3),
                   table.Median(bare, 1e3), "ms", 2);
        table.Info("  per draw: load + statistics", table.Best(load, perDraw), table.Median(load, perDraw),
                   "ns", 1);
        table.Info("  per draw: bare read", table.Best(bare, perDraw), table.Median(bare, perDraw), "ns", 1);
        // Gives -1 when either time is missing, which also rules out a division by zero. The
        // median column is the ratio of the two medians, not the median of ratios taken run by
        // run.
        auto ratio = [](double a, double b) { return a < 0 || b <= 0 ? -1 : a / b; };
        const double best = ratio(table.Best(load, 1), table.Best(bare, 1));
        const double median = ratio(table.Median(load, 1), table.Median(bare, 1));
        if (draws == kLarge)
            table.Check("  load + statistics / bare read", best, median, 3, "x", 2);
        else
            table.Info("  load + statistics / bare read", best, median, "x", 2);
    }
    {
        // Compares the cost of one draw at both sizes; a load that grows in step with the draws
        // gives about 1. For example, 1.2 s for 1,000,000 draws is 1.2 us each, 0.010 s for 10,000
        // is 1 us each, and the result 1.2 is within the limit of 1.5.
        auto growth = [&](bool median) {
            double large = median ? table.Median(LoadName(kLarge), 1) : table.Best(LoadName(kLarge), 1);
            double small = median ? table.Median(LoadName(kSmall), 1) : table.Best(LoadName(kSmall), 1);
            return large < 0 || small <= 0
                       ? -1
                       : (large / static_cast<double>(kLarge)) / (small / static_cast<double>(kSmall));
        };
        table.Check("per-draw load time, 1,000,000 / 10,000 draws", growth(false), growth(true), 1.5, "x", 2);
    }
    for (std::size_t draws : kSizes) {
        auto it = memory.find(draws);
        // A file not measured and a child that failed are treated alike: the null pointer leads to
        // -1, shown as n/a.
        const MemoryFigure* m = it == memory.end() || !it->second.ok ? nullptr : &it->second;
        double peak = m && m->draws > 0 ? m->peakBytes / m->draws : -1;
        double live = m && m->draws > 0 ? m->liveBytes / m->draws : -1;
        if (draws == kLarge)
            table.Check("peak memory per draw, " + Thousands(draws) + " draws", peak, -1, 400, "B", 0);
        else
            table.Info("peak memory per draw, " + Thousands(draws) + " draws", peak, -1, "B", 0);
        table.Info("  heap reserved per draw after the load", live, -1, "B", 0);
    }
    // The limit is in the printed unit, so scale and unit have to agree: 1e3 with ms, 1e6 with us.
    // The limit of 1000 for the sorts is thus one millisecond.
    auto check = [&](const char* what, const char* name, double limit, double scale, const char* unit) {
        table.Check(what, table.Best(name, scale), table.Median(name, scale), limit, unit, 3);
    };
    // These names must match those registered in main letter for letter; a name that differs finds
    // no samples and its row reads "not run".
    check("win check, 10 numbers, 1,000,000 draws", "WinCheck/1000000", 10, 1e3, "ms");
    check("period: last n draws, n = all, 1,000,000 draws", "PeriodLastDraws/all/1000000", 20, 1e3, "ms");
    check("period: last n years, n = max, 1,000,000 draws", "PeriodLastYears/max/1000000", 20, 1e3, "ms");
    check("period: one year (the fullest), 1,000,000 draws", "PeriodOneYear/1000000", 20, 1e3, "ms");
    table.Info("analysis: copy on the UI thread, 1,000,000 draws", table.Best("AnalysisCopy/1000000", 1e3),
               table.Median("AnalysisCopy/1000000", 1e3), "ms", 1);
    table.Info("analysis: figures on a worker, 1,000,000 draws", table.Best("Analyse/1000000", 1e3),
               table.Median("Analyse/1000000", 1e3), "ms", 1);
    check("column click: SortByCount of 49 records", "SortByCount", 1000, 1e6, "us");
    check("column click: SortByLastDate of 49 records", "SortByLastDate", 1000, 1e6, "us");
    {
        const std::string name = LoadName(kSparseDraws) + "/wed-sat-2";
        const double perDraw = 1e9 / static_cast<double>(kSparseDraws);
        table.Info("load + statistics per draw, 10,000 draws, two a day Wed/Sat", table.Best(name, perDraw),
                   table.Median(name, perDraw), "ns", 1);
    }
    if (!g_realHistory.empty())
        table.Info("load + statistics of the real history", table.Best("LoadAndInit/real", 1e3),
                   table.Median("LoadAndInit/real", 1e3), "ms", 3);
    table.Rule();
    if (table.Missed())
        std::printf("%d target(s) MISSED\n", table.Missed());
    else
        std::printf("all targets met\n");
    if (table.NotRun()) std::printf("%d target(s) not measured in this run\n", table.NotRun());
    return table.Missed() ? 1 : 0;
}

// Accepts only the form name=value, takes the first match and removes it from argv. This has to
// happen before the benchmark library checks the arguments, as it would refuse flags it doesn't
// know.
bool TakeFlag(int& argc, char** argv, const char* name, std::string& value) {
    const std::size_t length = std::strlen(name);
    for (int i = 1; i < argc; ++i) {
        // The character after the name is read only once strncmp has matched, so it is at worst
        // the terminating zero.
        if (std::strncmp(argv[i], name, length) || argv[i][length] != '=') continue;
        value = argv[i] + length + 1;
        // Closes the gap: with "prog --real=f --x", the last argument moves to index 1 and argc
        // drops from 3 to 2.
        for (int j = i; j < argc - 1; ++j) argv[j] = argv[j + 1];
        --argc;
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Dates at 01:00 local time go through the zone rules; use a zone with daylight saving,
    // as the tests do, unless the caller chose one.
    setenv("TZ", "Europe/Paris", 0);
    // localtime_r isn't required to look at TZ by itself, so the zone is put into effect before
    // any date is worked out.
    tzset();

    std::string child;
    // Comes before all other work: the child must load its one file without generating data,
    // starting the benchmarks or printing anything else into the pipe.
    if (TakeFlag(argc, argv, "--memory-child", child)) return RunMemoryChild(child);
    TakeFlag(argc, argv, "--data-dir", g_dataDir);
    TakeFlag(argc, argv, "--real", g_realHistory);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

    std::string tempDir;
    if (g_dataDir.empty()) {
        // mkdtemp replaces the X's in place, so afterwards the string holds the name of the
        // directory it made.
        std::string pattern = (std::filesystem::temp_directory_path() / "tirelune-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            return 1;
        }
        // tempDir is set only for a directory made here, and it alone decides the removal at the
        // end; one given with --data-dir is kept for later runs.
        g_dataDir = tempDir = pattern;
    }
    for (std::size_t draws : kSizes) {
        GeneratorOptions options;
        options.draws = draws;
        if (!EnsureFile(HistoryPath(draws), options)) return 1;
    }
    {
        GeneratorOptions options;
        options.draws = kSparseDraws;
        // Two draws on each of two days a week use up 2,500 weeks for 10,000 draws, so the dates
        // run from January 1976 to late 2023.
        options.perDay = 2;
        options.wednesdaysAndSaturdays = true;
        if (!EnsureFile(SparsePath(), options)) return 1;
    }

    std::map<std::size_t, MemoryFigure> memory;
    // The children run one after another and each is waited for, so none of them disturbs the
    // timings that follow.
    for (std::size_t draws : kSizes) memory[draws] = MeasureMemory(HistoryPath(draws));

    for (std::size_t draws : kSizes) {
        // The path after the function is passed on to it as its second argument.
        benchmark::RegisterBenchmark(BareName(draws).c_str(), BM_BareRead, HistoryPath(draws))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(LoadName(draws).c_str(), BM_LoadAndInit, HistoryPath(draws))
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark((LoadName(kSparseDraws) + "/wed-sat-2").c_str(), BM_LoadAndInit,
                                 SparsePath())
        ->Unit(benchmark::kMillisecond);
    if (!g_realHistory.empty())
        benchmark::RegisterBenchmark("LoadAndInit/real", BM_LoadAndInit, g_realHistory)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WinCheck/1000000", BM_WinCheck)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PeriodLastDraws/all/1000000", BM_PeriodLastDrawsAll)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PeriodLastYears/max/1000000", BM_PeriodLastYearsMax)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PeriodOneYear/1000000", BM_PeriodOneYear)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("AnalysisCopy/1000000", BM_AnalysisCopy)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Analyse/1000000", BM_Analyse)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SortByCount", BM_SortByCount)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("SortByLastDate", BM_SortByLastDate)->Unit(benchmark::kMicrosecond);

    CollectingReporter reporter;
    // The reporter takes the place of the default console output and gathers the samples, so the
    // table can only be printed after this returns.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    int status = PrintTable(reporter, memory);
    benchmark::Shutdown();
    if (!tempDir.empty()) std::filesystem::remove_all(tempDir);
    return status;
}

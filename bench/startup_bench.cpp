// Start-up: process start to the main window painted, with the real history, without a history
// file, and for a blank dialog built the same way; wall time and peak memory of each run.
// Usage: bench_startup PROBE HISTORY_FILE [RUNS]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Runs the probe in three set-ups, one after the other, and compares their median times and peak
// memory. RunOnce starts one process with its home and configuration directories inside a scratch
// directory, and measures it until it is reaped. The set-ups differ in the mode given to the probe
// and in the working directory, which holds a file named "loto" or does not. The scratch directory
// is filled before the first run and removed after the last; a missed target is printed but leaves
// the exit status at 0.
struct Run {
    double ms;
    long maxRssKb;
};

Run RunOnce(const std::string& probe, const std::string& mode, const fs::path& home, const fs::path& cwd) {
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(cwd.c_str()) != 0) _exit(127);
        // Qt's offscreen platform needs no display, so no window system takes part in the time.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        setenv("HOME", home.c_str(), 1);
        execl(probe.c_str(), probe.c_str(), mode.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // A failed start ends the benchmark, as it would otherwise count as a very quick run.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "probe %s failed\n", mode.c_str());
        std::exit(1);
    }
    return {ms, usage.ru_maxrss};
}

// Sorts its own copy, so the caller's order stays. The list must not be empty; with an even count
// the upper middle value is taken, so 1, 2, 3, 4 gives 3.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_startup PROBE HISTORY_FILE [RUNS]\n");
        return 2;
    }
    // Made absolute because the child changes directory before it executes the probe.
    const std::string probe = fs::absolute(argv[1]).string();
    const std::string history = fs::absolute(argv[2]).string();
    const int runs = argc > 3 ? std::atoi(argv[3]) : 15;
    // The process id keeps two benchmarks running at once out of each other's files.
    fs::path home = fs::temp_directory_path() / ("tirelune-startup-" + std::to_string(getpid()));
    fs::create_directories(home / "config" / "tirelune");
    fs::create_directories(home / "with");
    fs::create_directories(home / "without");
    // With history: the profile names the real file. Without: no profile, no "loto" here.
    std::ofstream(home / "with" / "loto", std::ios::binary)
        << std::ifstream(history, std::ios::binary).rdbuf();

    // The order matters: the ratios below take index 0 as with history, 1 as without and 2 as the
    // blank dialog.
    struct Config {
        const char* name;
        std::string mode;
        fs::path cwd;
    } configs[] = {{"with history", "main", home / "with"},
                   {"without history", "main", home / "without"},
                   {"blank dialog", "blank", home / "without"}};
    std::vector<double> medians, rss;
    for (const Config& c : configs) {
        std::vector<double> times, mem;
        RunOnce(probe, c.mode, home, c.cwd);  // warm the caches
        for (int i = 0; i < runs; ++i) {
            Run r = RunOnce(probe, c.mode, home, c.cwd);
            times.push_back(r.ms);
            mem.push_back(static_cast<double>(r.maxRssKb));
        }
        medians.push_back(Median(times));
        rss.push_back(Median(mem));
        std::printf("%-16s  median %7.1f ms  peak RSS %7.0f KB  (%d runs)\n", c.name, medians.back(),
                    rss.back(), runs);
    }
    std::printf("with / without history: %.3fx (target <= 1.10x)\n", medians[0] / medians[1]);
    std::printf("without history / blank dialog: %.3fx\n", medians[1] / medians[2]);
    std::printf("peak memory, with - without: %+.0f KB (target <= +5120 KB)\n", rss[0] - rss[1]);
    fs::remove_all(home);
    // Both limits must hold: 108 ms against 100 ms with 6000 KB more memory still misses.
    const bool met = medians[0] / medians[1] <= 1.10 && rss[0] - rss[1] <= 5120;
    std::printf("%s\n", met ? "start-up targets met" : "start-up targets MISSED");
    return 0;
}

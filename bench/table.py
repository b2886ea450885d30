# Runs every figure of the benchmark table against its reference, interleaved, and prints the
# table with targets and verdicts; exits with 1 when a target is missed. Called by run.sh on an
# X server of its own (Xvfb), with /usr/bin/python3 (pandas).
#   table.py BUILD_DIR DATA_DIR REAL_HISTORY RUNS REAL_HISTORY_2008
import os
import statistics
import subprocess
import sys

build, data, real, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
real2008 = sys.argv[5]
here = os.path.dirname(os.path.abspath(__file__))
launch = os.path.join(build, "bench", "bench_launch")
cli = os.path.join(build, "src", "tirelune-cli")
window = os.path.join(build, "src", "tirelune")
blank = os.path.join(build, "bench", "bench_blank_dialog")
floor = os.path.join(build, "bench", "bench_floor")
pandas = ["/usr/bin/python3", os.path.join(here, "pandas_stats.py")]
rows = []


def launch_runs(n, *commands):
    """Runs the commands interleaved n times; per command, the list of (ms, peak KiB, extra)."""
    args = [launch, str(n)]
    for i, c in enumerate(commands):
        if i:
            args.append("::")
        args += c
    out = subprocess.run(args, check=True, capture_output=True, text=True).stdout
    result = [[] for _ in commands]
    for line in out.splitlines():
        f = line.split()
        if f and f[0] == "RUN":
            result[int(f[2])].append((float(f[3]), int(f[4]), f[5:]))
    return result


def ratios(a, b):
    """Median of the ratios of the runs taken side by side, and the medians of each."""
    pairs = [x[0] / y[0] for x, y in zip(a, b)]
    return statistics.median(pairs), statistics.median(x[0] for x in a), statistics.median(y[0] for y in b)


def row(what, measured, reference, ratio, target, met):
    rows.append((what, measured, reference, ratio, target, "-" if met is None else ("met" if met else "MISSED")))
    print(f"  {what}: {measured} against {reference}", flush=True)


def x_env(cwd, config):
    return ["-C", cwd, "-e", "XDG_CONFIG_HOME=" + config, "-e", "QT_QPA_PLATFORM=xcb", "--paint"]


# Start-up, on the X server: exec to the first paint of the window.
home = os.path.join(data, "home")
for d in ("with", "without", "config"):
    os.makedirs(os.path.join(home, d), exist_ok=True)
with open(real, "rb") as src, open(os.path.join(home, "with", "loto"), "wb") as dst:
    dst.write(src.read())
config = os.path.join(home, "config")
first = launch_runs(1, x_env(os.path.join(home, "with"), config) + [window])[0][0]
width, height = first[2]
start = launch_runs(max(runs, 11), x_env(os.path.join(home, "with"), config) + [window],
                    x_env(os.path.join(home, "without"), config) + [window],
                    ["-e", "QT_QPA_PLATFORM=xcb", "--paint", blank, width, height])
r, a, b = ratios(start[0], start[2])
row(f"start-up to the first paint, real history, against a blank Qt dialog of {width} x {height} (Xvfb)",
    f"{a:.1f} ms", f"{b:.1f} ms", f"{r:.2f}x", "<= 2.0x", r <= 2.0)
r, a, b = ratios(start[1], start[2])
mw, mh = start[1][0][2]
row(f"start-up without a history file, to the message box drawn ({mw} x {mh}), against the blank dialog",
    f"{a:.1f} ms", f"{b:.1f} ms", f"{r:.2f}x", "(for information)", None)

# The companion's statistics of the real history against the floor.
stats = launch_runs(max(runs, 21), [cli, "--history", real, "stats"], [floor, real])
r, a, b = ratios(stats[0], stats[1])
row("`tirelune-cli stats`, real history, against the single-pass C++ floor", f"{a:.2f} ms", f"{b:.2f} ms",
    f"{r:.1f}x", "<= 3x", r <= 3)

# A million draws: the companion, the floor and pandas.
million = os.path.join(data, "history-1000000")
big = launch_runs(max(runs // 2, 5), [cli, "--history", million, "stats"], [floor, million],
                  ["-e", "OMP_NUM_THREADS=1"] + pandas + [million])
r, a, b = ratios(big[2], big[0])
row("load + stats of 1,000,000 draws, pandas script against `tirelune-cli stats`", f"{b:.0f} ms",
    f"{a:.0f} ms (pandas)", f"{r:.1f}x faster", ">= 5x faster", r >= 5)
r, a, b = ratios(big[0], big[1])
row("the same against the C++ floor", f"{a:.0f} ms", f"{b:.0f} ms", f"{r:.1f}x", "<= 2x", r <= 2)

# Peak memory per draw: the peak resident set over that of a file without draws.
empty = os.path.join(data, "history-0")
ten_million = os.path.join(data, "history-10000000")
mem = launch_runs(3, [cli, "--history", empty, "stats"], [cli, "--history", million, "stats"],
                  [cli, "--history", ten_million, "stats"], pandas + [empty], pandas + [million])
base = min(m[1] for m in mem[0])
for i, n in ((1, 1_000_000), (2, 10_000_000)):
    per = (min(m[1] for m in mem[i]) - base) * 1024 / n
    pbase = min(m[1] for m in mem[3])
    pper = (min(m[1] for m in mem[4]) - pbase) * 1024 / 1_000_000
    row(f"peak memory per loaded draw, {n:,} draws", f"{per:.0f} B", f"pandas {pper:.0f} B at 1,000,000",
        "", "<= 64 B", per <= 64)

# The game since 2008, the same rows: the companion on its real history, a million generated
# draws against pandas and the floor, and the peak memory per draw.
g2008 = [cli, "--game", "2008", "--history"]
stats = launch_runs(max(runs, 21), g2008 + [real2008, "stats"], [floor, real2008, "--game", "2008"])
r, a, b = ratios(stats[0], stats[1])
row("game since 2008: `tirelune-cli --game 2008 stats`, real history, against the single-pass C++ floor",
    f"{a:.2f} ms", f"{b:.2f} ms", f"{r:.1f}x", "<= 3x", r <= 3)
million2008 = os.path.join(data, "history2008-1000000")
big = launch_runs(max(runs // 2, 5), g2008 + [million2008, "stats"], [floor, million2008, "--game", "2008"],
                  ["-e", "OMP_NUM_THREADS=1"] + pandas + [million2008, "--game", "2008"])
r, a, b = ratios(big[2], big[0])
row("game since 2008: load + stats of 1,000,000 draws, pandas script against `tirelune-cli --game 2008 stats`",
    f"{b:.0f} ms", f"{a:.0f} ms (pandas)", f"{r:.1f}x faster", ">= 5x faster", r >= 5)
r, a, b = ratios(big[0], big[1])
row("game since 2008: the same against the C++ floor", f"{a:.0f} ms", f"{b:.0f} ms", f"{r:.1f}x", "<= 2x", r <= 2)
empty2008 = os.path.join(data, "history2008-0")
mem = launch_runs(3, g2008 + [empty2008, "stats"], g2008 + [million2008, "stats"],
                  pandas + [empty2008, "--game", "2008"], pandas + [million2008, "--game", "2008"])
per = (min(m[1] for m in mem[1]) - min(m[1] for m in mem[0])) * 1024 / 1_000_000
pper = (min(m[1] for m in mem[3]) - min(m[1] for m in mem[2])) * 1024 / 1_000_000
row("game since 2008: peak memory per loaded draw, 1,000,000 draws", f"{per:.0f} B", f"pandas {pper:.0f} B",
    "", "<= 64 B", per <= 64)

# Inside the window, offscreen, with a million draws.
out = subprocess.run([os.path.join(build, "bench", "bench_ui"), "--history=" + million, f"--runs={max(runs, 21)}"],
                     check=True, capture_output=True, text=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).stdout
ui = {f[1]: [float(x) for x in f[2:6]] for f in (l.split() for l in out.splitlines()) if f and f[0] == "ROW"}
for key, what, reference, target in (
        ("period_draws", "one period statistic at 1,000,000 draws: last n draws, n = all", "walk of 7-byte draws", 20),
        ("period_years", "one period statistic at 1,000,000 draws: last n years, n = max", "walk of 7-byte draws", 20),
        ("click", "a column click on the number table at 1,000,000 draws, with the repaint", "repaint of the table", 1),
        ("list", "the draws list opened and painted at 1,000,000 draws", "plain QTableView, 1,000,000 rows", 20)):
    # The medians of the interleaved runs; the best run beside them, for information (a run of
    # a click can miss its repaint, which lands in the next one).
    a, b, best, ref_best = ui[key]
    row(what, f"{a:.2f} ms (best {best:.2f})", f"{b:.2f} ms ({reference}; best {ref_best:.2f})",
        f"{a / b:.1f}x", f"<= {target} ms", a <= target)

print()
print("| what | measured | reference | ratio | target | verdict |")
print("| --- | --- | --- | --- | --- | --- |")
for r in rows:
    print("| " + " | ".join(r) + " |")
missed = [r for r in rows if r[5] == "MISSED"]
print()
print(f"{len(missed)} target(s) missed" if missed else "every target met")
sys.exit(1 if missed else 0)

#!/bin/sh
# Builds the benchmarks in build-bench/ (Release), generates the history files into a
# temporary directory and runs every benchmark of the core; the table at the end gives each
# figure against its target, all measured in this one run. Extra arguments go to the
# benchmark program (for example --benchmark_repetitions=3).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIRELUNE_BUILD_BENCH=ON \
      -DTIRELUNE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_core tirelune-bench-generate bench_startup tirelune-startup-probe bench_ui

data=$(mktemp -d "${TMPDIR:-/tmp}/tirelune-bench.XXXXXX")
trap 'rm -rf "$data"' EXIT INT TERM
gen="$build/bench/tirelune-bench-generate"
for n in 10000 100000 1000000; do
    "$gen" "$data/history-$n" "$n" --per-day 60
done
"$gen" "$data/history-10000-wed-sat" 10000 --per-day 2 --wed-sat

# Five repetitions by default (other programs on the machine disturb single runs); the
# caller's arguments come after, so they win.
set -- --benchmark_repetitions=5 "$@"
if [ -f "$root/data/loto" ]; then
    set -- "--real=$root/data/loto" "$@"
fi

echo "machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), load average $(cut -d' ' -f1-3 /proc/loadavg)"
status=0
TZ=${TZ:-Europe/Paris} "$build/bench/bench_core" --data-dir="$data" "$@" || status=$?

# The window: start-up with and without the real history against a blank dialog, then the
# column clicks and the draws list with a million draws (offscreen).
if [ -f "$root/data/loto" ]; then
    echo
    echo "== start-up (process start to the main window painted)"
    TZ=${TZ:-Europe/Paris} "$build/bench/bench_startup" "$build/bench/tirelune-startup-probe" \
        "$root/data/loto" 25 2>/dev/null
fi
echo
echo "== the window with 1,000,000 draws"
TZ=${TZ:-Europe/Paris} "$build/bench/bench_ui" --history="$data/history-1000000" 2>/dev/null
exit $status

#!/bin/sh
# Builds the benchmarks in build-bench/ (Release), generates the history files into a
# temporary directory and measures every figure of the table in bench/README.md against its
# reference, interleaved, in this one run: the start-up on an X server of its own (Xvfb), the
# companion against the C++ floor and a pandas script, the peak memory, and the paths inside the
# window. Prints the table with targets and verdicts; exits with 1 when a target is missed.
#   bench/run.sh [--runs N] [--core [GOOGLE BENCHMARK OPTIONS]]
# --core also runs the core's Google Benchmark program (bench_core) for the detail.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
runs=15
core=no
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs=$2; shift 2 ;;
        --core) core=yes; shift; break ;;
        *) echo "usage: bench/run.sh [--runs N] [--core [benchmark options]]" >&2; exit 2 ;;
    esac
done

# What the benchmarks need beyond the build's own packages: the X server and its DAMAGE
# extension for the start-up, pandas for the reference script.
"$root/scripts/deps.sh"
missing=""
for p in xvfb xauth libxcb1-dev libxcb-damage0-dev python3-pandas; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIRELUNE_BUILD_BENCH=ON \
      -DTIRELUNE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target tirelune tirelune-cli tirelune-bench-generate bench_launch bench_floor \
      bench_blank_dialog bench_ui bench_core

data=$(mktemp -d "${TMPDIR:-/tmp}/tirelune-bench.XXXXXX")
trap 'rm -rf "$data"' EXIT INT TERM
gen="$build/bench/tirelune-bench-generate"
"$gen" "$data/history-0" 0
for n in 10000 100000 1000000; do
    "$gen" "$data/history-$n" "$n" --per-day 60
done
# Ten million draws need ten times the density to end before this year.
"$gen" "$data/history-10000000" 10000000 --per-day 600
"$gen" "$data/history-10000-wed-sat" 10000 --per-day 2 --wed-sat
# The game since 2008: a million draws from 06/10/2008 need more of them a day.
"$gen" "$data/history2008-0" 0 --game 2008
"$gen" "$data/history2008-1000000" 1000000 --per-day 200 --game 2008

echo "machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), load average $(cut -d' ' -f1-3 /proc/loadavg)"
export TZ="${TZ:-Europe/Paris}"
status=0
xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" \
    /usr/bin/python3 "$root/bench/table.py" "$build" "$data" "$root/data/loto" "$runs" "$root/data/loto2008" || status=$?

if [ "$core" = yes ]; then
    echo
    "$build/bench/bench_core" --data-dir="$data" "--real=$root/data/loto" --benchmark_repetitions=5 "$@" || status=$?
fi
exit $status

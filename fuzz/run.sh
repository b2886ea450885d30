#!/usr/bin/env bash
# Builds the fuzz targets in build-fuzz/ and runs one of them for a while:
#   fuzz/run.sh TARGET SECONDS [libFuzzer options...]
# TARGET is history, grid, profile, game2008 or draw_line. New inputs go to build-fuzz/corpus/TARGET
# (the seeds in fuzz/corpus/TARGET are only read); a crash, leak, hang or broken invariant
# is saved in build-fuzz/artifacts/TARGET/ and makes the script fail. TIRELUNE_FUZZ_BUILD names
# another build directory.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -lt 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: $0 TARGET SECONDS [libFuzzer options...]" >&2
  exit 2
fi
target="$1" seconds="$2"
shift 2
for tool in clang clang++; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is needed for the fuzz targets" >&2; exit 2; }
done
build="${TIRELUNE_FUZZ_BUILD:-$here/build-fuzz}"
# Configured every time: a target whose sources just arrived must be known to the build.
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTIRELUNE_BUILD_UI=OFF -DTIRELUNE_BUILD_TESTS=OFF -DTIRELUNE_BUILD_FUZZ=ON >/dev/null
else
  cmake "$build" >/dev/null
fi
cmake --build "$build" --target "fuzz_$target"

corpus="$build/corpus/$target"
artifacts="$build/artifacts/$target"
mkdir -p "$corpus" "$artifacts"
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
         -artifact_prefix="$artifacts/")
[ -f "$here/fuzz/$target.dict" ] && options+=(-dict="$here/fuzz/$target.dict")
[ "$target" = history ] && options+=(-max_len=8192)
export TZ=Europe/Paris
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
exec "$build/fuzz/fuzz_$target" "${options[@]}" "$@" "$corpus" "$here/fuzz/corpus/$target"

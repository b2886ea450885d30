#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# With --sanitize: the same tests built with AddressSanitizer and UBSan, in build-asan/; with
# --sanitize-clang, the same built by clang (CC/CXX), in build-asan-clang/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh"
build="$here/build"
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ] || [ "${1:-}" = "--sanitize-clang" ]; then
  build="$here/build-asan"
  if [ "$1" = "--sanitize-clang" ]; then
    build="$here/build-asan-clang"
    export CC=clang CXX=clang++
  fi
  flags=(-DCMAKE_BUILD_TYPE=Debug -DTIRELUNE_SANITIZE=ON)
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
cmake -S "$here" -B "$build" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 300

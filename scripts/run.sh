#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it as the desktop entry does: on the
# history file of the user's data directory (~/.local/share/tirelune/loto), which the first start
# fills with the complete history shipped with the program.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" --target tirelune tirelune-cli -j"$(nproc)"
exec "$here/build/src/tirelune" --desktop "$@"

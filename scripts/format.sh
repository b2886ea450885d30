#!/usr/bin/env bash
# Formats every C++ file that git knows with the repository's .clang-format.
# With --check: changes nothing, lists the files that are not formatted and fails if any.
set -euo pipefail
cd "$(dirname "$0")/.."
tool="${CLANG_FORMAT:-clang-format}"
command -v "$tool" >/dev/null || { echo "$0: $tool is needed (Debian: clang-format)" >&2; exit 2; }
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  unformatted=()
  for f in "${files[@]}"; do
    "$tool" --dry-run -Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
  done
  if [ ${#unformatted[@]} -gt 0 ]; then
    printf '%s\n' "${unformatted[@]}" >&2
    echo "$0: these files are not formatted; run scripts/format.sh" >&2
    exit 1
  fi
else
  "$tool" -i "${files[@]}"
fi

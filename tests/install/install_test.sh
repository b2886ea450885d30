#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a Linux desktop looks for there: the
# two programs, a valid desktop entry whose command and icon exist, valid AppStream metadata,
# the icon at every size, the user guide, the shipped history; and the first start of the
# installed program from the desktop entry, in a fresh home.
# Usage: install_test.sh CMAKE BUILD_DIR SOURCE_DIR
set -euo pipefail
cmake="$1"
build="$2"
source="$3"
prefix="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$prefix"
}
trap cleanup EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for f in bin/tirelune bin/tirelune-cli; do
  [ -x "$prefix/$f" ] || fail "$f is not installed as a program"
done

entry="$prefix/share/applications/tirelune.desktop"
metainfo="$prefix/share/metainfo/io.github.tirelune.Tirelune.metainfo.xml"
desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $metainfo"
# The tree check also finds the desktop entry that the metadata launches.
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree $prefix"

# The entry's command is an installed program, started with the data directory option.
exec_line="$(sed -n 's/^Exec=//p' "$entry")"
[ -x "$prefix/bin/${exec_line%% *}" ] || fail "Exec=$exec_line names no installed program"
case " $exec_line " in *" --desktop "*) ;; *) fail "Exec=$exec_line does not pass --desktop" ;; esac

icon="$(sed -n 's/^Icon=//p' "$entry")"
icons="$prefix/share/icons/hicolor"
grep -q '<svg' "$icons/scalable/apps/$icon.svg" || fail "no scalable icon $icon.svg"
# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }'; }
for s in 16 32 48 64 128 256; do
  png="$icons/${s}x${s}/apps/$icon.png"
  if [ ! -f "$png" ]; then
    fail "no ${s} px icon"
  elif [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
    fail "$png is not a PNG"
  elif [ "$(png_size "$png")" != "${s}x${s}" ]; then
    fail "$png is $(png_size "$png"), not ${s}x${s}"
  fi
done

[ -f "$prefix/share/doc/tirelune/guide/index.html" ] || fail "the user guide is not installed"

# The complete histories of both games, byte for byte (CR LF kept).
for name in loto loto2008; do
  shipped="$prefix/share/tirelune/$name"
  cmp -s "$shipped" "$source/data/$name" || fail "$shipped is not data/$name byte for byte"
done

# The desktop entry's command in a fresh home: the history is copied into the data directory
# and loaded (the load stores the name it used in the settings). The window is offscreen.
home="$prefix/home"
# A temporary file that a killed download left beside the history, and a user's own file.
mkdir -p "$home/.local/share/tirelune"
echo half > "$home/.local/share/tirelune/.loto.tirelune-Ab3xYz"
echo mine > "$home/.local/share/tirelune/.loto.backup"
env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" QT_QPA_PLATFORM=offscreen \
  "$prefix/bin/${exec_line%% *}" ${exec_line#* } >"$prefix/start.log" 2>&1 &
pid=$!
ini="$home/.config/tirelune/tirelune.ini"
for _ in $(seq 1 200); do
  grep -qs '^SOURCE=loto' "$ini" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
grep -qs '^SOURCE=loto' "$ini" || fail "the first desktop start loaded no history: $(cat "$prefix/start.log")"
cmp -s "$home/.local/share/tirelune/loto" "$source/data/loto" ||
  fail "the first desktop start did not copy the shipped history into the data directory"
cmp -s "$home/.local/share/tirelune/loto2008" "$source/data/loto2008" ||
  fail "the first desktop start did not copy the shipped history of the game since 2008"
[ ! -e "$home/.local/share/tirelune/.loto.tirelune-Ab3xYz" ] ||
  fail "the start left the stale temporary file of a download beside the history"
[ -e "$home/.local/share/tirelune/.loto.backup" ] || fail "the start removed a file of the user's"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=""

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "install tree under a temporary prefix: all checks passed"

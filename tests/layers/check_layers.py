#!/usr/bin/python3
"""What each layer of src/ may include, read from the #include lines:
src/base and src/core reach no window, program, companion, keyring adapter or Qt;
src/keyring reaches only src/base (and Qt, for QtKeychain); src/cli no window, program, keyring
adapter or Qt; src/ui reaches neither the companion nor the program; inside it, the dialog layer (ui/framework)
reaches no other folder of ui/, the resources and shared widgets (ui/res, ui/common) no window,
and a part's dialogs (ui/<part>) not the main window (ui/main).
check_layers.py SRC_DIR: prints each fault as "file:line: include" and fails when there is one."""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
LOWER = ("ui/", "app/", "cli/", "keyring/")
UI_SHARED = ("ui/framework/", "ui/res/", "ui/common/")
RULES = {
    "base": lambda quoted, name: (quoted and name.startswith(LOWER + ("core/",))) or is_qt(quoted, name),
    "core": lambda quoted, name: (quoted and name.startswith(LOWER)) or is_qt(quoted, name),
    "keyring": lambda quoted, name: quoted and name.startswith(("core/", "ui/", "app/", "cli/")),
    "cli": lambda quoted, name: (quoted and name.startswith(("ui/", "app/", "keyring/"))) or is_qt(quoted, name),
    "ui": lambda quoted, name: quoted and name.startswith(("cli/", "app/")),
    "ui/framework": lambda quoted, name: quoted and name.startswith("ui/") and not name.startswith("ui/framework/"),
    "ui/shared": lambda quoted, name: quoted and name.startswith("ui/") and not name.startswith(UI_SHARED),
    "ui/part": lambda quoted, name: quoted and name.startswith("ui/main/"),
}


def rules_of(parts):
    """The rules a file under src/ follows, from its folders."""
    rules = [RULES[parts[0]]] if parts[0] in RULES else []
    if parts[0] == "ui" and len(parts) > 2:
        folder = parts[1]
        if folder == "framework":
            rules.append(RULES["ui/framework"])
        elif folder in ("res", "common"):
            rules.append(RULES["ui/shared"])
        elif folder != "main":
            rules.append(RULES["ui/part"])
    return rules


def is_qt(quoted, name):
    # <QWidget>, <QtCharts/QChart>, <qglobal.h>: any Qt header.
    first = name.split("/")[0]
    return not quoted and (re.match(r"Q[A-Za-z]", first) is not None or first.startswith("qt"))


def faults(src):
    found = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp", ".hpp", ".cc") or not path.is_file():
            continue
        rules = rules_of(path.relative_to(src).parts)
        if not rules:
            continue
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if m and any(rule(m.group(1) == '"', m.group(2)) for rule in rules):
                found.append(f"{path.relative_to(src)}:{number}: {line.strip()}")
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check_layers.py SRC_DIR")
    src = pathlib.Path(sys.argv[1])
    if not (src / "base").is_dir():
        sys.exit(f"check_layers.py: no base/ in {src}")
    found = faults(src)
    for fault in found:
        print(fault)
    if found:
        print(f"{len(found)} include(s) across the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

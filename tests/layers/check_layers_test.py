#!/usr/bin/python3
"""The layer check on small trees: a clean one passes, each kind of bad include fails.
check_layers_test.py CHECK_LAYERS_PY"""
import pathlib
import subprocess
import sys
import tempfile

CLEAN = {
    "base/profile.h": '#include <string>\n#include "base/text.h"\n',
    "core/history/history.h": '#include "base/profile.h"\n#include <curl/curl.h>\n',
    "ui/main/main_dlg.h": '#include <QDialog>\n#include "core/history/history.h"\n#include "keyring/x.h"\n'
    '#include "ui/update/update_dlg.h"\n#include "ui/res/strings.h"\n',
    "ui/update/update_dlg.h": '#include "ui/framework/dialog.h"\n#include "ui/common/table_export.h"\n',
    "ui/res/templates.h": '#include "ui/framework/dialog_template.h"\n',
    "ui/framework/dialog.h": '#include "ui/framework/dialog_template.h"\n#include "base/services.h"\n',
    "cli/cli.cpp": '#include "core/history/history.h"\n#include "base/keyring.h"\n',
    "keyring/keyring_qt.cpp": '#include "base/keyring.h"\n#include <qt6keychain/keychain.h>\n',
    "app/main.cpp": '#include "ui/main/main_dlg.h"\n#include "cli/cli.h"\n',
}
BAD = [
    ("core/stats/statistics.cpp", '#include "ui/res/strings.h"\n'),
    ("core/update/download.cpp", '#include <QString>\n'),
    ("core/analysis/analysis.cpp", '  #  include "keyring/keyring.h"\n'),
    ("core/grid/grid.cpp", '#include <QtCore/QList>\n'),
    ("base/text.cpp", '#include "core/history/history.h"\n'),
    ("base/dates.cpp", '#include "app/main_app.h"\n'),
    ("ui/analysis/analysis_dlg.cpp", '#include "app/main_app.h"\n'),
    ("ui/framework/dialog.cpp", '#include "cli/cli.h"\n'),
    ("cli/download_command.cpp", '#include "ui/res/messages.h"\n'),
    ("cli/cli.cpp", '#include "keyring/keyring_qt.h"\n'),
    ("cli/stats_command.cpp", '#include <QString>\n'),
    ("keyring/keyring_qt.cpp", '#include "core/update/password_store.h"\n'),
    ("keyring/keyring_loader.cpp", '#include "ui/res/strings.h"\n'),
    ("ui/framework/dialog.cpp", '#include "ui/res/resources.h"\n'),
    ("ui/framework/application.cpp", '#include "ui/main/main_dlg.h"\n'),
    ("ui/res/messages.cpp", '#include "ui/update/update_dlg.h"\n'),
    ("ui/analysis/analysis_dlg.cpp", '#include "ui/main/main_dlg.h"\n'),
]


def run(check, files):
    with tempfile.TemporaryDirectory() as tmp:
        src = pathlib.Path(tmp)
        for name, text in files.items():
            (src / name).parent.mkdir(parents=True, exist_ok=True)
            (src / name).write_text(text)
        return subprocess.run([sys.executable, check, str(src)], capture_output=True, text=True)


def main():
    check = sys.argv[1]
    failures = []
    clean = run(check, CLEAN)
    if clean.returncode != 0:
        failures.append(f"the clean tree fails: {clean.stdout}{clean.stderr}")
    for name, text in BAD:
        files = dict(CLEAN)
        files[name] = text
        bad = run(check, files)
        if bad.returncode != 1 or not bad.stdout.startswith(name + ":1:"):
            failures.append(f"{name}: {text.strip()} passes (exit {bad.returncode}: {bad.stdout}{bad.stderr})")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

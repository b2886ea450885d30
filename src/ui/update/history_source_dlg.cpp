#include "ui/update/history_source_dlg.h"

#include <filesystem>

#include "core/update/download.h"
#include "core/update/import.h"
#include "ui/framework/dialog.h"
#include "ui/res/messages.h"
#include "ui/res/strings.h"

bool ImportArchiveCommand() {
    const std::string archive =
        App().files->GetOpenFileName(LoadString(IDS_IMPORT_CAPTION), LoadString(IDS_IMPORT_FILTER));
    if (archive.empty()) return false;
    const std::string target = HistoryTargetPath(*App().profile, kLoto1976);
    const ImportResult result = [&] {
        CWaitCursor wait;
        return ImportOperatorArchive(kLoto1976, archive, target);
    }();
    const std::string name = std::filesystem::path(archive).filename().string();
    if (!result) {
        App().messages->MessageBox(ImportFailureText(name, result.error()), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    App().messages->MessageBox(FormatString(IDS_IMPORT_DONE, name.c_str(), *result, target.c_str()),
                               MB_OK | MB_ICONINFORMATION);
    return true;
}

bool ShippedHistoryCommand(const std::string& shippedPath) {
    if (shippedPath.empty()) {
        App().messages->MessageBox(LoadString(IDS_SHIPPED_MISSING), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const std::string target = HistoryTargetPath(*App().profile, kLoto1976);
    const auto compared = CompareWithShipped(target, shippedPath);
    if (!compared) {
        // The shipped file unreadable is a broken installation; the user's file unreadable
        // must not be replaced unseen either.
        App().messages->MessageBox(
            FormatString(IDS_SHIPPED_WRITE, target.c_str(), FileFailureCause(compared.error()).c_str()),
            MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (compared->lacking > 0 &&
        App().messages->MessageBox(FormatString(IDS_SHIPPED_ASK, target.c_str(), compared->lacking),
                                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return false;
    const Result<void, FileError> replaced = [&] {
        CWaitCursor wait;
        return ReplaceWithShipped(shippedPath, target);
    }();
    if (!replaced) {
        App().messages->MessageBox(
            FormatString(IDS_SHIPPED_WRITE, target.c_str(), FileFailureCause(replaced.error()).c_str()),
            MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

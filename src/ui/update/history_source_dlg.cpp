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
    const std::string target = HistoryTargetPath();
    ImportResult result;
    {
        CWaitCursor wait;
        result = ImportOperatorArchive(archive, target);
    }
    const std::string name = std::filesystem::path(archive).filename().string();
    if (!result.ok) {
        const std::string text =
            result.archive
                ? FormatString(IDS_IMPORT_FAILED, name.c_str(), ArchiveRefusalText(*result.archive).c_str())
            : result.lineNumber > 0
                ? FormatString(IDS_IMPORT_BAD_LINE, name.c_str(), result.lineNumber, result.message.c_str())
                : FormatString(IDS_IMPORT_FAILED, name.c_str(), result.message.c_str());
        App().messages->MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    App().messages->MessageBox(FormatString(IDS_IMPORT_DONE, name.c_str(), result.draws, target.c_str()),
                               MB_OK | MB_ICONINFORMATION);
    return true;
}

bool ShippedHistoryCommand(const std::string& shippedPath) {
    if (shippedPath.empty()) {
        App().messages->MessageBox(LoadString(IDS_SHIPPED_MISSING), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const std::string target = HistoryTargetPath();
    const HistoryComparison compared = CompareWithShipped(target, shippedPath);
    if (!compared.ok) {
        // The shipped file unreadable is a broken installation; the user's file unreadable
        // must not be replaced unseen either.
        App().messages->MessageBox(FormatString(IDS_SHIPPED_WRITE, target.c_str(), compared.error.c_str()),
                                   MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (compared.lacking > 0 &&
        App().messages->MessageBox(FormatString(IDS_SHIPPED_ASK, target.c_str(), compared.lacking),
                                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return false;
    std::string error;
    {
        CWaitCursor wait;
        error = ReplaceWithShipped(shippedPath, target);
    }
    if (!error.empty()) {
        App().messages->MessageBox(FormatString(IDS_SHIPPED_WRITE, target.c_str(), error.c_str()),
                                   MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

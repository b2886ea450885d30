#include "ui/update/history_source_dlg.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "core/update/download.h"
#include "core/update/import.h"
#include "core/update/shipped_history.h"
#include "ui/framework/dialog.h"
#include "ui/res/messages.h"
#include "ui/res/strings.h"

namespace {

// The archive's history text, or empty when it cannot be read or converted (the import then
// reports why).
std::string ConvertedArchive(const std::string& archivePath) {
    std::ifstream in(archivePath, std::ios::binary);
    if (!in) return {};
    std::ostringstream archive;
    archive << in.rdbuf();
    std::string history;
    return in.bad() || !ConvertOperatorArchive(kLoto1976, archive.str(), history) ? std::string() : history;
}

}  // namespace

bool ImportArchiveCommand() {
    const std::string archive =
        App().files->GetOpenFileName(LoadString(IDS_IMPORT_CAPTION), LoadString(IDS_IMPORT_FILTER));
    if (archive.empty()) return false;
    const std::string target = HistoryTargetPath(*App().profile, kLoto1976);
    const std::string name = std::filesystem::path(archive).filename().string();
    // Like the shipped history: lines of the file that the archive lacks are not lost unasked.
    std::optional<Result<HistoryComparison, FileError>> compared;  // none when the archive does not convert
    {
        CWaitCursor wait;
        const std::string history = ConvertedArchive(archive);
        if (!history.empty()) compared = CompareWithHistoryText(target, history);
    }
    // A file that cannot be read is not replaced unseen either.
    if (compared && !*compared) {
        App().messages->MessageBox(
            FormatString(IDS_SHIPPED_WRITE, target.c_str(), FileFailureCause(compared->error()).c_str()),
            MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (compared && (*compared)->lacking > 0 &&
        App().messages->MessageBox(FormatString(IDS_IMPORT_ASK, target.c_str(),
                                                GroupThousands((*compared)->lacking).c_str(), name.c_str()),
                                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return false;
    const ImportResult result = [&] {
        CWaitCursor wait;
        return ImportOperatorArchive(kLoto1976, archive, target);
    }();
    if (!result) {
        App().messages->MessageBox(ImportFailureText(name, result.error()), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    App().messages->MessageBox(
        FormatString(IDS_IMPORT_DONE, name.c_str(), GroupThousands(*result).c_str(), target.c_str()),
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
        App().messages->MessageBox(
            FormatString(IDS_SHIPPED_ASK, target.c_str(), GroupThousands(compared->lacking).c_str()),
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

#include "ui/update/history_source_dlg.h"

#include <filesystem>

#include "core/update/download.h"
#include "core/update/import.h"
#include "core/update/shipped_history.h"
#include "ui/framework/dialog.h"
#include "ui/res/messages.h"
#include "ui/res/strings.h"

namespace {

// The archive's history text (the CSV, or the one in its zip), or empty when it cannot be read
// or converted (the import then reports why).
std::string ConvertedArchive(const std::string& archivePath) {
    Result<std::string, ArchiveFileError> csv = CsvOfArchiveFile(archivePath);
    std::string history;
    return !csv || !ConvertOperatorArchive(*csv, history).ok ? std::string() : history;
}

}  // namespace

bool ImportArchiveCommand() {
    const std::string archive =
        App().files->GetOpenFileName(LoadString(IDS_IMPORT_CAPTION), LoadString(IDS_IMPORT_FILTER));
    if (archive.empty()) return false;
    const std::string target = HistoryTargetPath();
    const std::string name = std::filesystem::path(archive).filename().string();
    // Like the shipped history: lines of the file that the archive lacks are not lost unasked.
    HistoryComparison compared;
    bool converted = false;
    {
        CWaitCursor wait;
        const std::string history = ConvertedArchive(archive);
        converted = !history.empty();
        if (converted) compared = CompareWithHistoryText(target, history);
    }
    // A file that cannot be read is not replaced unseen either.
    if (converted && !compared.ok) {
        App().messages->MessageBox(FormatString(IDS_SHIPPED_WRITE, target.c_str(), compared.error.c_str()),
                                   MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (converted && compared.lacking > 0 &&
        App().messages->MessageBox(FormatString(IDS_IMPORT_ASK, target.c_str(),
                                                GroupThousands(compared.lacking).c_str(), name.c_str()),
                                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return false;
    ImportResult result;
    {
        CWaitCursor wait;
        result = ImportOperatorArchive(archive, target);
    }
    if (!result.ok) {
        const std::string text =
            result.archive
                ? FormatString(IDS_IMPORT_FAILED, name.c_str(), ArchiveRefusalText(*result.archive).c_str())
            : result.lineNumber > 0
                ? FormatString(IDS_IMPORT_BAD_LINE, name.c_str(), GroupThousands(result.lineNumber).c_str(),
                               result.message.c_str())
                : FormatString(IDS_IMPORT_FAILED, name.c_str(), result.message.c_str());
        App().messages->MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    App().messages->MessageBox(
        FormatString(IDS_IMPORT_DONE, name.c_str(), GroupThousands(result.draws).c_str(), target.c_str()),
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
        App().messages->MessageBox(
            FormatString(IDS_SHIPPED_ASK, target.c_str(), GroupThousands(compared.lacking).c_str()),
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

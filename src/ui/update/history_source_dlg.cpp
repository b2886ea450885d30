/*
 * Replaces the whole history file in three ways: from an archive the user picks, from the shipped
 * history, or by swapping with the version kept at the last replacement. Each command resolves the
 * target path, takes the lock before it looks at the file, and holds the lock object through the
 * question and the write. A refusal by the user returns false just as a failure does, so true
 * means the file was replaced.
 */
#include "ui/update/history_source_dlg.h"

#include <sys/stat.h>

#include <filesystem>

#include "base/replace_file.h"
#include "core/update/download.h"
#include "core/update/import.h"
#include "core/update/shipped_history.h"
#include "ui/framework/dialog.h"
#include "ui/res/messages.h"
#include "ui/res/strings.h"
#include "ui/update/history_lock_dlg.h"

bool ImportArchiveCommand() {
    const std::string archive =
        App().files->GetOpenFileName(LoadString(IDS_IMPORT_CAPTION), LoadString(IDS_IMPORT_FILTER));
    // No file chosen: leaves before the lock is taken, with no message.
    if (archive.empty()) return false;
    const std::string target = HistoryTargetPath(*App().profile, kLoto1976);
    // Messages name the archive without its folders: /data/loto.csv is shown as loto.csv.
    const std::string name = std::filesystem::path(archive).filename().string();
    // The comparison, the question and the replacement under the one lock: no draw typed in
    // meanwhile is lost unasked.
    CHistoryLock lock(target);
    if (Result<void, FileError> locked = LockHistoryForWriting(lock); !locked) {
        SayLockFailure(locked.error());
        return false;
    }
    // Like the shipped history: lines of the file that the archive lacks are not lost unasked.
    // Read and converted once: compared with the file in place, then written.
    const Result<ImportedHistory, ImportError> history = [&] {
        // The wait cursor lives inside the lambda, so it is gone before a question or an error box
        // appears.
        CWaitCursor wait;
        return ReadImportedHistory(kLoto1976, archive);
    }();
    // An archive that could not be read skips the comparison and the question. Its error is passed
    // on through result below, so reading and writing failures share one message.
    if (history) {
        const Result<HistoryComparison, FileError> compared = [&] {
            CWaitCursor wait;
            return CompareWithHistoryText(target, history->text);
        }();
        // A file that cannot be read is not replaced unseen either.
        if (!compared) {
            App().messages->MessageBox(
                FormatString(IDS_SHIPPED_WRITE, target.c_str(), FileErrorText(compared.error()).c_str()),
                MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        // lacking counts the lines that would be lost. With 0 the file is replaced without a
        // question; with 3 the user is asked, and any answer but Yes leaves the file untouched.
        if (compared->lacking > 0 &&
            App().messages->MessageBox(FormatString(IDS_IMPORT_ASK, target.c_str(),
                                                    GroupThousands(compared->lacking).c_str(), name.c_str()),
                                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return false;
    }
    const ImportResult result = [&]() -> ImportResult {
        if (!history) return Fail(history.error());
        CWaitCursor wait;
        LockWait held;  // taken above
        // WriteImportedHistory asks for the lock through this object. It answers success without
        // touching the lock it is handed, because the lock object above already covers the write.
        held.take = [](CHistoryLock&) { return Result<void, FileError>(); };
        return WriteImportedHistory(*history, target, held);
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

bool ShippedHistoryCommand(const std::string& shippedPath, const std::string& given) {
    // An empty path stands for a shipped history that was not found; this is told before any lock
    // is taken.
    if (shippedPath.empty()) {
        App().messages->MessageBox(LoadString(IDS_SHIPPED_MISSING), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // A path passed in by the caller wins; an empty one falls back to the file the profile names.
    const std::string target = given.empty() ? HistoryTargetPath(*App().profile, kLoto1976) : given;
    // The comparison, the question and the replacement under the one lock: no draw typed in
    // meanwhile can be lost unasked.
    CHistoryLock lock(target);
    if (Result<void, FileError> locked = LockHistoryForWriting(lock); !locked) {
        SayLockFailure(locked.error());
        return false;
    }
    const Result<HistoryComparison, FileError> compared = CompareWithShipped(target, shippedPath);
    if (!compared) {
        // The shipped file unreadable is a broken installation; the user's file unreadable
        // must not be replaced unseen either.
        App().messages->MessageBox(
            FormatString(IDS_SHIPPED_WRITE, target.c_str(), FileErrorText(compared.error()).c_str()),
            MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The && shows the question just when lines would be lost. No is the default button, so a
    // hasty Enter keeps the user's file.
    if (compared->lacking > 0 &&
        App().messages->MessageBox(
            FormatString(IDS_SHIPPED_ASK, target.c_str(), GroupThousands(compared->lacking).c_str()),
            MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return false;
    Result<void, FileError> replaced;
    {
        // The inner block ends the wait cursor before a failure message can appear.
        CWaitCursor wait;
        replaced = ReplaceWithShipped(shippedPath, target);
    }
    if (!replaced) {
        App().messages->MessageBox(
            FormatString(IDS_SHIPPED_WRITE, target.c_str(), FileErrorText(replaced.error()).c_str()),
            MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

namespace {

// Counts the records the reader yields until it first returns false. The reader wants the current
// year, and dividing a yyyymmdd key by 10000 leaves it: 20250314 gives 2025.
long CountDraws(const std::string& path) {
    CDrawReader reader(kLoto1976, path, TodayKey() / 10000);
    long draws = 0;
    DrawKey draw;
    while (reader.Next(draw)) ++draws;
    return draws;
}

}  // namespace

bool RestorePreviousCommand() {
    const std::string target = HistoryTargetPath(*App().profile, kLoto1976);
    CHistoryLock lock(target);
    if (Result<void, FileError> locked = LockHistoryForWriting(lock); !locked) {
        SayLockFailure(locked.error());
        return false;
    }
    const Result<std::string, FileError> real = ReplacementTarget(target);
    // The kept version is looked for beside the file that ReplacementTarget names. If that cannot
    // be determined, the path from the profile is used as it stands.
    const std::string file = real ? *real : target;
    struct stat st {};
    // lstat does not follow a symbolic link, so the entry itself is what counts. Any failure, not
    // just a missing file, is told as "nothing to restore".
    if (::lstat(PreviousPath(file).c_str(), &st) != 0) {
        App().messages->MessageBox(FormatString(IDS_RESTORE_NONE, target.c_str()),
                                   MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // Shows the draw count of the current file, then that of the kept one, so the user can see
    // before agreeing whether draws would disappear. Both are read under the lock, so another
    // program that respects it cannot change them before the swap.
    const std::string question =
        FormatString(IDS_RESTORE_ASK, target.c_str(), GroupThousands(CountDraws(file)).c_str(),
                     GroupThousands(CountDraws(PreviousPath(file))).c_str());
    if (App().messages->MessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return false;
    // The swap is given the profile's path, not the resolved one used for the counts. As the two
    // versions change places, running the command again brings the present file back.
    if (Result<void, FileError> swapped = SwapWithPrevious(target); !swapped) {
        App().messages->MessageBox(
            FormatString(IDS_RESTORE_FAILED, target.c_str(), FileErrorText(swapped.error()).c_str()),
            MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

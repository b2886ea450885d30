// Command "restore-previous": the history file back to the version that its last replacement
// kept as "<name>.bak"; the file in place becomes that previous version in turn.
#include <ostream>

#include "base/replace_file.h"
#include "base/services.h"
#include "cli/cli.h"
#include "core/update/download.h"

namespace {

// Dividing the day key by 10000 drops month and day, leaving the year as the reader's limit:
// 20240315 gives 2024. Draws are counted until Next first returns false.
long CountDraws(const Game& game, const std::string& path) {
    CDrawReader reader(game, path, TodayKey() / 10000);
    long draws = 0;
    DrawKey draw;
    while (reader.Next(draw)) ++draws;
    return draws;
}

int RunRestore(CliContext& context, const CliArgs&) {
    const std::string target = AbsolutePath(context.HistoryName());
    // Taken before the swap and kept in scope until the function returns, so the exchange and the
    // count that follows both come under the same lock.
    CHistoryLock lock(target);
    if (Result<void, FileError> locked =
            lock.Lock(HistoryLockWaitSeconds(*App().profile), context.LockWaitFor(target).waiting);
        !locked)
        return context.Fail(PrintableText(DescribeFileError(locked.error())) + "; nothing changed");
    if (Result<void, FileError> swapped = SwapWithPrevious(target); !swapped)
        return context.Fail(PrintableText(DescribeFileError(swapped.error())) + "; nothing changed");
    // The count and the name of the kept file use the resolved path. The swap is already done
    // here, so a failure to resolve only falls back to target and doesn't turn the command into a
    // failure.
    const Result<std::string, FileError> real = ReplacementTarget(target);
    const std::string now = real ? *real : target;
    *context.out << CountDraws(*context.game, now) << " draws in " << PrintableText(target)
                 << ", back to its previous version; "
                 << "the one replaced is kept as " << PrintableText(PreviousPath(now)) << '\n';
    return kCliOk;
}

}  // namespace

extern const CliCommand kRestoreCommand{
    "restore-previous",
    "restore-previous",
    "puts back the history file that the last download, import or shipped history replaced "
    "(<name>.bak); the replaced one becomes <name>.bak in turn",
    {},
    RunRestore};

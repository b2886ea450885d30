// Command "update": the history brought up to date from the operator's archive on its web site.
#include <algorithm>
#include <ostream>

#include "base/dates.h"
#include "base/services.h"
#include "cli/cli.h"
#include "core/update/download.h"
#include "core/update/web_update.h"

namespace {

int RunUpdate(CliContext& context) {
    std::vector<std::string> args = context.args;
    const auto rewrite = std::find(args.begin(), args.end(), "--allow-rewrite");
    const bool allowRewrite = rewrite != args.end();
    if (allowRewrite) args.erase(rewrite);
    if (!args.empty()) return context.Usage("unexpected argument " + args.front());
    const WebSettings settings = ReadWebSettings(*App().profile);
    const std::string target = HistoryTargetPath();
    const ArchiveGame game = Loto1976Archive(LocalYear(App().clock->Now()));
    Result<UpdateSummary, UpdateError> result =
        UpdateFromWeb(game, settings, target, allowRewrite, nullptr, context.LockWaitFor(target));
    if (!result) return context.Fail(PrintableText(UpdateErrorText(result.error())));
    const UpdateSummary& done = *result;
    if (done.UpToDate()) {
        *context.out << "already up to date: " << done.total << " draws, the newest on " << done.newestDate
                     << '\n';
        return kCliOk;
    }
    if (done.differing)
        *context.out << done.differing << " known draws rewritten as the archive gives them, the first on "
                     << done.firstDate << "; ";
    *context.out << done.added << (done.added == 1 ? " draw" : " draws") << " added, the newest on "
                 << done.newestDate << "; " << done.total << " draws in " << target;
    if (!done.backup.empty()) *context.out << " (the previous file kept as " << done.backup << ")";
    *context.out << '\n';
    return kCliOk;
}

}  // namespace

extern const CliCommand kUpdateCommand{
    "update", "update [--allow-rewrite]",
    "adds to the history file the new draws of the operator's archive at LotoArchiveUrl of section [WEB] "
    "(HTTPS); a past told otherwise by the archive is taken only with --allow-rewrite; the previous "
    "file is kept as NAME.bak",
    RunUpdate};

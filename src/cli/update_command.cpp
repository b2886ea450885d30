// Command "update": the history brought up to date from the operator's archive on its web site.
#include <ostream>

#include "base/dates.h"
#include "base/game2008.h"
#include "base/services.h"
#include "cli/arguments.h"
#include "cli/cli.h"
#include "core/update/archive_import.h"
#include "core/update/download.h"
#include "core/update/web_update.h"

namespace {

// The cause in the companion's words: the import's own for an archive that does not import.
std::string UpdateFailure(const UpdateError& e) {
    // Tested before the plain BadRow case, which would otherwise also take the errors that carry
    // an archive row and lose that row's own explanation.
    if (e.kind == UpdateError::Kind::BadRow && e.archiveRow)
        return "the archive of \"" + e.url + "\": " + ArchiveErrorText(*e.archiveRow, LotoGame::Game2008);
    if (e.kind == UpdateError::Kind::BadRow)
        return "the archive of \"" + e.url + "\"" +
               (e.import.line > 0 ? ", line " + std::to_string(e.import.line) : std::string()) + ": " +
               ImportFailureReason(e.import);
    return UpdateErrorText(e);
}

// Settles the settings, the target file and the archive of the game, hands them to UpdateFromWeb,
// then turns the summary into one sentence. Every refusal leaves through context.Fail.
int RunUpdate(CliContext& context, const CliArgs& args) {
    // The operator publishes the archive of the game since 2008 only: the 6/49 game's draws
    // ended in 2008 and are all in its history already.
    if (context.game != &kLoto2008)
        return context.Fail(
            "the 6/49 game ended in 2008 and its history is complete; the operator's archive on its web "
            "site is the game since 2008's: tirelune-cli --game 2008 update");
    const WebSettings settings = ReadWebSettings(*App().profile);
    // Without a path on the command line the game's default name is used. The absolute form serves
    // for the update, for the lock wait and in the final message, so all three speak of the same
    // file.
    const std::string target = AbsolutePath(
        context.historyPath.empty() ? std::string(kLoto2008.defaultHistoryName) : context.historyPath);
    // The year comes from the application's clock service, not from the system directly, so a
    // replaced clock also decides which archive is described.
    const ArchiveGame game = Loto2008Archive(LocalYear(App().clock->Now()));
    Result<UpdateSummary, UpdateError> result = UpdateFromWeb(
        game, settings, target, args.Has("--allow-rewrite"), nullptr, context.LockWaitFor(target));
    // The message can quote addresses, file names and lines of the archive, so the whole text goes
    // through PrintableText before it is shown.
    if (!result) return context.Fail(PrintableText(UpdateFailure(result.error())));
    const UpdateSummary& done = *result;
    if (done.UpToDate()) {
        *context.out << "already up to date: " << done.total << " draws, the newest on " << done.newestDate
                     << '\n';
        return kCliOk;
    }
    // This part ends in "; " because the count of added draws always follows, even when it is 0:
    // two rewritten and one new draw read "2 known draws rewritten ...; 1 draw added ...".
    if (done.differing)
        *context.out << done.differing << " known draws rewritten as the archive gives them, the first on "
                     << done.firstDate << "; ";
    *context.out << done.added << (done.added == 1 ? " draw" : " draws") << " added, the newest on "
                 << done.newestDate << "; " << done.total << " draws in " << PrintableText(target);
    // An empty backup name means there is no previous file to mention, and the parenthesis is left
    // out.
    if (!done.backup.empty())
        *context.out << " (the previous file kept as " << PrintableText(done.backup) << ")";
    *context.out << '\n';
    return kCliOk;
}

// The option takes no value; RunUpdate asks only whether it is present, by this same spelling, so
// the two strings must change together.
const CliOption kUpdateOptions[] = {{"--allow-rewrite", CliOption::Value::None}};

}  // namespace

extern const CliCommand kUpdateCommand{
    "update",
    "update [--allow-rewrite]",
    "with --game 2008 only: adds to the history file the new draws of the operator's archive at "
    "LotoArchiveUrl of section [WEB] "
    "(HTTPS); a past told otherwise by the archive is taken only with --allow-rewrite; the previous "
    "file is kept as NAME.bak",
    {.options = kUpdateOptions},
    RunUpdate};

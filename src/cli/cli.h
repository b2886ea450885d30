// The command-line companion: global options, the table of commands and what the commands
// share. Each command has a file of its own; the companion's messages are its own, in plain
// English on standard error (the window's texts stay in the window).
#pragma once

#include <array>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/game.h"
#include "base/history_lock.h"
#include "base/number_set.h"
#include "base/profile.h"
#include "base/text.h"
#include "cli/arguments.h"
#include "core/history/history.h"
#include "core/history/history2008.h"
#include "core/stats/statistics.h"
#include "core/update/download.h"

enum CliExit { kCliOk = 0, kCliFailure = 1, kCliUsage = 2 };

struct CliContext {
    const Game* game = &kLoto1976;
    bool gameGiven = false;   // --game was given
    std::string historyPath;  // --history, empty for the program's own resolution
    std::string profilePath;  // --profile, or the program's own INI file
    bool ignoreLastTwo = false;
    std::vector<std::string> args;  // the command's own arguments, as given
    std::ostream* out;
    std::ostream* err;
    std::string command;

    // The history file: --history, else as the program resolves it from the profile.
    std::string HistoryName() const;
    // Loads the history file into history (of the context's game); says why it could not and
    // gives false. Lines left out are told, and the load goes on.
    bool Load(CHistory& history);
    // The same for the game since 2008: --history, else "loto2008" in the current directory.
    bool Load2008(History2008& history);
    // Prints a usage error for the current command and returns kCliUsage.
    int Usage(const std::string& message) const;
    // Prints "tirelune-cli COMMAND: message" and returns kCliFailure.
    int Fail(const std::string& message) const;
    // How a write of the history file at path waits for another writer: as the profile says,
    // telling so on standard error.
    LockWait LockWaitFor(const std::string& path) const;
};

// The profile as the companion sees it: the user's INI file read as it is, and no write ever
// reaching the file.
class CCliProfile : public IProfile {
public:
    explicit CCliProfile(const std::string& path) : file_(path) {}
    std::string GetProfileString(const std::string& section, const std::string& key,
                                 const std::string& fallback = {}) override {
        return file_.GetProfileString(section, key, fallback);
    }
    int GetProfileInt(const std::string& section, const std::string& key, int fallback) override {
        return file_.GetProfileInt(section, key, fallback);
    }
    bool WriteProfileString(const std::string&, const std::string&, const std::string&) override {
        return true;
    }
    // For commands whose job is to change the profile.
    CIniProfile& File() { return file_; }

private:
    CIniProfile file_;
};

struct CliCommand {
    const char* name;
    const char* synopsis;  // shown by --help, e.g. "stats [--last-draws N]"
    const char* summary;
    CliSyntax syntax;  // what it accepts, read before it runs
    int (*run)(CliContext&, const CliArgs&);
};

// The commands of the game since 2008 (game2008_commands.cpp), by name; nullptr when it has none.
const CliCommand* FindCommand2008(const std::string& name);
void PrintCommands2008(std::ostream& out);

class Period2008;
// The period's draws of the loaded history of the game since 2008; false once the failure is told.
bool LoadPeriod2008(CliContext& context, const CliArgs& args, History2008& history, Period2008& draws);
// Its --grid (5 to 9 numbers of 1..49) and, when chanceToo, --chance (1 to 10 chance numbers of
// 1..10); std::invalid_argument with the reason when they are refused.
void TakeGrid2008(const CliArgs& args, bool chanceToo, NumberSet& grid, NumberSet& chances);
// Command "gains" of the game since 2008 (gains_command.cpp).
int RunGains2008(CliContext& context, const CliArgs& args);

// The companion's words for a history file that could not be loaded.
std::string LoadFailureReason(const LoadError& error);

struct ArchiveError;
enum class LotoGame;
// The companion's words for a failed import; wanted is the game the archives were read for.
std::string ArchiveErrorText(const ArchiveError& error, LotoGame wanted);

// The commands, one file each.
extern const CliCommand kCheckCommand;     // check_command.cpp
extern const CliCommand kDownloadCommand;  // download_command.cpp
extern const CliCommand kDrawsCommand;     // draws_command.cpp
extern const CliCommand kFairnessCommand;  // analysis_command.cpp
extern const CliCommand kImportCommand;    // import_command.cpp
extern const CliCommand kNumbersCommand;   // analysis_command.cpp
extern const CliCommand kOddsCommand;      // analysis_command.cpp
extern const CliCommand kPairsCommand;     // analysis_command.cpp
extern const CliCommand kPickCommand;      // pick_command.cpp
extern const CliCommand kRestoreCommand;   // restore_command.cpp
extern const CliCommand kStatsCommand;     // stats_command.cpp
extern const CliCommand kSummaryCommand;   // summary_command.cpp
extern const CliCommand kUpdateCommand;    // update_command.cpp

struct ImportError;
// The companion's words for a failed import, without its line (import_command.cpp).
std::string ImportFailureReason(const ImportError& error);

struct NumberFigure;
struct PairFigure;
// The analysis's tables, as both games' commands print them (analysis_command.cpp): a row of
// figures a number, without the header; the pairs with their header.
void PrintNumberFigures(std::ostream& out, std::span<const NumberFigure> figures);
void PrintPairs(std::ostream& out, const std::vector<PairFigure>& pairs, double expected);

struct ArchiveFileError;
struct FetchError;
struct UpdateError;
// The companion's words (update_words.cpp): a refused archive file or zip, for a line that
// names the file before it; a failed fetch, naming the address; a failed update.
std::string ArchiveFileErrorText(const ArchiveFileError& error);
std::string FetchErrorText(const FetchError& error);
std::string UpdateErrorText(const UpdateError& error);

// text as it may be printed: control characters (C0, DEL, C1, raw or in UTF-8) written as
// \xHH and a backslash as \\, so that nothing read from a file can drive the terminal.
// Other bytes, UTF-8 and Latin-1 letters included, are kept.
std::string PrintableText(std::string_view text);

// A draw as "05/07/2000 3 8 17 22 30 41 + 9".
std::string CliDrawText(const DrawKey& draw);
// Why a text is no FtpHost, in the companion's words.
std::string HostProblemReason(HostProblem problem);

// The value of "--grid a,b,c,...": distinct numbers of the game, as many as a grid holds (6 to
// 10 of 1..49), into grid, or false with the reason why not.
bool ParseGridOption(const Game& game, const std::string& text, NumberSet& grid, std::string& problem);

// The command-line companion: global options, the table of commands and what the commands
// share. Each command has a file of its own; the companion's messages are its own, in plain
// English on standard error (the window's texts stay in the window).
#pragma once

#include <array>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "base/game.h"
#include "base/history_lock.h"
#include "base/number_set.h"
#include "base/profile.h"
#include "base/text.h"
#include "core/history/history.h"
#include "core/stats/statistics.h"
#include "core/update/download.h"

enum CliExit { kCliOk = 0, kCliFailure = 1, kCliUsage = 2 };

struct CliContext {
    std::string historyPath;  // --history, empty for the program's own resolution
    std::string profilePath;  // --profile, or the program's own INI file
    bool ignoreLastTwo = false;
    std::vector<std::string> args;  // the command's own arguments
    std::ostream* out;
    std::ostream* err;
    std::string command;

    // Loads the history as the program would; says why it could not and gives false. Lines
    // left out are told, and the load goes on.
    bool Load(CHistory& history);
    // Prints a usage error for the current command and returns kCliUsage.
    int Usage(const std::string& message) const;
    // Prints "tirelune-cli COMMAND: message" and returns kCliFailure.
    int Fail(const std::string& message) const;
    // How a write of the history file at path waits for another writer: as the profile says,
    // telling so on standard error.
    LockWait LockWaitFor(const std::string& path) const;
};

// The profile as the companion sees it: the user's INI file read as it is, --history in
// place of GENERAL/SOURCE, and no write ever reaching the file.
class CCliProfile : public IProfile {
public:
    CCliProfile(const std::string& path, std::string source) : file_(path), source_(std::move(source)) {}
    std::string GetProfileString(const std::string& section, const std::string& key,
                                 const std::string& fallback = {}) override;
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
    std::string source_;
};

struct CliCommand {
    const char* name;
    const char* synopsis;  // shown by --help, e.g. "stats [--last-draws N]"
    const char* summary;
    int (*run)(CliContext&);
};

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

// text as it may be printed: control characters (C0, DEL, C1, raw or in UTF-8) written as
// \xHH and a backslash as \\, so that nothing read from a file can drive the terminal.
// Other bytes, UTF-8 and Latin-1 letters included, are kept.
std::string PrintableText(std::string_view text);

// A draw as "05/07/2000 3 8 17 22 30 41 + 9".
std::string CliDrawText(const DrawKey& draw);
// Why a text is no FtpHost, in the companion's words.
std::string HostProblemReason(HostProblem problem);

// Takes "--name VALUE" out of args; false when absent, throws std::invalid_argument when the
// value is missing.
bool TakeOption(std::vector<std::string>& args, const std::string& name, std::string& value);
// Takes the period options "--last-draws N", "--last-years N" or "--year Y" out of args:
// the whole history when none is given. Throws std::invalid_argument for two periods or a
// value that is not a whole number.
Period TakePeriodOption(std::vector<std::string>& args);
// What a refused period's option must be, as "--last-draws must be from 1 to 5".
std::string PeriodRefusal(PeriodMode mode, const OutOfRange& bounds);
// The value of "--grid a,b,c,...": 6 to 10 distinct numbers of 1..49 into grid, or false with
// the reason why not.
bool ParseGridOption(const std::string& text, NumberSet& grid, std::string& problem);

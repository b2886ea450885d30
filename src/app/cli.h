// The command-line companion: global options, the command table and the helpers that
// commands share. Each command lives beside its subsystem in a *_cli.cpp file.
#pragma once

#include <array>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "framework/profile.h"
#include "history/history.h"

enum CliExit { kCliOk = 0, kCliFailure = 1, kCliUsage = 2 };

struct CliContext {
    std::string historyPath;  // --history, empty for the program's own resolution
    std::string profilePath;  // --profile, or the program's own INI file
    bool ignoreLastTwo = false;
    std::vector<std::string> args;  // the command's own arguments
    std::ostream* out;
    std::ostream* err;

    // Loads the history as the program would; prints the failure and gives false.
    bool Load(CHistory& history);
    // Prints a usage error for the current command and returns kCliUsage.
    int Usage(const std::string& message) const;
    std::string command;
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
    std::string name;
    std::string synopsis;  // shown by --help, e.g. "stats [--last-draws N]"
    std::string summary;
    std::function<int(CliContext&)> run;
};

// Commands register themselves at start-up from their own source files.
struct CliRegistrar {
    explicit CliRegistrar(CliCommand command);
};

// text as it may be printed: control characters (C0, DEL, C1, raw or in UTF-8) written as
// \xHH and a backslash as \\, so that nothing read from a file can drive the terminal.
// Other bytes, UTF-8 and Latin-1 letters included, are kept.
std::string PrintableText(std::string_view text);

// Small parsing helpers for command arguments.
bool ParseInt(const std::string& text, long& value);
// Takes "--name VALUE" out of args; false when absent, throws std::invalid_argument when the
// value is missing.
bool TakeOption(std::vector<std::string>& args, const std::string& name, std::string& value);
// Takes the period options "--last-draws N", "--last-years N" or "--year Y" out of args: mode
// 0 (the whole history) when none is given, 1, 2 or 3 otherwise. Throws std::invalid_argument
// for two periods or a value that is not a whole number.
void TakePeriodOption(std::vector<std::string>& args, int& mode, int& value);
// The value of "--grid a,b,c,...": 6 to 10 distinct numbers of 1..49 ticked in ticks (element
// k-1 for number k), or false with the reason why not.
bool ParseGridOption(const std::string& text, std::array<int, 49>& ticks, std::string& problem);

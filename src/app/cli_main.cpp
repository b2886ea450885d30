/*
 * Runs one statistics command from the command line. Command objects fill a shared table during
 * static initialisation; main then reads the global options, finds the command in the table and
 * passes it the remaining arguments. Before the command runs, the profile and message services are
 * replaced, so that code shared with the program reads the chosen settings and reports on the
 * error stream. Exceptions end here as exit codes.
 */
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iostream>
#include <map>
#include <stdexcept>

#include "app/cli.h"
#include "framework/services.h"
#include "res/strings.h"

namespace {

// A local static is built on first use. Registrars in other source files may run before this
// file's globals are initialised, so a plain global map could be used too early.
std::map<std::string, CliCommand>& Commands() {
    static std::map<std::string, CliCommand> commands;
    return commands;
}

// Prints message boxes as lines of text, since nobody is there to answer them.
class StreamMessages : public IMessageService {
public:
    explicit StreamMessages(std::ostream& err) : err_(err) {}
    int MessageBox(const std::string& text, unsigned type) override {
        err_ << text << '\n';
        // The low four bits hold the button set, so icon flags above them don't matter. A yes/no
        // question is answered No, anything else OK.
        return (type & 0xF) == MB_YESNO ? IDNO : IDOK;
    }

private:
    std::ostream& err_;
};

void PrintHelp(std::ostream& out) {
    out << "Usage: tirelune-cli [--history FILE] [--profile FILE] [--ignore-last-two] COMMAND "
           "[ARGS]\n\n"
           "Statistics of the French 6/49 Loto from the draw history file, as semicolon-\n"
           "separated text with a header line.\n\n"
           "Options:\n"
           "  --history FILE     history file (default: the program's GENERAL/SOURCE, else\n"
           "                     \"loto\" in the current directory)\n"
           "  --profile FILE     settings file (default: "
        << CIniProfile::DefaultPath()
        << ")\n"
           "  --ignore-last-two  leave out the last two draws of the file\n"
           "  --help             this text\n\nCommands:\n";
    for (const auto& [name, command] : Commands())
        out << "  " << command.synopsis << "\n      " << command.summary << "\n";
}

}  // namespace

CliRegistrar::CliRegistrar(CliCommand command) {
    // Copied first, because the command is moved from in the same call. emplace keeps an existing
    // entry, so a second command of the same name is ignored.
    std::string name = command.name;
    Commands().emplace(name, std::move(command));
}

std::string CCliProfile::GetProfileString(const std::string& section, const std::string& key,
                                          const std::string& fallback) {
    // Only this one setting is overridden, and only when --history gave a name; otherwise the INI
    // file decides.
    if (!source_.empty() && section == "GENERAL" && key == "SOURCE") return source_;
    return file_.GetProfileString(section, key, fallback);
}

bool CliContext::Load(CHistory& history) {
    if (ignoreLastTwo) history.ignoreLastTwo = 1;
    if (!history.LoadHistory(ignoreLastTwo)) return false;
    // Skipped lines give a warning but the load still succeeds, so the command goes on with the
    // valid draws.
    if (history.skippedLines > 0)
        *err << FormatString(IDS_SKIPPED_LINES, history.skippedLines,
                             CHistory::HistoryFileName().c_str(), history.firstSkippedLine)
             << '\n';
    return true;
}

int CliContext::Usage(const std::string& message) const {
    *err << "tirelune-cli " << command << ": " << message << "\n";
    auto it = Commands().find(command);
    if (it != Commands().end()) *err << "Usage: tirelune-cli " << it->second.synopsis << "\n";
    *err << "Try 'tirelune-cli --help'.\n";
    return kCliUsage;
}

bool ParseInt(const std::string& text, long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would make a good number
    // fail.
    errno = 0;
    value = std::strtol(text.c_str(), &end, 10);
    // The whole text must be used: "12" passes, "12x" does not. Leading spaces and a sign are
    // accepted, as strtol accepts them.
    return errno == 0 && end && *end == '\0';
}

bool TakeOption(std::vector<std::string>& args, const std::string& name, std::string& value) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != name) continue;
        if (i + 1 >= args.size()) throw std::invalid_argument(name + " needs a value");
        // The next argument is taken whatever it looks like, even if it starts with dashes. Only
        // the first occurrence is removed; a repeated option stays in args for the caller to
        // refuse.
        value = args[i + 1];
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        return true;
    }
    return false;
}

void TakePeriodOption(std::vector<std::string>& args, int& mode, int& value) {
    mode = 0;
    value = 0;
    std::string text;
    const char* const names[] = {"--last-draws", "--last-years", "--year"};
    for (int i = 0; i < 3; ++i) {
        if (!TakeOption(args, names[i], text)) continue;
        if (mode != 0) throw std::invalid_argument("give one period only");
        long n = 0;
        // The range is tested while the number is still a long, before it is narrowed to int.
        // "--last-years 10" ends as mode 2, value 10.
        if (!ParseInt(text, n) || n < INT_MIN || n > INT_MAX)
            throw std::invalid_argument(std::string(names[i]) + " needs a whole number");
        mode = i + 1;
        value = static_cast<int>(n);
    }
}

int main(int argc, char** argv) {
    CliContext context;
    context.out = &std::cout;
    context.err = &std::cerr;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::size_t i = 0;
    // Global options must come before the command: the loop stops at the first word without a
    // leading dash, and everything after it belongs to the command.
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            PrintHelp(std::cout);
            return kCliOk;
        } else if (a == "--history" || a == "--profile") {
            if (i + 1 >= args.size()) {
                std::cerr << "tirelune-cli: " << a << " needs a value\n";
                return kCliUsage;
            }
            (a == "--history" ? context.historyPath : context.profilePath) = args[++i];
        } else if (a == "--ignore-last-two") {
            context.ignoreLastTwo = true;
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "tirelune-cli: unknown option " << a << "\nTry 'tirelune-cli --help'.\n";
            return kCliUsage;
        } else {
            break;
        }
    }
    // Without a command the help goes to the error stream with a usage code, while --help prints
    // it as normal output and succeeds.
    if (i >= args.size()) {
        PrintHelp(std::cerr);
        return kCliUsage;
    }
    context.command = args[i];
    auto it = Commands().find(context.command);
    if (it == Commands().end()) {
        std::cerr << "tirelune-cli: unknown command " << context.command
                  << "\nTry 'tirelune-cli --help'.\n";
        return kCliUsage;
    }
    context.args.assign(args.begin() + static_cast<long>(i) + 1, args.end());
    if (context.profilePath.empty()) context.profilePath = CIniProfile::DefaultPath();

    CCliProfile profile(context.profilePath, context.historyPath);
    StreamMessages messages(std::cerr);
    // Starts from the services already in place and replaces two. The profile and messages are
    // declared before the scope, so they outlive it.
    AppServices services = App();
    services.profile = &profile;
    services.messages = &messages;
    ScopedServices scope(services);
    try {
        return it->second.run(context);
    } catch (const std::invalid_argument& e) {
        // This handler must precede the one for std::exception, its base class, or bad arguments
        // would return 1 without the usage text instead of 2.
        return context.Usage(e.what());
    } catch (const std::exception& e) {
        std::cerr << "tirelune-cli " << context.command << ": " << e.what() << "\n";
        return kCliFailure;
    }
}

/*
 * Runs one command of the companion: reads the global options up to the first word that is not
 * one, finds the command in the table of the chosen game, parses the remaining words against its
 * syntax and calls its run function. What the command prints goes through a stream over a buffer
 * written with write(2), and its status is returned once that buffer has been flushed without
 * error. Commands reach the history, the messages and the lock wait through CliContext, which
 * takes settings from App().profile, so the read-only profile has to be installed before a command
 * runs. PrintableText escapes what could drive the terminal in the file names these messages
 * quote.
 */
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <ostream>
#include <stdexcept>
#include <streambuf>

#include "base/game2008.h"
#include "base/services.h"
#include "cli/cli.h"

namespace {

// In the order --help lists them.
const CliCommand* const kCommands[] = {&kCheckCommand,  &kDownloadCommand, &kDrawsCommand, &kFairnessCommand,
                                       &kImportCommand, &kNumbersCommand,  &kOddsCommand,  &kPairsCommand,
                                       &kPickCommand,   &kRestoreCommand,  &kStatsCommand, &kSummaryCommand};

// Compares whole names, without abbreviations; nullptr lets main print its own message for an
// unknown command.
const CliCommand* FindCommand(const std::string& name) {
    for (const CliCommand* command : kCommands)
        if (name == command->name) return command;
    return nullptr;
}

// The words for a history of the other game, or of none.
std::string OtherGameReason(const LoadError& error) {
    const std::string file = "the history file \"" + PrintableText(error.file) + "\"";
    if (error.kind == LoadFailure::NotHistory)
        return file + " is not a history: its first line is not \"" + std::string(kLoto2008.historyHeader) +
               "\"";
    return file + " is a history of the other game; give --game 1976 or --game 2008 to match it";
}

}  // namespace

// The companion's words for a load that failed.
std::string LoadFailureReason(const LoadError& error) {
    const std::string file = "the history file \"" + PrintableText(error.file) + "\"";
    // The kinds with a fixed cause return their words here; the two that break share the last
    // line, which adds the system's cause.
    switch (error.kind) {
        case LoadFailure::Directory:
            return "cannot read " + file + ": it is a directory";
        case LoadFailure::NotRegular:
            return "cannot read " + file + ": it is not a regular file";
        case LoadFailure::OutOfMemory:
            return "not enough memory to load " + file;
        case LoadFailure::OtherGame:
        case LoadFailure::NotHistory:
            return OtherGameReason(error);
        case LoadFailure::CannotOpen:
        case LoadFailure::ReadFailed:
            break;
    }
    // An osError of 0 means no cause is known, and the sentence then ends at the file name.
    return "cannot read " + file + (error.osError ? std::string(": ") + std::strerror(error.osError) : "");
}

namespace {

// The stream is a parameter because help that was asked for goes to standard output, while a
// missing command prints the same text on standard error.
void PrintHelp(std::ostream& out) {
    out << "Usage: tirelune-cli [--game 1976|2008] [--history FILE] [--profile FILE] [--ignore-last-two]\n"
           "                    COMMAND [ARGS]\n\n"
           "Statistics of the French Loto from the draw history file, as semicolon-separated\n"
           "text with a header line: the 6/49 game (1976-2008) or the game since 2008.\n\n"
           "Options:\n"
           "  --game 1976|2008   the game: 1976, the 6/49 game (the default), or 2008\n"
           "  --history FILE     history file (default: the program's GENERAL/SOURCE, else\n"
           "                     \"loto\" in the current directory; \"loto2008\" for 2008)\n"
           "  --profile FILE     settings file (default: "
        << CIniProfile::DefaultPath()
        << ")\n"
           "  --ignore-last-two  leave out the last two draws of the file\n"
           "  --help             this text\n"
           "  --version          the version of the program\n\nCommands:\n";
    for (const CliCommand* command : kCommands)
        out << "  " << command->synopsis << "\n      " << command->summary << "\n";
    out << "\nCommands with --game 2008:\n";
    PrintCommands2008(out);
}

}  // namespace

// An empty path stands for "no --history", so --history "" also falls back to the name found
// through the profile.
std::string CliContext::HistoryName() const {
    return historyPath.empty() ? HistoryFileName(*App().profile, *game) : historyPath;
}

// Takes the path and ignoreLastTwo from the context alone, without consulting the profile as Load
// does.
bool CliContext::Load2008(History2008& history) {
    const std::string path = historyPath.empty() ? std::string(kLoto2008.defaultHistoryName) : historyPath;
    auto loaded = LoadHistory2008(path, ignoreLastTwo);
    if (!loaded) {
        Fail(LoadFailureReason(loaded.error()));
        return false;
    }
    // Assigned only after a successful load, so a failure leaves the caller's history as it was.
    history = std::move(*loaded);
    if (history.skippedLines > 0) {
        const bool one = history.skippedLines == 1;
        *err << "tirelune-cli " << command << ": " << history.skippedLines << (one ? " line" : " lines")
             << " of the history file \"" << PrintableText(path) << "\" "
             << (one ? "is not a valid draw and was" : "are not valid draws and were")
             << " left out (the first is line " << history.firstSkippedLine << ")\n";
    }
    return true;
}

bool CliContext::Load(CHistory& history) {
    history.LeaveRecordsToTheSystem();  // the companion ends after its command
    // The option can only turn the omission on: without it, IGNORE of section [GAME] decides, with
    // 0 as the fallback.
    history.ignoreLastTwo = ignoreLastTwo ? 1 : App().profile->GetProfileInt("GAME", "IGNORE", 0);
    // Resolved once, so that the file loaded and the file named in the warning are the same.
    const std::string name = HistoryName();
    if (const LoadResult loaded = history.LoadHistory(name); !loaded) {
        Fail(LoadFailureReason(loaded.error()));
        return false;
    }
    // A warning and not a failure. It goes to err, which keeps the table on standard output
    // readable by a script.
    if (history.skippedLines > 0) {
        const bool one = history.skippedLines == 1;
        *err << "tirelune-cli " << command << ": " << history.skippedLines << (one ? " line" : " lines")
             << " of the history file \"" << PrintableText(name) << "\" "
             << (one ? "is not a valid draw and was" : "are not valid draws and were")
             << " left out (the first is line " << history.firstSkippedLine << ")\n";
    }
    return true;
}

int CliContext::Usage(const std::string& message) const {
    *err << "tirelune-cli " << command << ": " << message << "\n";
    // Looked up in the table of the chosen game, so the synopsis shown is that game's; nothing is
    // printed here for a command the table lacks.
    if (const CliCommand* known = game == &kLoto2008 ? FindCommand2008(command) : FindCommand(command))
        *err << "Usage: tirelune-cli " << known->synopsis << "\n";
    *err << "Try 'tirelune-cli --help'.\n";
    return kCliUsage;
}

int CliContext::Fail(const std::string& message) const {
    *err << "tirelune-cli " << command << ": " << message << "\n";
    return kCliFailure;
}

// Only prepares the wait: the message is printed if and when the waiting callback is called.
LockWait CliContext::LockWaitFor(const std::string& path) const {
    LockWait wait;
    wait.seconds = HistoryLockWaitSeconds(*App().profile);
    // Built now and captured by value, since the callback runs after this function has returned
    // and its locals are gone.
    const std::string line = "tirelune-cli " + command + ": another program is writing \"" +
                             PrintableText(path) + "\"; waiting for it (at most " +
                             std::to_string(static_cast<long>(wait.seconds)) + " s)\n";
    // Copying the pointer keeps the callback independent of this context object; the stream itself
    // must still outlive the wait.
    std::ostream* stream = err;
    // Flushed at once, so that the user sees why the program stands still while it waits.
    wait.waiting = [stream, line] { *stream << line << std::flush; };
    return wait;
}

std::string CliDrawText(const DrawKey& draw) {
    char date[16];
    // The date is one integer, year first: 20000705 gives 20000705 % 100 = 5, 200007 % 100 = 7 and
    // 20000705 / 10000 = 2000, hence "05/07/2000".
    std::snprintf(date, sizeof date, "%02d/%02d/%04d", draw.date % 100, draw.date / 100 % 100,
                  draw.date / 10000);
    std::string text = date;
    // The last number is set apart by " + ", the others by a space: 3 8 17 22 30 41 9 reads "3 8
    // 17 22 30 41 + 9".
    for (std::size_t k = 0; k < draw.numbers.size(); ++k)
        text += (k + 1 == draw.numbers.size() ? " + " : " ") + std::to_string(draw.numbers[k]);
    // A zero in the first place means there is no second draw; later zeros are unused places and
    // are skipped.
    if (draw.second[0] != 0) {
        text += ", second draw";
        for (std::int8_t n : draw.second)
            if (n != 0) text += " " + std::to_string(n);
    }
    return text;
}

std::string HostProblemReason(HostProblem problem) {
    switch (problem) {
        case HostProblem::None:
            return {};
        case HostProblem::Empty:
            return "it is empty";
        case HostProblem::BadCharacter:
            return "it holds a character no host name holds";
        case HostProblem::BadName:
            return "a part of the name is empty, too long, or starts or ends with a hyphen";
        case HostProblem::NotAnAddress:
            // A bare number can be taken for a whole 32-bit address: 2130 = 8 * 256 + 82, so its
            // four bytes are 0.0.8.82.
            return "digits that are no dotted IPv4 address a.b.c.d of 0 to 255 (\"2130\" would be 0.0.8.82)";
        case HostProblem::BadIPv6:
            return "what is between the brackets is no IPv6 address";
        case HostProblem::BadPort:
            return "the port is not a number from 1 to 65535";
    }
    // Reached by a value that none of the cases names.
    return {};
}

namespace {

// Length of the well-formed UTF-8 sequence of two bytes or more at text[i], or 0.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    // Through unsigned char, since a plain char may be signed and bytes from 0x80 up would then
    // compare as negative.
    const auto lead = static_cast<unsigned char>(text[i]);
    // C0 and C1 could only begin overlong forms of ASCII, and F5 and above would lie beyond
    // U+10FFFF, so none of them counts as a lead byte.
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    // A sequence cut off by the end of the text gives 0, which also keeps the loop below inside
    // the text.
    if (length == 0 || i + length > text.size()) return 0;
    // Each following byte must have the form 10xxxxxx: C3 A9 gives 2, C3 followed by a plain
    // letter gives 0.
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    return length;
}

// Expects a sequence that Utf8Length has measured, as its size selects the mask for the lead byte.
// E2 80 8B has size 3 and mask 0x0F: 2, then 2 << 6 | 0 = 0x80, then 0x80 << 6 | 0x0B = 0x200B.
unsigned CodePoint(std::string_view sequence) {
    unsigned cp = static_cast<unsigned char>(sequence[0]) & (0x7Fu >> sequence.size());
    for (std::size_t k = 1; k < sequence.size(); ++k)
        cp = cp << 6 | (static_cast<unsigned char>(sequence[k]) & 0x3Fu);
    return cp;
}

// Characters that reorder or hide what a terminal shows: the bidirectional marks, embeddings,
// overrides and isolates, the zero-width ones, the line and paragraph separators and the
// byte order mark.
bool IsFormatControl(std::string_view sequence) {
    const unsigned cp = CodePoint(sequence);
    return cp == 0x061C || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202E) ||
           (cp >= 0x2060 && cp <= 0x2069) || cp == 0xFEFF;
}

}  // namespace

// Walks the text by whole sequences, and each branch moves i past what it has written. What no
// branch keeps ends in the \xHH loop: control characters, DEL, the C1 range in either form and
// stray bytes below 0xA0.
std::string PrintableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // Doubled so that the escapes stay unambiguous: a file name that really contains the four
        // characters \x1b prints as \\x1b, an escape byte as \x1b.
        if (c == '\\') {
            out += "\\\\";
            ++i;
            continue;
        }
        // Bytes below 0x80 that get here are control characters, for which there is no sequence to
        // measure.
        const std::size_t length = c >= 0x80 ? Utf8Length(text, i) : 0;
        // U+0080..U+009F, the C1 controls, are C2 80..C2 9F.
        const bool c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (length > 0 && IsFormatControl(text.substr(i, length))) {
            char escaped[16];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", CodePoint(text.substr(i, length)));
            out += escaped;
            i += length;
            continue;
        }
        if (length > 0 && !c1) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        // Reached only when no valid sequence starts here, as with a lone E9 in a Latin-1 file
        // name; 0x80 to 0x9F are left out because they are controls there.
        if (length == 0 && c >= 0xA0) {
            out += static_cast<char>(c);  // a Latin-1 letter
            ++i;
            continue;
        }
        // A C1 control in UTF-8 is escaped with both its bytes, C2 9B as \xc2\x9b; otherwise one
        // byte is taken, and the next pass starts right after it.
        const std::size_t count = c1 ? 2 : 1;
        for (std::size_t k = 0; k < count; ++k) {
            static constexpr char kHex[] = "0123456789abcdef";
            const auto b = static_cast<unsigned char>(text[i + k]);
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
        i += count;
    }
    return out;
}

namespace {

// The standard output, written with write(2) so that the first failure and its cause are
// known: stdio would drop both with the unwritten buffer.
class OutputBuffer : public std::streambuf {
public:
    // Gives the stream the whole array as its put area, so nothing reaches the system before it is
    // full, flushed or destroyed.
    OutputBuffer() { setp(buffer_, buffer_ + sizeof buffer_); }
    ~OutputBuffer() override { Drain(); }  // what a command printed before it threw
    int Error() const { return error_; }

protected:
    // Called when the buffer is full: empties it, then stores the character that did not fit.
    // Called with eof there is nothing to store, and not_eof returns a value that does not read as
    // failure.
    int_type overflow(int_type ch) override {
        if (!Drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }
    // What flushing the stream ends in; -1 makes the stream set its bad state.
    int sync() override { return Drain() ? 0 : -1; }

private:
    // Writes out all that is pending, as write may take only part of it: p moves on by what was
    // taken, and EINTR just tries again. The first other error is kept in error_ and stops this
    // loop and those of later calls, so nothing is written after a gap.
    bool Drain() {
        for (const char* p = pbase(); p < pptr() && error_ == 0;) {
            const ssize_t n = ::write(STDOUT_FILENO, p, static_cast<std::size_t>(pptr() - p));
            if (n >= 0) {
                p += n;
            } else if (errno != EINTR) {
                error_ = errno;
            }
        }
        // Done after an error too: the unwritten bytes are dropped and the buffer has room again.
        setp(buffer_, buffer_ + sizeof buffer_);
        return error_ == 0;
    }

    char buffer_[1 << 16];
    int error_ = 0;
};

// A command whose output could not be written has failed, though its work was done: the
// output of a script would be cut short without a word. A closed pipe ends the program by
// SIGPIPE before this, as for any filter, unless the signal is ignored.
int FinishOutput(int status, std::ostream& out, const OutputBuffer& buffer, const std::string& command) {
    // Has to come before the test, since a short output may sit entirely in the buffer and its
    // write error shows only now.
    out.flush();
    // The command's own status, success or failure, goes through unchanged when the output is
    // complete.
    if (out && buffer.Error() == 0) return status;
    std::cerr << "tirelune-cli" << (command.empty() ? "" : " " + command) << ": cannot write the output";
    if (buffer.Error() != 0) std::cerr << ": " << std::strerror(buffer.Error());
    std::cerr << "\n";
    return kCliFailure;
}

}  // namespace

int main(int argc, char** argv) {
    // Declared before the stream that points to it, so it is destroyed after it.
    OutputBuffer outBuffer;
    std::ostream out(&outBuffer);
    CliContext context;
    context.out = &out;
    context.err = &std::cerr;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::size_t i = 0;
    // Global options count only before the command: the first word without a leading hyphen ends
    // the loop, and what follows is left to the command's own syntax.
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Acts as soon as it is met: a faulty option before it is still refused, and words after
        // it are not looked at.
        if (a == "--help" || a == "-h") {
            PrintHelp(out);
            return FinishOutput(kCliOk, out, outBuffer, {});
        } else if (a == "--version") {
            out << "tirelune-cli " << TIRELUNE_VERSION << "\n";
            return FinishOutput(kCliOk, out, outBuffer, {});
        } else if (a == "--history" || a == "--profile") {
            if (i + 1 >= args.size()) {
                std::cerr << "tirelune-cli: " << a << " needs a value\n";
                return kCliUsage;
            }
            (a == "--history" ? context.historyPath : context.profilePath) = args[++i];
        } else if (a == "--game") {
            // The bound is tested first, so args[i + 1] is read only when it exists.
            if (i + 1 >= args.size() || (args[i + 1] != "1976" && args[i + 1] != "2008")) {
                std::cerr << "tirelune-cli: --game needs 1976 or 2008\nTry 'tirelune-cli --help'.\n";
                return kCliUsage;
            }
            context.game = args[++i] == "2008" ? &kLoto2008 : &kLoto1976;
            context.gameGiven = true;
        } else if (a == "--ignore-last-two") {
            context.ignoreLastTwo = true;
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "tirelune-cli: unknown option " << a << "\nTry 'tirelune-cli --help'.\n";
            return kCliUsage;
        } else {
            break;
        }
    }
    if (i >= args.size()) {
        PrintHelp(std::cerr);
        return kCliUsage;
    }
    // Set before anything can call Usage or Fail, which both print it.
    context.command = args[i];
    const bool game2008 = context.game == &kLoto2008;
    // The table depends on the game, which is why --game has to be known by now.
    const CliCommand* found = game2008 ? FindCommand2008(context.command) : FindCommand(context.command);
    if (!found) {
        std::cerr << "tirelune-cli: unknown command " << context.command
                  << (game2008 ? " for --game 2008" : "") << "\nTry 'tirelune-cli --help'.\n";
        return kCliUsage;
    }
    context.args.assign(args.begin() + static_cast<long>(i) + 1, args.end());
    if (context.profilePath.empty()) context.profilePath = CIniProfile::DefaultPath();

    CCliProfile profile(context.profilePath);
    // An unreadable settings file is no reason to stop: the warning is printed and the command
    // goes on with defaults.
    if (const Result<void, FileError> checked = profile.File().Check(); !checked)
        std::cerr << "tirelune-cli " << context.command
                  << ": the settings file is not read, defaults are used: "
                  << PrintableText(DescribeFileError(checked.error())) << "\n";
    // A copy of the current services with only the profile exchanged. profile and services are
    // declared before scope, so both outlive it.
    AppServices services = App();
    services.profile = &profile;
    ScopedServices scope(services);
    try {
        // Parsed inside the try: the parser refuses by std::invalid_argument, which the first
        // handler turns into a usage error.
        const CliArgs parsed = ParseCliArgs(found->syntax, context.args);
        // The command runs to its end while the arguments are evaluated; only then does
        // FinishOutput flush what it printed.
        return FinishOutput(found->run(context, parsed), out, outBuffer, context.command);
    } catch (const std::invalid_argument& e) {
        // This handler must stay ahead of the next, as std::invalid_argument is a std::exception
        // too and would otherwise end with status 1.
        return context.Usage(e.what());
    } catch (const std::exception& e) {
        std::cerr << "tirelune-cli " << context.command << ": " << e.what() << "\n";
        return kCliFailure;
    }
}

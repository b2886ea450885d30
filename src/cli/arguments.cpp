/*
 * Turns the words of a command line into a CliArgs, as the command's CliSyntax allows.
 * ParseCliArgs works by removal: the leading word, the declared options and the period options are
 * taken out of args in turn, and what remains are the operands. A refusal is thrown as
 * std::invalid_argument carrying the message, so the caller gets a complete result or none.
 */
#include "cli/arguments.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "base/text.h"

namespace {

// Entry i stands for the PeriodMode of value i + 1; ParseCliArgs and PeriodRefusal both convert by
// that arithmetic, so the order here must follow the enum.
const char* const kPeriodOptions[] = {"--last-draws", "--last-years", "--year"};

[[noreturn]] void Refuse(const std::string& message) {
    throw std::invalid_argument(message);
}

// Takes "--name VALUE" out of args, the first time it is there.
bool TakeValue(std::vector<std::string>& args, const std::string& name, std::string& value) {
    const auto at = std::find(args.begin(), args.end(), name);
    if (at == args.end()) return false;
    if (at + 1 == args.end()) Refuse(name + " needs a value");
    // The next word is taken whatever it looks like: "--grid --year" gives --grid the value
    // "--year".
    value = *(at + 1);
    args.erase(at, at + 2);
    return true;
}

bool TakeFlag(std::vector<std::string>& args, const std::string& name) {
    const auto at = std::find(args.begin(), args.end(), name);
    if (at == args.end()) return false;
    args.erase(at);
    return true;
}

bool WholeNumber(const std::string& text, long& n) {
    // long may be wider than int: 3000000000 can pass ParseInt but is refused here, so the later
    // cast to int loses nothing.
    return ParseInt(text, n) && n >= INT_MIN && n <= INT_MAX;
}

}  // namespace

bool CliArgs::Has(const char* name) const {
    return std::any_of(given_.begin(), given_.end(), [&](const Given& g) { return g.name == name; });
}

std::optional<std::string> CliArgs::Text(const char* name) const {
    for (const Given& g : given_)
        if (g.name == name) return g.text;
    return std::nullopt;
}

// The number is filled in by the last loop of ParseCliArgs, and only for options declared as
// Integer.
std::optional<long> CliArgs::Integer(const char* name) const {
    for (const Given& g : given_)
        if (g.name == name) return g.integer;
    return std::nullopt;
}

CliArgs ParseCliArgs(const CliSyntax& syntax, std::vector<std::string> args) {
    CliArgs parsed;
    if (!syntax.words.empty()) {
        if (args.empty()) Refuse(syntax.missingWord);
        parsed.word = args.front();
        args.erase(args.begin());
        if (std::find(syntax.words.begin(), syntax.words.end(), parsed.word) == syntax.words.end())
            Refuse(std::string("unknown ") + syntax.wordName + " " + parsed.word);
    }
    // Each option is taken once, so a repeated one stays in args and counts as an operand.
    for (const CliOption& option : syntax.options) {
        CliArgs::Given given{option.name, {}};
        const bool present = option.value == CliOption::Value::None
                                 ? TakeFlag(args, option.name)
                                 : TakeValue(args, option.name, given.text);
        if (present) parsed.given_.push_back(std::move(given));
    }
    if (syntax.period) {
        std::string text;
        for (int i = 0; i < 3; ++i) {
            if (!TakeValue(args, kPeriodOptions[i], text)) continue;
            // A mode already set means an earlier pass found another period option, as in
            // "--last-draws 10 --year 2020".
            if (parsed.period.mode != PeriodMode::Whole) Refuse("give one period only");
            long n = 0;
            if (!WholeNumber(text, n)) Refuse(std::string(kPeriodOptions[i]) + " needs a whole number");
            // "--year 2020" is found at i = 2 and gives mode 3 with the value 2020.
            parsed.period = {static_cast<PeriodMode>(i + 1), static_cast<int>(n)};
        }
    }
    if (syntax.operands > 0 && args.empty() && syntax.missingOperand) Refuse(syntax.missingOperand);
    // operands is a maximum: with 1 allowed, "a b" is refused naming "b", the first one too many.
    if (args.size() > syntax.operands) Refuse("unexpected argument " + args[syntax.operands]);
    parsed.operands = std::move(args);
    for (const CliOption& option : syntax.options)
        if (option.required && !parsed.Has(option.name)) Refuse(std::string(option.name) + " is required");
    for (CliArgs::Given& given : parsed.given_) {
        // The search cannot fail, since the names in given_ were copied from these same options.
        const auto option = std::find_if(syntax.options.begin(), syntax.options.end(),
                                         [&](const CliOption& o) { return given.name == o.name; });
        if (option->value == CliOption::Value::Integer && !ParseInt(given.text, given.integer))
            Refuse(given.name + " needs a whole number");
    }
    return parsed;
}

std::string PeriodRefusal(PeriodMode mode, const OutOfRange& bounds) {
    // Mode 3 gives index 2, "--year"; max keeps a mode of 0 from giving index -1.
    const int option = std::max(static_cast<int>(mode), 1) - 1;
    return std::string(kPeriodOptions[option]) + " must be from " + std::to_string(bounds.lowest) + " to " +
           std::to_string(bounds.highest);
}

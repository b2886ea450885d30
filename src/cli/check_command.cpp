// Command "check" of the command-line companion: a played grid against the history.
#include <ostream>

#include "base/number_set.h"
#include "cli/cli.h"
#include "core/grid/grid.h"

// "a,b,c,..." into grid: 6 to 10 distinct numbers of 1..49, or the reason why not.
bool ParseGridOption(const std::string& text, NumberSet& grid, std::string& problem) {
    grid = NumberSet();
    for (std::string_view field : Split(text, ',')) {
        const std::string item(field);
        long n = 0;
        if (!ParseInt(item, n) || !IsGameNumber(n)) {
            problem = "--grid: \"" + item + "\" is not a number from 1 to 49";
            return false;
        }
        if (!grid.Insert(static_cast<int>(n))) {
            problem = "--grid: " + std::to_string(n) + " is given twice";
            return false;
        }
    }
    if (!IsPickCount(grid.Count())) {
        problem = "--grid needs 6 to 10 numbers, not " + std::to_string(grid.Count());
        return false;
    }
    return true;
}

namespace {

int RunCheck(CliContext& context) {
    std::vector<std::string> args = context.args;
    std::string value;
    if (!TakeOption(args, "--grid", value)) return context.Usage("--grid is required");
    NumberSet grid;
    std::string problem;
    if (!ParseGridOption(value, grid, problem)) return context.Usage(problem);
    long lastDraws = 0;
    const bool limited = TakeOption(args, "--last-draws", value);
    if (limited && !ParseInt(value, lastDraws)) return context.Usage("--last-draws needs a whole number");
    if (!args.empty()) return context.Usage("unexpected argument " + args.front());

    CHistory history;
    if (!context.Load(history)) return kCliFailure;
    int limit = history.drawCount;
    if (limited) {
        if (const auto allowed = CheckLastDrawsLimit(history, lastDraws); !allowed)
            return context.Fail("--last-draws must be from 1 to " + std::to_string(allowed.error().highest));
        limit = static_cast<int>(lastDraws);
    }
    const GridMatchResult result = CheckGrid(history, BuildGridList(history, grid), limit);
    std::ostream& out = *context.out;
    out << "matches;draws;last_date\n";
    for (int m = 3; m <= 6; ++m) {
        const GridMatchResult::Rank& rank = result.At(m);
        out << m << ';' << rank.count << ';'
            << (rank.count != 0 && rank.lastDate ? FormatDate(*rank.lastDate) : std::string()) << "\n";
    }
    return kCliOk;
}

}  // namespace

extern const CliCommand kCheckCommand{
    "check", "check --grid a,b,c,d,e,f[,...] [--last-draws N]",
    "how many draws had 3, 4, 5 and 6 of the grid's numbers, and the newest date", RunCheck};

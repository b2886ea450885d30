// Command "check" of the command-line companion: a played grid against the history.
#include <ostream>

#include "base/number_set.h"
#include "cli/cli.h"
#include "core/grid/grid.h"

bool ParseNumberList(const std::string& option, const std::string& text, int lowest, int highest, int fewest,
                     int most, NumberSet& set, std::string& problem) {
    set = NumberSet();
    for (std::string_view field : Split(text, ',')) {
        const std::string item(field);
        long n = 0;
        if (!ParseInt(item, n) || n < lowest || n > highest) {
            problem = option + ": \"" + item + "\" is not a number from " + std::to_string(lowest) + " to " +
                      std::to_string(highest);
            return false;
        }
        if (!set.Insert(static_cast<int>(n))) {
            problem = option + ": " + std::to_string(n) + " is given twice";
            return false;
        }
    }
    if (set.Count() < fewest || set.Count() > most) {
        problem = option + " needs " + std::to_string(fewest) + " to " + std::to_string(most) +
                  " numbers, not " + std::to_string(set.Count());
        return false;
    }
    return true;
}

// "a,b,c,..." into grid: 6 to 10 distinct numbers of 1..49, or the reason why not.
bool ParseGridOption(const std::string& text, NumberSet& grid, std::string& problem) {
    return ParseNumberList("--grid", text, kLowestNumber, kHighestNumber, kFewestPicked, kMostPicked, grid,
                           problem);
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

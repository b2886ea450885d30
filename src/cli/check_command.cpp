// Command "check" of the command-line companion: a played grid against the history.
#include <ostream>

#include "base/number_set.h"
#include "cli/cli.h"
#include "core/grid/grid.h"

// "a,b,c,..." into grid: distinct numbers of the game, as many as a grid holds, or the reason
// why not.
bool ParseGridOption(const Game& game, const std::string& text, NumberSet& grid, std::string& problem) {
    // Starts from an empty set, so nothing the caller left in grid counts. After a refusal grid
    // may hold the numbers read before the faulty one: use it only when the result is true.
    grid = NumberSet();
    for (std::string_view field : Split(text, ',')) {
        const std::string item(field);
        long n = 0;
        // Tested while n is still a long, before the cast to int below.
        if (!ParseInt(item, n) || !game.IsNumber(n)) {
            problem = "--grid: \"" + item + "\" is not a number from " + std::to_string(game.numbers.lowest) +
                      " to " + std::to_string(game.numbers.highest);
            return false;
        }
        // Insert refuses a number already in the set: "3,8,3" stops at the second 3.
        if (!grid.Insert(static_cast<int>(n))) {
            problem = "--grid: " + std::to_string(n) + " is given twice";
            return false;
        }
    }
    // Counted last, so a bad or repeated number is named before a wrong count.
    if (!game.IsPickCount(grid.Count())) {
        problem = "--grid needs " + std::to_string(game.picks.lowest) + " to " +
                  std::to_string(game.picks.highest) + " numbers, not " + std::to_string(grid.Count());
        return false;
    }
    return true;
}

namespace {

int RunCheck(CliContext& context, const CliArgs& args) {
    NumberSet grid;
    std::string problem;
    // The dereference relies on --grid being marked required in kCheckOptions: the parser refuses
    // the command without it.
    if (!ParseGridOption(*context.game, *args.Text("--grid"), grid, problem)) return context.Usage(problem);
    const bool limited = args.Has("--last-draws");
    const long lastDraws = args.Integer("--last-draws").value_or(0);

    CHistory history(*context.game);
    if (!context.Load(history)) return kCliFailure;
    int limit = history.drawCount;
    if (limited) {
        // Checked after loading, since the highest limit depends on the history. A refusal
        // therefore gives status 1, not the usage status 2.
        if (const auto allowed = CheckLastDrawsLimit(history, lastDraws); !allowed)
            return context.Fail("--last-draws must be from 1 to " + std::to_string(allowed.error().highest));
        limit = static_cast<int>(lastDraws);
    }
    const GridMatchResult result = CheckGrid(history, BuildGridList(history, grid), limit);
    std::ostream& out = *context.out;
    out << "matches;draws;last_date\n";
    // A rank no draw reached still has its row, with an empty date, as "6;0;".
    for (int m = result.matches.lowest; m <= result.matches.highest; ++m) {
        const GridMatchResult::Rank& rank = result.At(m);
        out << m << ';' << rank.count << ';'
            << (rank.count != 0 && rank.lastDate ? FormatDate(*rank.lastDate) : std::string()) << "\n";
    }
    return kCliOk;
}

// The syntax holds a span over this array, not a copy, so it needs static storage.
const CliOption kCheckOptions[] = {{"--grid", CliOption::Value::Text, true},
                                   {"--last-draws", CliOption::Value::Integer}};

}  // namespace

extern const CliCommand kCheckCommand{
    "check",
    "check --grid a,b,c,d,e,f[,...] [--last-draws N]",
    "how many draws had 3, 4, 5 and 6 of the grid's numbers, and the newest date",
    {.options = kCheckOptions},
    RunCheck};

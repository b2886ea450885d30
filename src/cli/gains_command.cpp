// Command "gains" of the game since 2008: what a grid would have staked and won at the real
// payouts, or what one combination returns on average.
#include <algorithm>
#include <ostream>

#include "cli/cli.h"
#include "core/analysis/analysis.h"
#include "core/grid/gains.h"
#include "core/stats/stats2008.h"

namespace {

namespace g = game2008;

bool TakeSwitch(std::vector<std::string>& args, const std::string& name) {
    const auto found = std::find(args.begin(), args.end(), name);
    if (found == args.end()) return false;
    args.erase(found);
    return true;
}

// Cents as euros with two decimals and a point: -1234 -> "-12.34".
std::string EurosText(std::int64_t cents) {
    const std::int64_t whole = cents < 0 ? -cents : cents;
    std::string decimals = std::to_string(whole % 100);
    if (decimals.size() < 2) decimals.insert(0, "0");
    return (cents < 0 ? "-" : "") + std::to_string(whole / 100) + "." + decimals;
}

std::string RankText(const GainsWin& win) {
    return (win.secondDraw ? "S" : "") + std::to_string(win.rank);
}

}  // namespace

int RunGains2008(CliContext& context) {
    std::vector<std::string> args = context.args;
    const bool average = TakeSwitch(args, "--average");
    const bool byDraw = TakeSwitch(args, "--by-draw");
    GainsGrid grid;
    grid.secondDraw = TakeSwitch(args, "--second-draw");
    std::string value, problem;
    const bool gridGiven = TakeOption(args, "--grid", value);
    if (average) {
        if (gridGiven || byDraw || grid.secondDraw || TakeOption(args, "--chance", value))
            return context.Usage("--average takes a period only");
    } else {
        if (!gridGiven) return context.Usage("--grid is required");
        if (!ParseNumberList("--grid", value, g::kLowestNumber, g::kHighestNumber, g::kFewestPicked,
                             g::kMostPicked, grid.numbers, problem))
            return context.Usage(problem);
        if (!TakeOption(args, "--chance", value)) return context.Usage("--chance is required");
        if (!ParseNumberList("--chance", value, g::kLowestChance, g::kHighestChance, g::kFewestChances,
                             g::kMostChances, grid.chances, problem))
            return context.Usage(problem);
    }
    PeriodMode mode = PeriodMode::Whole;
    int n = 0;
    TakePeriodOption(args, mode, n);
    if (!args.empty()) return context.Usage("unexpected argument " + args.front());

    History2008 history;
    if (!context.Load2008(history)) return kCliFailure;
    Period2008 draws;
    if (const PeriodResult selected = SelectPeriod2008(history, mode, n, draws); !selected)
        return context.Fail(PeriodRefusal(mode, selected.error()));
    std::ostream& out = *context.out;

    if (average) {
        const AverageReturn result = ComputeAverageReturn(history, draws);
        out << "draws;price;expected_return\n"
            << result.draws << ';' << (result.MeanPrice() ? FormatFixed(*result.MeanPrice() / 100, 2) : "")
            << ';' << (result.Return() ? FormatFixed(*result.Return(), 4) : "") << '\n';
        return kCliOk;
    }
    const GainsBalance balance = ComputeGains(history, draws, grid);
    if (byDraw) {
        out << "date;rank;amount\n";
        for (const GainsWin& win : balance.wins)
            out << FormatDate(win.draw->date) << ';' << RankText(win) << ';'
                << (win.amount ? EurosText(*win.amount) : "") << '\n';
        return kCliOk;
    }
    out << "draws;combinations;staked;won;balance;returned;unknown_wins\n"
        << balance.draws << ';' << balance.combinations << ';' << EurosText(balance.staked) << ';'
        << EurosText(balance.won) << ';' << EurosText(balance.Balance()) << ';'
        << (balance.Returned() ? FormatFixed(*balance.Returned(), 4) : "") << ';' << balance.unknownWins
        << '\n';
    return kCliOk;
}

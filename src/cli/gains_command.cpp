// Command "gains" of the game since 2008: what a grid would have staked and won at the real
// payouts, or what one combination returns on average.
#include <ostream>
#include <stdexcept>

#include "cli/cli.h"
#include "core/analysis/analysis.h"
#include "core/grid/gains.h"
#include "core/stats/stats2008.h"

namespace {

// Cents as euros with two decimals and a point: -1234 -> "-12.34".
std::string EurosText(std::int64_t cents) {
    // The sign is set aside first, because / and % would both carry it: -1234 gives 1234, then 12
    // and 34, and the minus is put back once in front.
    const std::int64_t whole = cents < 0 ? -cents : cents;
    std::string decimals = std::to_string(whole % 100);
    // Pads the cents to two digits: 1205 leaves 5, which must become "05", or 12.05 euros would
    // read as 12.5.
    if (decimals.size() < 2) decimals.insert(0, "0");
    return (cents < 0 ? "-" : "") + std::to_string(whole / 100) + "." + decimals;
}

// Rank 3 gives "3" for the main draw and "S3" for the second one, so both fit the single rank
// column.
std::string RankText(const GainsWin& win) {
    return (win.secondDraw ? "S" : "") + std::to_string(win.rank);
}

}  // namespace

int RunGains2008(CliContext& context, const CliArgs& args) {
    const bool average = args.Has("--average");
    const bool byDraw = args.Has("--by-draw");
    GainsGrid grid;
    grid.secondDraw = args.Has("--second-draw");
    if (average) {
        if (args.Has("--grid") || args.Has("--chance") || byDraw || grid.secondDraw)
            throw std::invalid_argument("--average takes a period only");
    } else {
        // The option table can't mark --grid as required, since --average goes without it, so the
        // rule is kept here.
        if (!args.Has("--grid")) throw std::invalid_argument("--grid is required");
        // Passing true keeps --chance compulsory even with --second-draw, unlike RunCheck, which
        // then passes false.
        TakeGrid2008(args, true, grid.numbers, grid.chances);
    }
    History2008 history;
    Period2008 draws;
    if (!LoadPeriod2008(context, args, history, draws)) return kCliFailure;
    std::ostream& out = *context.out;

    if (average) {
        const AverageReturn result = ComputeAverageReturn(history, draws);
        // The mean price is divided by 100 to turn cents into euros. A figure that has no value
        // leaves its field empty, but the separators stay, so the row keeps its three columns.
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

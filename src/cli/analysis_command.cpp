// Commands "numbers", "fairness", "pairs" and "odds": what a fair draw would give, against what
// the draws of the history or of a period gave.
#include <ostream>

#include "cli/cli.h"
#include "core/analysis/analysis.h"
#include "core/grid/grid.h"
#include "core/stats/statistics.h"

// Writes the rows only: the caller prints the header first, with its columns in this same order.
void PrintNumberFigures(std::ostream& out, std::span<const NumberFigure> figures) {
    for (const NumberFigure& f : figures)
        out << f.number << ';' << f.count << ';' << FormatFixed(f.expected, 2) << ';' << FormatFixed(f.z, 2)
            << ';' << f.currentGap << ';' << f.maxGap << '\n';
}

void PrintPairs(std::ostream& out, const std::vector<PairFigure>& pairs, double expected) {
    out << "first;second;count;expected\n";
    // The expectation is the same for every pair, so it is formatted once, outside the loop.
    const std::string expectedText = FormatFixed(expected, 2);
    for (const PairFigure& p : pairs)
        out << p.first << ';' << p.second << ';' << p.count << ';' << expectedText << '\n';
}

namespace {

// Loads the history and copies the numbers of the period's draws; says why and gives false
// when the period is out of range.
bool LoadPeriod(CliContext& context, const CliArgs& args, std::vector<DrawNumbers>& draws) {
    const Period chosen = args.period;
    CHistory history(*context.game);
    // A failed Load returns without a message from here, unlike a refused period, which is
    // reported below.
    if (!context.Load(history)) return false;
    std::vector<CDraw*> period;
    if (const PeriodResult selected = SelectPeriodDraws(history, chosen, period); !selected) {
        context.Fail(PeriodRefusal(chosen.mode, selected.error()));
        return false;
    }
    // period holds bare pointers to draws selected from the local history, so their numbers are
    // copied out before history is destroyed on return.
    draws = CopyDrawNumbers(period);
    return true;
}

int RunNumbers(CliContext& context, const CliArgs& args) {
    std::vector<DrawNumbers> draws;
    if (!LoadPeriod(context, args, draws)) return kCliFailure;
    const Analysis a = Analyse(*context.game, draws);
    std::ostream& out = *context.out;
    out << "number;count;expected;z;current_gap;max_gap\n";
    PrintNumberFigures(out, a.numbers);
    return kCliOk;
}

int RunFairness(CliContext& context, const CliArgs& args) {
    std::vector<DrawNumbers> draws;
    if (!LoadPeriod(context, args, draws)) return kCliFailure;
    const Analysis a = Analyse(*context.game, draws);
    // The test has no result without draws, so this command fails where RunNumbers and RunPairs
    // print whatever Analyse returned. The value of Fail is the command's exit status.
    if (!a.fairness.valid) {
        return context.Fail("no draw in the period, nothing to test");
    }
    *context.out << "statistic;df;p_value\n"
                 << FormatFixed(a.fairness.statistic, 3) << ';' << a.fairness.df << ';'
                 << FormatFixed(a.fairness.pValue, 4) << '\n';
    return kCliOk;
}

int RunPairs(CliContext& context, const CliArgs& args) {
    std::vector<DrawNumbers> draws;
    if (!LoadPeriod(context, args, draws)) return kCliFailure;
    const Analysis a = Analyse(*context.game, draws);
    PrintPairs(*context.out, a.pairs, a.pairExpected);
    return kCliOk;
}

int RunOdds(CliContext& context, const CliArgs& args) {
    std::string problem;
    NumberSet grid;
    // Text() can be dereferenced because kOddsOptions marks --grid as required and ParseCliArgs
    // refuses a command line without it. The grid is checked before the history is loaded, so a
    // bad one is reported without reading any draws.
    if (!ParseGridOption(*context.game, *args.Text("--grid"), grid, problem)) return context.Usage(problem);
    std::vector<DrawNumbers> draws;
    if (!LoadPeriod(context, args, draws)) return kCliFailure;
    std::ostream& out = *context.out;
    out << "matches;observed;expected;per_draw\n";
    for (const OddsRow& row : GridOdds(*context.game, draws, grid))
        out << row.matches << ';' << row.observed << ';' << FormatFixed(row.expected, 2) << ';'
            << FormatProbability(row.perDraw) << '\n';
    return kCliOk;
}

// Declared as Text, the value is kept as typed; ParseGridOption reads the numbers in RunOdds.
const CliOption kOddsOptions[] = {{"--grid", CliOption::Value::Text, true}};

}  // namespace

// A const at namespace scope is private to its file by default; extern makes the command visible
// to others, while its Run function stays in the unnamed namespace and is reached through this
// table. Setting period makes ParseCliArgs accept the three period options, which would otherwise
// be left among the operands.
extern const CliCommand kNumbersCommand{
    "numbers",
    "numbers [--last-draws N | --last-years N | --year Y]",
    "each number's count against a fair draw's expectation (z), its current and longest gap",
    {.period = true},
    RunNumbers};
// 49 counts whose total is fixed by the number of draws leave 48 degrees of freedom. This is help
// text only: the df printed comes from Analyse.
extern const CliCommand kFairnessCommand{
    "fairness",
    "fairness [--last-draws N | --last-years N | --year Y]",
    "chi-square test of the 49 counts against a fair draw (48 df) and its p-value",
    {.period = true},
    RunFairness};
// 1,176 is 49 * 48 / 2, each pair counted once whatever its order.
extern const CliCommand kPairsCommand{"pairs",
                                      "pairs [--last-draws N | --last-years N | --year Y]",
                                      "the 1,176 pairs of numbers: draws holding both, most frequent first",
                                      {.period = true},
                                      RunPairs};
extern const CliCommand kOddsCommand{
    "odds",
    "odds --grid a,b,c,d,e,f[,...] [--last-draws N | --last-years N | --year Y]",
    "draws with 3 to 6 of the grid's numbers, against a fair draw's odds",
    {.options = kOddsOptions, .period = true},
    RunOdds};

// Commands "numbers", "fairness", "pairs" and "odds": what a fair draw would give, against what
// the draws of the history or of a period gave.
#include <ostream>

#include "analysis/analysis.h"
#include "app/cli.h"
#include "stats/statistics.h"

namespace {

// Shared by the four synopses below; it has to name the same options as TakePeriodOption accepts.
const char* const kPeriodSynopsis = "[--last-draws N | --last-years N | --year Y]";

// Loads the history and copies the numbers of the period's draws; prints the refusal and
// gives false when the period is out of range.
bool LoadPeriod(CliContext& context, std::vector<std::string>& args, std::vector<DrawNumbers>& draws) {
    // Options are taken out of args first, so whatever remains is unexpected. A command with
    // options of its own must remove them before calling this. Bad arguments are refused before
    // the history is read.
    int mode = 0, value = 0;
    TakePeriodOption(args, mode, value);
    if (!args.empty()) throw std::invalid_argument("unexpected argument " + args.front());
    CHistory history;
    if (!context.Load(history)) return false;
    std::vector<CDraw*> period;
    std::string refusal;
    // The mode numbers set by TakePeriodOption, 0 to 3, are cast directly, so they and the values
    // of PeriodMode have to stay in step.
    if (!SelectPeriodDraws(history, static_cast<PeriodMode>(mode), value, period, refusal)) {
        *context.err << refusal << '\n';
        return false;
    }
    // The selected draws are pointers into the local history, which is destroyed on return; the
    // caller therefore gets copies of the numbers.
    draws = CopyDrawNumbers(period);
    return true;
}

int RunNumbers(CliContext& context) {
    // Works on a copy, because taking options out of the list changes it and the context should
    // keep its arguments.
    std::vector<std::string> args = context.args;
    std::vector<DrawNumbers> draws;
    if (!LoadPeriod(context, args, draws)) return kCliFailure;
    const Analysis a = Analyse(draws);
    std::ostream& out = *context.out;
    out << "number;count;expected;z;current_gap;max_gap\n";
    for (const NumberFigure& f : a.numbers)
        out << f.number << ';' << f.count << ';' << FormatFixed(f.expected, 2) << ';' << FormatFixed(f.z, 2)
            << ';' << f.currentGap << ';' << f.maxGap << '\n';
    return kCliOk;
}

int RunFairness(CliContext& context) {
    std::vector<std::string> args = context.args;
    std::vector<DrawNumbers> draws;
    if (!LoadPeriod(context, args, draws)) return kCliFailure;
    const Analysis a = Analyse(draws);
    // With no draw there is no statistic to print, so the command fails before writing the header
    // and standard output stays empty.
    if (!a.fairness.valid) {
        *context.err << "tirelune-cli fairness: no draw in the period, nothing to test\n";
        return kCliFailure;
    }
    *context.out << "statistic;df;p_value\n"
                 << FormatFixed(a.fairness.statistic, 3) << ';' << a.fairness.df << ';'
                 << FormatFixed(a.fairness.pValue, 4) << '\n';
    return kCliOk;
}

int RunPairs(CliContext& context) {
    std::vector<std::string> args = context.args;
    std::vector<DrawNumbers> draws;
    if (!LoadPeriod(context, args, draws)) return kCliFailure;
    const Analysis a = Analyse(draws);
    std::ostream& out = *context.out;
    out << "first;second;count;expected\n";
    // A fair draw expects the same count for every pair, so the text is made once and repeated on
    // each row.
    const std::string expected = FormatFixed(a.pairExpected, 2);
    for (const PairFigure& p : a.pairs)
        out << p.first << ';' << p.second << ';' << p.count << ';' << expected << '\n';
    return kCliOk;
}

int RunOdds(CliContext& context) {
    std::vector<std::string> args = context.args;
    std::string value, problem;
    // The grid is taken before LoadPeriod, which would otherwise refuse --grid as an unexpected
    // argument. A missing or malformed grid is a usage error (2), whereas a refused period is a
    // failure (1).
    if (!TakeOption(args, "--grid", value)) return context.Usage("--grid is required");
    GridTicks grid{};
    if (!ParseGridOption(value, grid, problem)) return context.Usage(problem);
    std::vector<DrawNumbers> draws;
    if (!LoadPeriod(context, args, draws)) return kCliFailure;
    std::ostream& out = *context.out;
    out << "matches;observed;expected;per_draw\n";
    for (const OddsRow& row : GridOdds(draws, grid))
        out << row.matches << ';' << row.observed << ';' << FormatFixed(row.expected, 2) << ';'
            << FormatProbability(row.perDraw) << '\n';
    return kCliOk;
}

// These objects register the commands before main runs. The synopsis is printed both by --help and
// after a usage error, so it must follow the options the function really takes.
const CliRegistrar numbers({"numbers", std::string("numbers ") + kPeriodSynopsis,
                            "each number's count against a fair draw's expectation (z), its current and "
                            "longest gap",
                            RunNumbers});
const CliRegistrar fairness({"fairness", std::string("fairness ") + kPeriodSynopsis,
                             "chi-square test of the 49 counts against a fair draw (48 df) and its p-value",
                             RunFairness});
// 49 numbers form 49 * 48 / 2 = 1,176 pairs.
const CliRegistrar pairs({"pairs", std::string("pairs ") + kPeriodSynopsis,
                          "the 1,176 pairs of numbers: draws holding both, most frequent first", RunPairs});
const CliRegistrar odds({"odds", std::string("odds --grid a,b,c,d,e,f[,...] ") + kPeriodSynopsis,
                         "draws with 3 to 6 of the grid's numbers, against a fair draw's odds", RunOdds});

}  // namespace

// The commands of the game since 2008 (--game 2008): the same figures as the 6/49 game's
// commands, over its five numbers of 1..49 and, apart, its chance number of 1..10.
#include <ostream>

#include "base/game2008.h"
#include "base/services.h"
#include "cli/cli.h"
#include "core/analysis/analysis2008.h"
#include "core/pickers/flash_pick.h"
#include "core/pickers/pick2008.h"
#include "core/pickers/prognostic_pick.h"
#include "core/stats/stats2008.h"

namespace {

namespace g = game2008;

std::string DateText(const std::time_t* date) {
    return date ? FormatDate(*date) : std::string();
}

// Takes --chance (a flag) out of args.
bool TakeFlag(std::vector<std::string>& args, const std::string& name) {
    for (std::size_t i = 0; i < args.size(); ++i)
        if (args[i] == name) {
            args.erase(args.begin() + static_cast<long>(i));
            return true;
        }
    return false;
}

// The period's draws of the loaded history; false once the failure is told.
bool LoadPeriod(CliContext& context, std::vector<std::string>& args, History2008& history,
                Period2008& draws) {
    PeriodMode mode = PeriodMode::Whole;
    int value = 0;
    TakePeriodOption(args, mode, value);
    if (!args.empty()) throw std::invalid_argument("unexpected argument " + args.front());
    if (!context.Load2008(history)) return false;
    if (const PeriodResult selected = SelectPeriod2008(history, mode, value, draws); !selected) {
        context.Fail(PeriodRefusal(mode, selected.error()));
        return false;
    }
    return true;
}

// --grid (5 to 9 numbers of 1..49) and, unless only the numbers are wanted, --chance (1 to 10
// chance numbers of 1..10).
void TakeGrid(CliContext& context, std::vector<std::string>& args, bool chanceToo, NumberSet& grid,
              NumberSet& chances) {
    std::string value, problem;
    if (!TakeOption(args, "--grid", value)) throw std::invalid_argument("--grid is required");
    if (!ParseNumberList("--grid", value, g::kLowestNumber, g::kHighestNumber, g::kFewestPicked,
                         g::kMostPicked, grid, problem))
        throw std::invalid_argument(problem);
    const bool given = TakeOption(args, "--chance", value);
    if (!chanceToo) {
        if (given) throw std::invalid_argument("--chance has no meaning with --second-draw");
        return;
    }
    if (!given) throw std::invalid_argument("--chance is required");
    if (!ParseNumberList("--chance", value, g::kLowestChance, g::kHighestChance, g::kFewestChances,
                         g::kMostChances, chances, problem))
        throw std::invalid_argument(problem);
    (void)context;
}

int RunStats(CliContext& context) {
    std::vector<std::string> args = context.args;
    const bool chance = TakeFlag(args, "--chance");
    History2008 history;
    Period2008 draws;
    if (!LoadPeriod(context, args, history, draws)) return kCliFailure;
    std::ostream& out = *context.out;
    if (chance) {
        const auto counts = CountChances2008(draws);
        out << "chance;count;last_date\n";
        for (int c = g::kLowestChance; c <= g::kHighestChance; ++c)
            out << c << ';' << counts[static_cast<std::size_t>(c)].count << ';'
                << DateText(counts[static_cast<std::size_t>(c)].lastDate) << '\n';
    } else {
        const auto counts = CountNumbers2008(draws);
        out << "number;count;last_date\n";
        for (int n = g::kLowestNumber; n <= g::kHighestNumber; ++n)
            out << n << ';' << counts[static_cast<std::size_t>(n)].count << ';'
                << DateText(counts[static_cast<std::size_t>(n)].lastDate) << '\n';
    }
    return kCliOk;
}

int RunDraws(CliContext& context) {
    if (!context.args.empty()) return context.Usage("unexpected argument " + context.args.front());
    History2008 history;
    if (!context.Load2008(history)) return kCliFailure;
    std::ostream& out = *context.out;
    out << "date;numbers;chance;second_draw\n";
    for (const Draw2008& d : history.draws)
        out << FormatDate(d.date) << ';' << NumbersText2008(d.numbers) << ';' << int{d.chance} << ';'
            << (d.hasSecond ? NumbersText2008(d.second) : std::string()) << '\n';
    return kCliOk;
}

int RunCheck(CliContext& context) {
    std::vector<std::string> args = context.args;
    const bool second = TakeFlag(args, "--second-draw");
    NumberSet grid, chances;
    TakeGrid(context, args, !second, grid, chances);
    History2008 history;
    Period2008 draws;
    if (!LoadPeriod(context, args, history, draws)) return kCliFailure;
    std::ostream& out = *context.out;
    if (second) {
        out << "matches;draws;last_date\n";
        for (const Check2008Row& row : CheckSecondDraws2008(draws, grid))
            out << row.matches << ';' << row.draws << ';' << DateText(row.lastDate) << '\n';
        return kCliOk;
    }
    out << "matches;chance;draws;last_date\n";
    for (const Check2008Row& row : CheckGrid2008(draws, grid, chances))
        out << row.matches << ';' << row.chance << ';' << row.draws << ';' << DateText(row.lastDate) << '\n';
    return kCliOk;
}

void PrintFigures(std::ostream& out, const NumberFigure& f) {
    out << f.number << ';' << f.count << ';' << FormatFixed(f.expected, 2) << ';' << FormatFixed(f.z, 2)
        << ';' << f.currentGap << ';' << f.maxGap << '\n';
}

int RunNumbers(CliContext& context) {
    std::vector<std::string> args = context.args;
    const bool chance = TakeFlag(args, "--chance");
    History2008 history;
    Period2008 draws;
    if (!LoadPeriod(context, args, history, draws)) return kCliFailure;
    const Analysis2008 a = Analyse2008(draws);
    std::ostream& out = *context.out;
    out << (chance ? "chance" : "number") << ";count;expected;z;current_gap;max_gap\n";
    if (chance)
        for (const NumberFigure& f : a.chances) PrintFigures(out, f);
    else
        for (const NumberFigure& f : a.numbers) PrintFigures(out, f);
    return kCliOk;
}

int RunPairs(CliContext& context) {
    std::vector<std::string> args = context.args;
    History2008 history;
    Period2008 draws;
    if (!LoadPeriod(context, args, history, draws)) return kCliFailure;
    const Analysis2008 a = Analyse2008(draws);
    std::ostream& out = *context.out;
    out << "first;second;count;expected\n";
    const std::string expected = FormatFixed(a.pairExpected, 2);
    for (const PairFigure& p : a.pairs)
        out << p.first << ';' << p.second << ';' << p.count << ';' << expected << '\n';
    return kCliOk;
}

int RunFairness(CliContext& context) {
    std::vector<std::string> args = context.args;
    History2008 history;
    Period2008 draws;
    if (!LoadPeriod(context, args, history, draws)) return kCliFailure;
    const Analysis2008 a = Analyse2008(draws);
    if (!a.numbersTest.valid) return context.Fail("no draw in the period, nothing to test");
    std::ostream& out = *context.out;
    out << "pool;statistic;df;p_value\n";
    for (const auto& [name, test] :
         {std::pair{"numbers", &a.numbersTest}, std::pair{"chance", &a.chanceTest}})
        out << name << ';' << FormatFixed(test->statistic, 3) << ';' << test->df << ';'
            << FormatFixed(test->pValue, 4) << '\n';
    return kCliOk;
}

int RunOdds(CliContext& context) {
    std::vector<std::string> args = context.args;
    NumberSet grid, chances;
    TakeGrid(context, args, true, grid, chances);
    History2008 history;
    Period2008 draws;
    if (!LoadPeriod(context, args, history, draws)) return kCliFailure;
    std::ostream& out = *context.out;
    out << "matches;chance;observed;expected;per_draw\n";
    for (const Odds2008Row& row : GridOdds2008(draws, grid, chances))
        out << row.matches << ';' << row.chance << ';' << row.observed << ';' << FormatFixed(row.expected, 2)
            << ';' << FormatProbability(row.perDraw) << '\n';
    return kCliOk;
}

int RunPick(CliContext& context) {
    std::vector<std::string> args = context.args;
    if (args.empty()) return context.Usage("say flash or prognostic");
    const std::string kind = args.front();
    args.erase(args.begin());
    if (kind != "flash" && kind != "prognostic") return context.Usage("unknown pick " + kind);
    std::string value;
    long count = 0, chances = 1, seed = 0;
    if (!TakeOption(args, "--count", value)) return context.Usage("--count is required");
    if (!ParseInt(value, count) || !g::IsPickCount(count))
        return context.Usage("--count must be a whole number from 5 to 9");
    if (TakeOption(args, "--chance-count", value) &&
        (!ParseInt(value, chances) || !g::IsChanceCount(chances)))
        return context.Usage("--chance-count must be a whole number from 1 to 10");
    const bool seeded = TakeOption(args, "--seed", value);
    if (seeded && !ParseInt(value, seed)) return context.Usage("--seed needs a whole number");
    if (!args.empty()) return context.Usage("unexpected argument " + args.front());

    CSharedRandom& random = SharedRandom();
    NumberSet numbers, chance;
    if (kind == "flash") {
        random.Seed(seeded ? static_cast<std::uint32_t>(seed) : FlashSeed(App().clock->Now(), 1));
        numbers = FlashPickIn(random, static_cast<int>(count), g::kHighestNumber);
        chance = FlashPickIn(random, static_cast<int>(chances), g::kHighestChance);
    } else {
        History2008 history;
        if (!context.Load2008(history)) return kCliFailure;
        random.Seed(static_cast<std::uint32_t>(seeded ? seed : App().clock->Now()));
        numbers = PrognosticPick(random, NumberPool2008(history.draws), static_cast<int>(count));
        chance = PrognosticPick(random, ChancePool2008(history.draws), static_cast<int>(chances));
    }
    *context.out << FormatPickedNumbers(numbers) << '\n' << FormatPickedNumbers(chance) << '\n';
    return kCliOk;
}

#define PERIOD "[--last-draws N | --last-years N | --year Y]"

const CliCommand kCommands[] = {
    {"check", "check --grid a,b,c,d,e[,...] --chance c[,...] [--second-draw] " PERIOD,
     "draws with 5 to 0 of the grid's numbers, with and without its chance number; with --second-draw, "
     "the second draws with 5 to 2 of them",
     RunCheck},
    {"draws", "draws", "every loaded draw with its date, numbers, chance number and second draw", RunDraws},
    {"fairness", "fairness " PERIOD,
     "chi-square tests of the 49 numbers' counts (48 df) and of the chance numbers' (9 df)", RunFairness},
    {"gains",
     "gains (--grid a,b,c,d,e[,...] --chance c[,...] [--second-draw] [--by-draw] | --average) " PERIOD,
     "the grid played at every draw at the real payouts: stake, winnings, balance, share returned, wins of "
     "unknown amount; --by-draw, each rank won at a draw; --average, what one combination returned on "
     "average",
     RunGains2008},
    {"numbers", "numbers [--chance] " PERIOD,
     "each number's (or chance number's) count against a fair draw's expectation (z), its current and "
     "longest gap",
     RunNumbers},
    {"odds", "odds --grid a,b,c,d,e[,...] --chance c[,...] " PERIOD,
     "the check's 12 rows against a fair draw's odds", RunOdds},
    {"pairs", "pairs " PERIOD, "the 1,176 pairs of numbers: draws holding both, most frequent first",
     RunPairs},
    {"pick", "pick flash|prognostic --count N [--chance-count M] [--seed S]",
     "N numbers (5 to 9) and M chance numbers (1 to 10, default 1), at random or weighted by the history",
     RunPick},
    {"stats", "stats [--chance] " PERIOD, "each number's (or chance number's) count and last date", RunStats},
};

}  // namespace

const CliCommand* FindCommand2008(const std::string& name) {
    if (name == kImportCommand.name) return &kImportCommand;
    for (const CliCommand& command : kCommands)
        if (name == command.name) return &command;
    return nullptr;
}

void PrintCommands2008(std::ostream& out) {
    for (const CliCommand& command : kCommands)
        out << "  " << command.synopsis << "\n      " << command.summary << "\n";
}

// The commands of the game since 2008 (--game 2008): the same figures as the 6/49 game's
// commands, over its five numbers of 1..49 and, apart, its chance number of 1..10.
#include <ostream>

#include <stdexcept>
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

// A null pointer gives an empty text, so a row without a last date still has all its columns.
std::string DateText(const std::time_t* date) {
    return date ? FormatDate(*date) : std::string();
}

// "a,b,c,..." into set: distinct numbers of range, as many as count allows; false with the
// reason why not, naming the option.
bool ParseNumberList(const std::string& option, const std::string& text, const NumberRange& range,
                     const NumberRange& count, NumberSet& set, std::string& problem) {
    // Whatever the set held before is dropped. On a failure it keeps the numbers inserted up to
    // the bad item, so a caller may use it only after true.
    set = NumberSet();
    for (std::string_view field : Split(text, ',')) {
        const std::string item(field);
        long n = 0;
        // The range is tested on the long, and only once ParseInt has succeeded; the narrowing to
        // int further down can therefore lose nothing.
        if (!ParseInt(item, n) || !range.Contains(n)) {
            problem = option + ": \"" + item + "\" is not a number from " + std::to_string(range.lowest) +
                      " to " + std::to_string(range.highest);
            return false;
        }
        // Insert refuses a number already in the set: "3,7,3" stops at the second 3 with "3 is
        // given twice".
        if (!set.Insert(static_cast<int>(n))) {
            problem = option + ": " + std::to_string(n) + " is given twice";
            return false;
        }
    }
    // The count comes last, so a bad or repeated item is reported before a wrong length. With 5 to
    // 9 allowed, "1,2,3,4" passes the loop and fails here with "needs 5 to 9 numbers, not 4".
    if (!count.Contains(set.Count())) {
        problem = option + " needs " + std::to_string(count.lowest) + " to " + std::to_string(count.highest) +
                  " numbers, not " + std::to_string(set.Count());
        return false;
    }
    return true;
}

// The period's draws of the loaded history; false once the failure is told.
bool LoadPeriod(CliContext& context, const CliArgs& args, History2008& history, Period2008& draws) {
    if (!context.Load2008(history)) return false;
    if (const PeriodResult selected = SelectPeriod2008(history, args.period.mode, args.period.n, draws);
        !selected) {
        // Fail is called for its message alone. The callers only see false and return kCliFailure
        // themselves, as they do when the load fails.
        context.Fail(PeriodRefusal(args.period.mode, selected.error()));
        return false;
    }
    return true;
}

// --grid (5 to 9 numbers of 1..49) and, unless only the numbers are wanted, --chance (1 to 10
// chance numbers of 1..10).
void TakeGrid(const CliArgs& args, bool chanceToo, NumberSet& grid, NumberSet& chances) {
    std::string problem;
    // The option is dereferenced untested, so every caller must be sure that --grid was given: the
    // tables of check and odds mark it required, and RunGains2008 tests it first.
    if (!ParseNumberList("--grid", *args.Text("--grid"), kLoto2008.numbers, kLoto2008.picks, grid, problem))
        throw std::invalid_argument(problem);
    const auto chance = args.Text("--chance");
    if (!chanceToo) {
        // A chance number given where none counts is refused rather than ignored, and chances is
        // left as the caller passed it.
        if (chance) throw std::invalid_argument("--chance has no meaning with --second-draw");
        return;
    }
    // The table of check leaves --chance optional because of --second-draw, so its absence has to
    // be caught here for an ordinary grid.
    if (!chance) throw std::invalid_argument("--chance is required");
    if (!ParseNumberList("--chance", *chance, kLoto2008.extra.range, kLoto2008.extra.picks, chances, problem))
        throw std::invalid_argument(problem);
}

// --chance is a bare flag here and switches the whole table to the chance numbers; in check, odds
// and gains the same option carries a list.
int RunStats(CliContext& context, const CliArgs& args) {
    const bool chance = args.Has("--chance");
    History2008 history;
    Period2008 draws;
    if (!LoadPeriod(context, args, history, draws)) return kCliFailure;
    std::ostream& out = *context.out;
    if (chance) {
        const auto counts = CountChances2008(draws);
        out << "chance;count;last_date\n";
        // The counts are indexed by the number itself, not from zero, so the loop bounds are the
        // game's own limits. A number absent from the period still gets its row.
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

// The history is loaded directly rather than through LoadPeriod, as this command takes no period
// options.
int RunDraws(CliContext& context, const CliArgs&) {
    History2008 history;
    if (!context.Load2008(history)) return kCliFailure;
    std::ostream& out = *context.out;
    out << "date;numbers;chance;second_draw\n";
    // The braces around the chance number make it print as a number even if its type is a
    // character-sized integer. A draw without a second one leaves the last field empty.
    for (const Draw2008& d : history.draws)
        out << FormatDate(d.date) << ';' << NumbersText2008(d.numbers) << ';' << int{d.chance} << ';'
            << (d.hasSecond ? NumbersText2008(d.second) : std::string()) << '\n';
    return kCliOk;
}

// The grid is parsed before the history is loaded, so a mistake in the options is reported without
// reading the file. With --second-draw the chance number plays no part and the table loses that
// column.
int RunCheck(CliContext& context, const CliArgs& args) {
    const bool second = args.Has("--second-draw");
    NumberSet grid, chances;
    TakeGrid(args, !second, grid, chances);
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

// Analyse2008 computes the figures of both pools at once; the flag only chooses which of them is
// printed and the title of the first column.
int RunNumbers(CliContext& context, const CliArgs& args) {
    const bool chance = args.Has("--chance");
    History2008 history;
    Period2008 draws;
    if (!LoadPeriod(context, args, history, draws)) return kCliFailure;
    const Analysis2008 a = Analyse2008(draws);
    std::ostream& out = *context.out;
    out << (chance ? "chance" : "number") << ";count;expected;z;current_gap;max_gap\n";
    // Both arms of the conditional need one common type, hence the explicit span: the two pools
    // differ in size, 49 numbers against 10.
    PrintNumberFigures(out, chance ? std::span<const NumberFigure>(a.chances) : a.numbers);
    return kCliOk;
}

// One expected count is passed for the whole table, since in a fair draw each pair is as likely as
// another.
int RunPairs(CliContext& context, const CliArgs& args) {
    History2008 history;
    Period2008 draws;
    if (!LoadPeriod(context, args, history, draws)) return kCliFailure;
    const Analysis2008 a = Analyse2008(draws);
    PrintPairs(*context.out, a.pairs, a.pairExpected);
    return kCliOk;
}

int RunFairness(CliContext& context, const CliArgs& args) {
    History2008 history;
    Period2008 draws;
    if (!LoadPeriod(context, args, history, draws)) return kCliFailure;
    const Analysis2008 a = Analyse2008(draws);
    // Tested before the header is written, so an empty period gives a message and no table. The
    // validity of the numbers' test decides for both rows.
    if (!a.numbersTest.valid) return context.Fail("no draw in the period, nothing to test");
    std::ostream& out = *context.out;
    out << "pool;statistic;df;p_value\n";
    // The pairs hold pointers into a, which outlives the loop, so both tests go through the same
    // formatting without being copied.
    for (const auto& [name, test] :
         {std::pair{"numbers", &a.numbersTest}, std::pair{"chance", &a.chanceTest}})
        out << name << ';' << FormatFixed(test->statistic, 3) << ';' << test->df << ';'
            << FormatFixed(test->pValue, 4) << '\n';
    return kCliOk;
}

// Both lists are compulsory: the odds cover rows with and without the chance number, so TakeGrid
// is always asked for the two.
int RunOdds(CliContext& context, const CliArgs& args) {
    NumberSet grid, chances;
    TakeGrid(args, true, grid, chances);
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

int RunPick(CliContext& context, const CliArgs& args) {
    const std::string& kind = args.word;
    // One chance number is the default; it stands unless --chance-count overwrites it below.
    long count = 0, chances = 1;
    // The value is read as text so that a malformed number and one out of range get the same usage
    // message. The option table guarantees that --count is present.
    if (!ParseInt(*args.Text("--count"), count) || !g::IsPickCount(count))
        return context.Usage("--count must be a whole number from 5 to 9");
    // Without the option, text is empty and the test stops there, keeping the default of 1. A
    // given 0 is refused like any other value outside 1 to 10.
    if (const auto text = args.Text("--chance-count");
        text && (!ParseInt(*text, chances) || !g::IsChanceCount(chances)))
        return context.Usage("--chance-count must be a whole number from 1 to 10");
    // Whether a seed was given is kept apart from its value, so that --seed 0 is a real seed and
    // not taken for a missing one.
    const bool seeded = args.Has("--seed");
    const long seed = args.Integer("--seed").value_or(0);

    // One generator serves both picks and is seeded once. The numbers are drawn first and the
    // chance numbers go on from the state left behind; swapping the two would change the result of
    // a given seed.
    CSharedRandom& random = SharedRandom();
    NumberSet numbers, chance;
    if (kind == "flash") {
        // The flash pick needs no history, so it works even when no history can be loaded.
        random.Seed(seeded ? static_cast<std::uint32_t>(seed) : FlashSeed(App().clock->Now(), 1));
        numbers = FlashPick(kLoto2008.numbers, random, static_cast<int>(count));
        chance = FlashPick(kLoto2008.extra.range, random, static_cast<int>(chances));
    } else {
        History2008 history;
        if (!context.Load2008(history)) return kCliFailure;
        // Seeded only after the load has succeeded. The cast keeps the value modulo 2 to the power
        // 32: -1 becomes 4294967295.
        random.Seed(static_cast<std::uint32_t>(seeded ? seed : App().clock->Now()));
        numbers =
            PrognosticPick(kLoto2008.numbers, random, NumberPool2008(history.draws), static_cast<int>(count));
        chance = PrognosticPick(kLoto2008.extra.range, random, ChancePool2008(history.draws),
                                static_cast<int>(chances));
    }
    *context.out << FormatPickedNumbers(numbers) << '\n' << FormatPickedNumbers(chance) << '\n';
    return kCliOk;
}

// A macro rather than a constant, because adjacent string literals are joined only at compile
// time; the synopses below rely on it.
#define PERIOD "[--last-draws N | --last-years N | --year Y]"

using V = CliOption::Value;
const CliOption kChanceFlag[] = {{"--chance", V::None}};
// The third field marks an option as required. --chance can't have it here, since --second-draw
// excludes it; TakeGrid settles which case applies.
const CliOption kCheckOptions[] = {
    {"--grid", V::Text, true}, {"--chance", V::Text}, {"--second-draw", V::None}};
const CliOption kOddsOptions[] = {{"--grid", V::Text, true}, {"--chance", V::Text, true}};
// Nothing is required in this table because --average forbids the other four; RunGains2008 checks
// the combinations.
const CliOption kGainsOptions[] = {{"--grid", V::Text},
                                   {"--chance", V::Text},
                                   {"--second-draw", V::None},
                                   {"--by-draw", V::None},
                                   {"--average", V::None}};
// RunPick compares only with "flash" and treats anything else as prognostic, so a word added here
// also needs its own branch there.
const char* const kPicks[] = {"flash", "prognostic"};
const CliOption kPickOptions[] = {
    {"--count", V::Text, true}, {"--chance-count", V::Text}, {"--seed", V::Integer}};

// FindCommand2008 searches this table and PrintCommands2008 prints it in this order, so a new row
// is both found and listed without further change. Names must be distinct, as the first match
// wins.
const CliCommand kCommands[] = {
    {"check",
     "check --grid a,b,c,d,e[,...] --chance c[,...] [--second-draw] " PERIOD,
     "draws with 5 to 0 of the grid's numbers, with and without its chance number; with --second-draw, "
     "the second draws with 5 to 2 of them",
     {.options = kCheckOptions, .period = true},
     RunCheck},
    {"draws",
     "draws",
     "every loaded draw with its date, numbers, chance number and second draw",
     {},
     RunDraws},
    {"fairness",
     "fairness " PERIOD,
     "chi-square tests of the 49 numbers' counts (48 df) and of the chance numbers' (9 df)",
     {.period = true},
     RunFairness},
    {"gains",
     "gains (--grid a,b,c,d,e[,...] --chance c[,...] [--second-draw] [--by-draw] | --average) " PERIOD,
     "the grid played at every draw at the real payouts: stake, winnings, balance, share returned, wins of "
     "unknown amount; --by-draw, each rank won at a draw; --average, what one combination returned on "
     "average",
     {.options = kGainsOptions, .period = true},
     RunGains2008},
    {"numbers",
     "numbers [--chance] " PERIOD,
     "each number's (or chance number's) count against a fair draw's expectation (z), its current and "
     "longest gap",
     {.options = kChanceFlag, .period = true},
     RunNumbers},
    {"odds",
     "odds --grid a,b,c,d,e[,...] --chance c[,...] " PERIOD,
     "the check's 12 rows against a fair draw's odds",
     {.options = kOddsOptions, .period = true},
     RunOdds},
    {"pairs",
     "pairs " PERIOD,
     "the 1,176 pairs of numbers: draws holding both, most frequent first",
     {.period = true},
     RunPairs},
    {"pick",
     "pick flash|prognostic --count N [--chance-count M] [--seed S]",
     "N numbers (5 to 9) and M chance numbers (1 to 10, default 1), at random or weighted by the history",
     {.options = kPickOptions, .words = kPicks, .missingWord = "say flash or prognostic", .wordName = "pick"},
     RunPick},
    {"stats",
     "stats [--chance] " PERIOD,
     "each number's (or chance number's) count and last date",
     {.options = kChanceFlag, .period = true},
     RunStats},
};

}  // namespace

// LoadPeriod has internal linkage in the unnamed namespace; this wrapper lends it to RunGains2008,
// which lives in another source file.
bool LoadPeriod2008(CliContext& context, const CliArgs& args, History2008& history, Period2008& draws) {
    return LoadPeriod(context, args, history, draws);
}

// Same bridge for TakeGrid, with its exceptions passing through: a bad or missing list reaches the
// caller as std::invalid_argument.
void TakeGrid2008(const CliArgs& args, bool chanceToo, NumberSet& grid, NumberSet& chances) {
    TakeGrid(args, chanceToo, grid, chances);
}

// Import and update are defined outside the table and so are tried by name first. The pointer
// returned refers to a static object that the caller must not free; an unknown name gives null.
const CliCommand* FindCommand2008(const std::string& name) {
    if (name == kImportCommand.name) return &kImportCommand;
    if (name == kUpdateCommand.name) return &kUpdateCommand;
    for (const CliCommand& command : kCommands)
        if (name == command.name) return &command;
    return nullptr;
}

void PrintCommands2008(std::ostream& out) {
    for (const CliCommand& command : kCommands)
        out << "  " << command.synopsis << "\n      " << command.summary << "\n";
    out << "  " << kUpdateCommand.synopsis << "\n      " << kUpdateCommand.summary << "\n";
}

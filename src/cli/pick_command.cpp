// Command "pick" of the command-line companion: a flash or a prognostic pick.
#include <ostream>

#include "base/game.h"
#include "base/services.h"
#include "cli/cli.h"
#include "core/pickers/flash_pick.h"
#include "core/pickers/prognostic_pick.h"
#include "core/stats/statistics.h"

namespace {

int RunPick(CliContext& context, const CliArgs& args) {
    const std::string& kind = args.word;
    const std::string value = *args.Text("--count");
    long count = 0;
    const Game& game = *context.game;
    if (!ParseInt(value, count) || !game.IsPickCount(count))
        return context.Usage("--count must be a whole number from " + std::to_string(game.picks.lowest) +
                             " to " + std::to_string(game.picks.highest));
    const bool seeded = args.Has("--seed");
    const long seed = args.Integer("--seed").value_or(0);

    CSharedRandom& random = SharedRandom();
    NumberSet picked;
    if (kind == "flash") {
        // Without a seed, as the first click of a freshly started program.
        random.Seed(seeded ? static_cast<std::uint32_t>(seed) : FlashSeed(App().clock->Now(), 1));
        picked = FlashPick(game.numbers, random, static_cast<int>(count));
    } else {
        CHistory history(*context.game);
        if (!context.Load(history)) return kCliFailure;
        RefreshTotals(history);
        // Without a seed, from the clock, as the window's first prognostic of a run.
        random.Seed(static_cast<std::uint32_t>(seeded ? seed : App().clock->Now()));
        picked = PrognosticPick(game.numbers, random, BuildPool(history), static_cast<int>(count));
    }
    *context.out << FormatPickedNumbers(picked) << "\n";
    return kCliOk;
}

const char* const kPicks[] = {"flash", "prognostic"};
const CliOption kPickOptions[] = {{"--count", CliOption::Value::Text, true},
                                  {"--seed", CliOption::Value::Integer}};

}  // namespace

extern const CliCommand kPickCommand{
    "pick",
    "pick flash|prognostic --count N [--seed S]",
    "N numbers (6 to 10) picked at random, or weighted by the history",
    {.options = kPickOptions, .words = kPicks, .missingWord = "say flash or prognostic", .wordName = "pick"},
    RunPick};

// Command "pick" of the command-line companion: a flash or a prognostic pick.
#include <ostream>

#include "base/game.h"
#include "base/services.h"
#include "cli/cli.h"
#include "core/pickers/flash_pick.h"
#include "core/pickers/prognostic_pick.h"
#include "core/stats/statistics.h"

namespace {

int RunPick(CliContext& context) {
    std::vector<std::string> args = context.args;
    if (args.empty()) return context.Usage("say flash or prognostic");
    const std::string kind = args.front();
    args.erase(args.begin());
    if (kind != "flash" && kind != "prognostic") return context.Usage("unknown pick " + kind);

    std::string value;
    long count = 0, seed = 0;
    if (!TakeOption(args, "--count", value)) return context.Usage("--count is required");
    if (!ParseInt(value, count) || !IsPickCount(count))
        return context.Usage("--count must be a whole number from 6 to 10");
    const bool seeded = TakeOption(args, "--seed", value);
    if (seeded && !ParseInt(value, seed)) return context.Usage("--seed needs a whole number");
    if (!args.empty()) return context.Usage("unexpected argument " + args.front());

    CSharedRandom& random = SharedRandom();
    NumberSet picked;
    if (kind == "flash") {
        // Without a seed, as the first click of a freshly started program.
        random.Seed(seeded ? static_cast<std::uint32_t>(seed) : FlashSeed(App().clock->Now(), 1));
        picked = FlashPick(random, static_cast<int>(count));
    } else {
        CHistory history;
        if (!context.Load(history)) return kCliFailure;
        RefreshTotals(history);
        // Without a seed, from the clock, as the window's first prognostic of a run.
        random.Seed(static_cast<std::uint32_t>(seeded ? seed : App().clock->Now()));
        picked = PrognosticPick(random, BuildPool(history), static_cast<int>(count));
    }
    *context.out << FormatPickedNumbers(picked) << "\n";
    return kCliOk;
}

}  // namespace

extern const CliCommand kPickCommand{"pick", "pick flash|prognostic --count N [--seed S]",
                                     "N numbers (6 to 10) picked at random, or weighted by the history",
                                     RunPick};

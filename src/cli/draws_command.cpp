// Command "draws": every loaded draw.
#include <ostream>

#include "cli/cli.h"

namespace {

// The whole history is walked in the order of drawList. A failed load returns before the header
// goes out, so no part of the table is printed; a history without draws gives the header alone.
int RunDraws(CliContext& context, const CliArgs&) {
    CHistory history(*context.game);
    if (!context.Load(history)) return kCliFailure;
    std::ostream& out = *context.out;
    out << "date;numbers;complementary\n";
    for (const CDraw* draw : history.drawList)
        out << draw->dateText() << ';' << PrintableText(draw->numbersText()) << ';'
            << PrintableText(draw->complementaryText()) << "\n";
    return kCliOk;
}

}  // namespace

extern const CliCommand kDrawsCommand{
    "draws", "draws", "every loaded draw with its date, numbers and complementary", {}, RunDraws};

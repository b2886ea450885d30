// Command "summary": the four top-ten texts of the main window.
#include <ostream>

#include "cli/cli.h"
#include "core/stats/statistics.h"

namespace {

int RunSummary(CliContext& context, const CliArgs&) {
    CHistory history(*context.game);
    if (!context.Load(history)) return kCliFailure;
    // Both builders below read history.numberList, so the history has to be loaded and its totals
    // refreshed first.
    RefreshTotals(history);
    // Each builder fills two of these texts through its output arguments; nothing is printed until
    // all four are ready.
    std::string most, least, recent, oldest;
    BuildCountSummaries(history.numberList, most, least);
    BuildDateSummaries(history.numberList, recent, oldest);
    *context.out << "most;" << most << "\nleast;" << least << "\nrecent;" << recent << "\noldest;" << oldest
                 << "\n";
    return kCliOk;
}

}  // namespace

extern const CliCommand kSummaryCommand{
    "summary",
    "summary",
    "the ten most and least frequent numbers, the ten most recent and oldest",
    {},
    RunSummary};

// Command "stats": each number's count and last date, over the whole history or a period.
#include <ostream>

#include "cli/cli.h"
#include "core/stats/statistics.h"

namespace {

// A null date leaves the third field empty but keeps its separator, so a row still has three
// fields: number 12 with count 0 and no date prints as "12;0;".
void PrintStat(std::ostream& out, const CNumberStat& n, int count, const std::time_t* date) {
    out << n.number << ';' << count << ';' << (date ? FormatDate(*date) : std::string()) << "\n";
}

int RunStats(CliContext& context, const CliArgs& args) {
    CHistory history(*context.game);
    const Period period = args.period;
    if (!context.Load(history)) return kCliFailure;
    std::ostream& out = *context.out;
    if (period.mode == PeriodMode::Whole) {
        // The loop below reads count and lastDate, so the totals are refreshed between loading and
        // printing.
        RefreshTotals(history);
        out << "number;count;last_date\n";
        for (const CNumberStat* stat : history.numberList) PrintStat(out, *stat, stat->count, stat->lastDate);
        return kCliOk;
    }
    CNumberRefList result;
    const PeriodResult computed = ComputePeriod(history, period, result);
    // The refusal comes before the header line is written, so a failed period leaves no half table
    // on the output.
    if (!computed) return context.Fail(PeriodRefusal(period.mode, computed.error()));
    out << "number;count;last_date\n";
    // A period has its own fields, periodCount and periodLastDate; count and lastDate belong to
    // the whole-history branch above.
    for (const CNumberStat* stat : result) PrintStat(out, *stat, stat->periodCount, stat->periodLastDate);
    return kCliOk;
}

}  // namespace

extern const CliCommand kStatsCommand{"stats",
                                      "stats [--last-draws N | --last-years N | --year Y]",
                                      "each number's count and last date, over the whole history or a period",
                                      {.period = true},
                                      RunStats};

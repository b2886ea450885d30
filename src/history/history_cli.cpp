// Commands "stats" and "draws" of the command-line companion.
#include <ostream>

#include "app/cli.h"
#include "history/records.h"
#include "stats/statistics.h"

namespace {

// Count and date are passed separately from the record so that one row layout serves both the
// whole-history and the period figures. A null date leaves the last field empty, as in "7;0;".
void PrintStat(std::ostream& out, const CNumberStat& n, int count, const std::time_t* date) {
    out << n.number << ';' << count << ';' << (date ? FormatDate(*date) : std::string()) << "\n";
}

// Options are parsed before the history is loaded, so a usage error costs no load. Whatever
// TakePeriodOption leaves in args is refused.
int RunStats(CliContext& context) {
    CHistory history;
    std::vector<std::string> args = context.args;
    int period = 0, n = 0;
    TakePeriodOption(args, period, n);
    if (!args.empty()) return context.Usage("unexpected argument " + args.front());
    if (!context.Load(history)) return kCliFailure;
    std::ostream& out = *context.out;
    // Period 0 means the whole history; 1, 2 and 3 select the last n draws, the last n years and
    // the year n.
    if (period == 0) {
        // The rows below read count and lastDate straight from the records, so the totals are
        // brought up to date first.
        RefreshTotals(history);
        out << "number;count;last_date\n";
        for (const CNumberStat* stat : history.numberList) PrintStat(out, *stat, stat->count, stat->lastDate);
        return kCliOk;
    }
    CNumberRefList result;
    std::string refusal;
    // Stays false unless the chosen computation succeeds. The header is written only after that
    // test, so a refusal goes to err and leaves out without a partial table.
    bool ok = false;
    if (period == 1) ok = ComputePeriodLastDraws(history, n, result, refusal);
    if (period == 2) ok = ComputePeriodLastYears(history, n, result, refusal);
    if (period == 3) ok = ComputePeriodOneYear(history, n, result, refusal);
    if (!ok) {
        *context.err << refusal << '\n';
        return kCliFailure;
    }
    out << "number;count;last_date\n";
    // The result holds non-owning pointers, so history must outlive this loop.
    for (const CNumberStat* stat : result) PrintStat(out, *stat, stat->periodCount, stat->periodLastDate);
    return kCliOk;
}

int RunDraws(CliContext& context) {
    if (!context.args.empty()) return context.Usage("unexpected argument " + context.args.front());
    CHistory history;
    if (!context.Load(history)) return kCliFailure;
    std::ostream& out = *context.out;
    out << "date;numbers;complementary\n";
    for (const CDraw* draw : history.drawList)
        out << draw->dateText() << ';' << PrintableText(draw->numbersText()) << ';'
            << PrintableText(draw->complementaryText()) << "\n";
    return kCliOk;
}

// Constructed during static initialization, which hands the name, usage, help text and handler to
// CliRegistrar without a call from elsewhere in this file.
const CliRegistrar stats({"stats", "stats [--last-draws N | --last-years N | --year Y]",
                          "each number's count and last date, over the whole history or a period",
                          RunStats});
const CliRegistrar draws({"draws", "draws", "every loaded draw with its date, numbers and complementary",
                          RunDraws});

}  // namespace

// Command "stats": each number's count and last date, over the whole history or a period.
#include <climits>
#include <ostream>

#include "cli/cli.h"
#include "stats/statistics.h"

namespace {

void PrintStat(std::ostream& out, const CNumberStat& n, int count, const std::time_t* date) {
    out << n.number << ';' << count << ';' << (date ? FormatDate(*date) : std::string()) << "\n";
}

int RunStats(CliContext& context) {
    CHistory history;
    std::string value;
    std::vector<std::string> args = context.args;
    long n = 0;
    const char* option = nullptr;
    for (const char* name : {"--last-draws", "--last-years", "--year"}) {
        if (!TakeOption(args, name, value)) continue;
        if (option) return context.Usage("give one period only");
        if (!ParseInt(value, n) || n < INT_MIN || n > INT_MAX)
            return context.Usage(std::string(name) + " needs a whole number");
        option = name;
    }
    if (!args.empty()) return context.Usage("unexpected argument " + args.front());
    if (!context.Load(history)) return kCliFailure;
    std::ostream& out = *context.out;
    if (!option) {
        RefreshTotals(history.numberList);
        out << "number;count;last_date\n";
        for (const CNumberStat* stat : history.numberList) PrintStat(out, *stat, stat->count, stat->lastDate);
        return kCliOk;
    }
    const std::string period = option;
    CNumberRefList result;
    const PeriodResult computed = period == "--last-draws"   ? ComputePeriodLastDraws(history, static_cast<int>(n), result)
                                  : period == "--last-years" ? ComputePeriodLastYears(history, static_cast<int>(n), result)
                                                             : ComputePeriodOneYear(history, static_cast<int>(n), result);
    if (!computed)
        return context.Fail(period + " must be from " + std::to_string(computed.error().lowest) + " to " +
                            std::to_string(computed.error().highest));
    out << "number;count;last_date\n";
    for (const CNumberStat* stat : result) PrintStat(out, *stat, stat->periodCount, stat->periodLastDate);
    return kCliOk;
}

}  // namespace

extern const CliCommand kStatsCommand{
    "stats", "stats [--last-draws N | --last-years N | --year Y]",
    "each number's count and last date, over the whole history or a period", RunStats};

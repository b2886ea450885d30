/*
 * Works out how often and how recently each number was drawn, over the whole history or a chosen
 * period. For a period, SelectPeriod turns a mode and n into ranges over the history's lists,
 * AccumulatePeriod counts the draws of each range, and Finish adds the undrawn numbers and sorts.
 * The figures are written into the history's shared number records and a result list merely refers
 * to them, so a new calculation overwrites the figures behind an earlier result.
 */
#include "stats/statistics.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

#include "base/game.h"
#include "base/text.h"

namespace {

// Equal keys are ordered by number, because std::sort alone leaves ties in no set order.
template <class Key>
void SortBy(CNumberRefList& list, Key key) {
    std::sort(list.Items().begin(), list.Items().end(), [&](const CNumberStat* a, const CNumberStat* b) {
        auto ka = key(a), kb = key(b);
        return ka != kb ? ka < kb : a->number < b->number;
    });
}

// Up to ten numbers from first on, joined by " - ".
template <class It>
std::string JoinNumbers(It first, It last) {
    std::string text;
    for (int taken = 0; first != last && taken < 10; ++first, ++taken)
        AppendJoined(text, std::to_string((*first)->number));
    return text;
}

void Finish(const CHistory& history, CNumberRefList& result) {
    CompleteResultList(history.numberList, result);
    SortByNumber(result);
}

}  // namespace

void SortByNumber(CNumberRefList& list) {
    // With a constant key each comparison falls through to the number.
    SortBy(list, [](const CNumberStat*) { return 0; });
}

void SortByCount(CNumberRefList& list, StatSet set) {
    if (set == StatSet::Totals)
        SortBy(list, [](const CNumberStat* n) { return n->count; });
    else
        SortBy(list, [](const CNumberStat* n) { return n->periodCount; });
}

void SortByLastDate(CNumberRefList& list, StatSet set) {
    if (set == StatSet::Totals)
        SortBy(list, [](const CNumberStat* n) { return DateValue(n->lastDate); });
    else
        SortBy(list, [](const CNumberStat* n) { return DateValue(n->periodLastDate); });
}

void RefreshTotals(CNumberRefList& numbers) {
    for (CNumberStat* n : numbers) {
        n->RefreshCount();
        n->RefreshLastDate();
        // The most recent date, not the date of the last line: a draw typed in late goes to
        // the end of the file. On ties the later line, so a file in date order gives the last.
        for (const CDraw* draw : n->draws)
            if (draw->date >= *n->lastDate) n->lastDate = &draw->date;
    }
}

// Leaves list sorted by count. Reading it backwards also turns ties round: if 3 and 8 share the
// highest count, most starts with "8 - 3".
void BuildCountSummaries(CNumberRefList& list, std::string& most, std::string& least) {
    SortByCount(list, StatSet::Totals);
    least = JoinNumbers(list.begin(), list.end());
    most = JoinNumbers(list.rbegin(), list.rend());
}

void BuildDateSummaries(CNumberRefList& list, std::string& recent, std::string& oldest) {
    SortByLastDate(list, StatSet::Totals);
    oldest = JoinNumbers(list.begin(), list.end());
    recent = JoinNumbers(list.rbegin(), list.rend());
}

void AccumulatePeriod(CRefList<CDraw>::iterator first, CRefList<CDraw>::iterator last,
                      CNumberRefList& result) {
    // Membership by identity, kept in a table by number instead of a search of result for
    // every appearance.
    std::array<const CNumberStat*, 50> seen{};
    for (const CNumberStat* n : result)
        if (n->number >= 0 && n->number < 50) seen[static_cast<std::size_t>(n->number)] = n;
    for (; first != last; ++first) {
        CDraw* draw = *first;
        for (CNumberStat* n : draw->numbers) {
            bool known = n->number >= 0 && n->number < 50 ? seen[static_cast<std::size_t>(n->number)] == n
                                                          : result.Contains(n);
            if (!known) {
                // Wipes what an earlier period left in the record, at its first appearance in this
                // one. Being in result marks a number as already wiped, so result must start empty
                // and be kept across all ranges of one period.
                n->ClearPeriod();
                result.Append(n);
                if (n->number >= 0 && n->number < 50) seen[static_cast<std::size_t>(n->number)] = n;
            }
            ++n->periodCount;
            // The most recent date of the period, whatever the order of the file.
            if (!n->periodLastDate || draw->date >= *n->periodLastDate) n->periodLastDate = &draw->date;
        }
    }
}

void CompleteResultList(const CNumberRefList& numberList, CNumberRefList& result) {
    if (result.Count() == kHighestNumber) return;
    CNumberRefList missing;
    for (CNumberStat* n : numberList) {
        if (result.Contains(n)) continue;
        // A number not drawn in the period may still hold the figures of an earlier one.
        n->ClearPeriod();
        missing.Append(n);
    }
    for (CNumberStat* n : missing) result.Append(n);
}

// The ranges are iterators into the history's own lists, so they hold while those lists are
// unchanged. On failure ranges is left empty and the result carries the accepted limits.
PeriodResult SelectPeriod(const CHistory& history, PeriodMode mode, int n, std::vector<DrawRange>& ranges) {
    ranges.clear();
    const auto& all = history.drawList;
    switch (mode) {
        case PeriodMode::Whole:
            ranges.push_back({all.begin(), all.end()});
            return {};
        case PeriodMode::LastDraws:
            if (n < 1 || n > history.drawCount) return Fail(OutOfRange{1, history.drawCount});
            // drawCount may lag behind the list only if the list grew after the load; count from its end.
            ranges.push_back({all.end() - std::min<long>(n, static_cast<long>(all.Count())), all.end()});
            return {};
        case PeriodMode::LastYears: {
            if (n < 1 || n > history.yearSpan) return Fail(OutOfRange{1, history.yearSpan});
            const auto& years = history.yearList;
            // Takes the tail of yearList, which must therefore run from oldest to newest. With 30
            // records and n = 2, first is 28 and records 28 and 29 are used. If n exceeds the
            // number of records, first is negative and the loop starts at 0.
            long first = static_cast<long>(years.Count()) - n;
            for (long i = std::max(0L, first); i < static_cast<long>(years.Count()); ++i) {
                const CDrawYear* year = years.At(static_cast<std::size_t>(i));
                ranges.push_back({year->draws.begin(), year->draws.end()});
            }
            return {};
        }
        case PeriodMode::OneYear: {
            // A year beyond 16 bits must not wrap around onto one of the records.
            const CDrawYear* record =
                n >= INT16_MIN && n <= INT16_MAX ? history.FindYear(static_cast<std::int16_t>(n)) : nullptr;
            if (!record) return Fail(OutOfRange{kFirstYear, history.currentYear});
            ranges.push_back({record->draws.begin(), record->draws.end()});
            return {};
        }
    }
    // Reached for a mode without a case above; the limits 0 to -1 admit no value.
    return Fail(OutOfRange{0, -1});
}

PeriodResult SelectPeriodDraws(const CHistory& history, PeriodMode mode, int n, std::vector<CDraw*>& draws) {
    draws.clear();
    std::vector<DrawRange> ranges;
    if (PeriodResult selected = SelectPeriod(history, mode, n, ranges); !selected) return selected;
    for (const DrawRange& r : ranges) draws.insert(draws.end(), r.first, r.second);
    return {};
}

namespace {

PeriodResult ComputePeriod(const CHistory& history, PeriodMode mode, int n, CNumberRefList& result) {
    // Emptied before the period is checked, so a refused n leaves an empty list instead of the
    // previous result.
    result.RemoveAll();
    std::vector<DrawRange> ranges;
    if (PeriodResult selected = SelectPeriod(history, mode, n, ranges); !selected) return selected;
    for (const DrawRange& r : ranges) AccumulatePeriod(r.first, r.second, result);
    Finish(history, result);
    return {};
}

}  // namespace

PeriodResult ComputePeriodLastDraws(const CHistory& history, int n, CNumberRefList& result) {
    return ComputePeriod(history, PeriodMode::LastDraws, n, result);
}

PeriodResult ComputePeriodLastYears(const CHistory& history, int n, CNumberRefList& result) {
    return ComputePeriod(history, PeriodMode::LastYears, n, result);
}

PeriodResult ComputePeriodOneYear(const CHistory& history, int year, CNumberRefList& result) {
    return ComputePeriod(history, PeriodMode::OneYear, year, result);
}

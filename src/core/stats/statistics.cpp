#include "core/stats/statistics.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <limits>
#include <vector>

#include "base/game.h"
#include "base/text.h"

namespace {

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
        // The loader found it already, for a list it has not changed since.
        const CDraw* newest;
        if (n->draws.KnowsNewest(newest)) {
            if (newest) n->lastDate = &newest->date;
            continue;
        }
        for (const CDraw* draw : n->draws)
            if (draw->date >= *n->lastDate) n->lastDate = &draw->date;
    }
}

void RefreshTotals(CHistory& history) {
    bool walk = false;
    for (CNumberStat* n : history.numberList) {
        n->RefreshCount();
        n->RefreshLastDate();
        // The loader found each number's most recent draw as it read them; a list changed since
        // does not know it.
        const CDraw* newest;
        if (!n->draws.KnowsNewest(newest))
            walk = true;
        else if (newest)
            n->lastDate = &newest->date;
    }
    if (!walk) return;
    // The same most recent dates in one pass over the draws: a number's draws are the draws of
    // drawList that hold it, in the same order, so each number meets the same dates in the same
    // order as in the walk of its own list, and the draws are read once, in memory order.
    for (const CDraw* draw : history.drawList)
        for (CNumberStat* n : draw->numbers)
            if (n && (!n->lastDate || draw->date >= *n->lastDate)) n->lastDate = &draw->date;
}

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
    // The walk counts into a small table of its own, keyed by the records' slots as the draws
    // hold them, so that it reads no record; the records get their counts and dates at the end.
    // A record is met by identity (its slot), first in result, then in the order of the walk.
    struct Tally {
        std::uint16_t slot = 0;  // 0: an empty place
        CNumberStat* record = nullptr;
        std::int32_t count = 0;
        std::size_t lastAt = 0;  // 1 + the place in the walk of the last draw that held it, or 0
        std::time_t newest = 0;  // the most recent date so far, at newestAt
        const std::time_t* newestAt = nullptr;
        void Meet(const std::time_t& date) {
            if (!newestAt || date >= newest) {
                newest = date;
                newestAt = &date;
            }
        }
    };
    constexpr std::size_t kPlaces = 64;  // the slots of one history's records (62 at most) differ below 64
    std::array<Tally, kPlaces> table{};
    std::vector<Tally> others;  // the records whose place was taken
    auto find = [&](std::uint16_t slot) -> Tally* {
        Tally& place = table[slot % kPlaces];
        if (place.slot == slot) return &place;
        for (Tally& t : others)
            if (t.slot == slot) return &t;
        return nullptr;
    };
    auto add = [&](CNumberStat* record) -> Tally& {
        Tally t{record->Slot(), record, 0, 0, DateValue(record->periodLastDate), record->periodLastDate};
        Tally& place = table[t.slot % kPlaces];
        if (place.slot == 0) return place = t;
        others.push_back(t);
        return others.back();
    };
    for (CNumberStat* n : result)
        if (!find(n->Slot())) add(n);

    // The walk notes where each number was last seen; when the draws come in date order (as
    // files are written), that is each number's most recent date, the later line on a tie, and
    // no date needs comparing per number. Otherwise a second walk compares them.
    const long total = last - first;
    static const CRefList<CDraw> kNoDraws;
    const auto draws = (total > 0 ? *first.List() : kNoDraws).Items();
    const std::size_t from = total > 0 ? static_cast<std::size_t>(first.Index()) : 0;
    bool ordered = true;
    std::time_t previous = std::numeric_limits<std::time_t>::min();
    for (long i = 0; i < total; ++i) {
        const CDraw* draw = draws[from + static_cast<std::size_t>(i)];
        ordered &= draw->date >= previous;
        previous = draw->date;
        const CDrawNumbers& numbers = draw->numbers;
        for (std::size_t k = 0, size = numbers.Count(); k < size; ++k) {
            const std::uint16_t slot = numbers.SlotAt(k);
            Tally* t = &table[slot % kPlaces];
            if (t->slot != slot || slot == 0) {
                CNumberStat* n = numbers.At(k);
                if (!n) continue;  // a null reference counts for nothing
                t = find(slot);
                if (!t) {
                    n->ClearPeriod();
                    result.Append(n);
                    t = &add(n);
                }
            }
            ++t->count;
            t->lastAt = static_cast<std::size_t>(i) + 1;
        }
    }
    if (ordered) {
        auto newest = [&](Tally& t) {
            if (t.lastAt) t.Meet(draws[from + t.lastAt - 1]->date);
        };
        for (Tally& t : table) newest(t);
        for (Tally& t : others) newest(t);
    } else {
        for (long i = 0; i < total; ++i) {
            const CDraw* draw = draws[from + static_cast<std::size_t>(i)];
            for (std::size_t k = 0, size = draw->numbers.Count(); k < size; ++k)
                if (Tally* t = draw->numbers.SlotAt(k) ? find(draw->numbers.SlotAt(k)) : nullptr)
                    t->Meet(draw->date);
        }
    }
    auto settle = [](const Tally& t) {
        t.record->periodCount += t.count;
        t.record->periodLastDate = t.newestAt;
    };
    for (const Tally& t : table)
        if (t.slot) settle(t);
    for (const Tally& t : others) settle(t);
}

void CompleteResultList(const CNumberRefList& numberList, CNumberRefList& result) {
    if (result.Count() == numberList.Count()) return;
    CNumberRefList missing;
    for (CNumberStat* n : numberList) {
        if (result.Contains(n)) continue;
        n->ClearPeriod();
        missing.Append(n);
    }
    for (CNumberStat* n : missing) result.Append(n);
}

PeriodResult SelectPeriod(const CHistory& history, Period period, std::vector<DrawRange>& ranges) {
    ranges.clear();
    const int n = period.n;
    const auto& all = history.drawList;
    switch (period.mode) {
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
            if (!record) return Fail(OutOfRange{history.game.FirstYear(), history.currentYear});
            ranges.push_back({record->draws.begin(), record->draws.end()});
            return {};
        }
    }
    return Fail(OutOfRange{0, -1});
}

PeriodResult SelectPeriodDraws(const CHistory& history, Period period, std::vector<CDraw*>& draws) {
    draws.clear();
    std::vector<DrawRange> ranges;
    if (PeriodResult selected = SelectPeriod(history, period, ranges); !selected) return selected;
    for (const DrawRange& r : ranges) draws.insert(draws.end(), r.first, r.second);
    return {};
}

PeriodResult ComputePeriod(const CHistory& history, Period period, CNumberRefList& result) {
    result.RemoveAll();
    std::vector<DrawRange> ranges;
    if (PeriodResult selected = SelectPeriod(history, period, ranges); !selected) return selected;
    for (const DrawRange& r : ranges) AccumulatePeriod(r.first, r.second, result);
    Finish(history, result);
    return {};
}

PeriodResult ComputePeriodLastDraws(const CHistory& history, int n, CNumberRefList& result) {
    return ComputePeriod(history, {PeriodMode::LastDraws, n}, result);
}

PeriodResult ComputePeriodLastYears(const CHistory& history, int n, CNumberRefList& result) {
    return ComputePeriod(history, {PeriodMode::LastYears, n}, result);
}

PeriodResult ComputePeriodOneYear(const CHistory& history, int year, CNumberRefList& result) {
    return ComputePeriod(history, {PeriodMode::OneYear, year}, result);
}

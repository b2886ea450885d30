// Totals and period statistics of the numbers, their orderings and the top-ten summaries.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/period.h"
#include "base/result.h"
#include "core/history/history.h"

// Which statistics give the key of an ordering: the totals or those of the chosen period.
enum class StatSet { Totals, Period };

// Ascending by key, then by number: a total order whatever the list's previous order.
void SortByNumber(CNumberRefList& list);
void SortByCount(CNumberRefList& list, StatSet set);
void SortByLastDate(CNumberRefList& list, StatSet set);

// count and lastDate of every record, from its draws.
void RefreshTotals(CNumberRefList& numbers);
// The same for the records of a history whose lists are as the loader made them (each number's
// draws are those of drawList that hold it, in order): one walk of drawList.
void RefreshTotals(CHistory& history);

// The ten least and most frequent numbers ("Les moins", "Les plus"), and the ten whose last
// appearance is the oldest and the most recent ("Anciens", "Récents"). Both reorder list.
void BuildCountSummaries(CNumberRefList& list, std::string& most, std::string& least);
void BuildDateSummaries(CNumberRefList& list, std::string& recent, std::string& oldest);

// Counts every appearance in draws [first, last) into the period statistics; a record is
// cleared and appended to result the first time it is met.
void AccumulatePeriod(CRefList<CDraw>::iterator first, CRefList<CDraw>::iterator last,
                      CNumberRefList& result);
// Appends, cleared, every record of numberList that result lacks, in numberList's order.
void CompleteResultList(const CNumberRefList& numberList, CNumberRefList& result);

// A period's n outside the bounds of its mode.
using PeriodResult = Result<void, OutOfRange>;

// The draws of a period in history order, oldest first, as runs of the history's own lists:
// the last n draws, the draws of the last n years (the first year never included), those of
// year n, or every draw (n unused). Gives the bounds when n lies outside them.
using DrawRange = std::pair<CRefList<CDraw>::iterator, CRefList<CDraw>::iterator>;
PeriodResult SelectPeriod(const CHistory& history, Period period, std::vector<DrawRange>& ranges);
// The same draws in one list.
PeriodResult SelectPeriodDraws(const CHistory& history, Period period, std::vector<CDraw*>& draws);

// The three periods: the last n draws, the last n years, one year. Each fills result (emptied
// first) with the game's records in number order, or gives the bounds.
PeriodResult ComputePeriodLastDraws(const CHistory& history, int n, CNumberRefList& result);
PeriodResult ComputePeriodLastYears(const CHistory& history, int n, CNumberRefList& result);
PeriodResult ComputePeriodOneYear(const CHistory& history, int year, CNumberRefList& result);
// The one of the three that the period names; the whole history as well.
PeriodResult ComputePeriod(const CHistory& history, Period period, CNumberRefList& result);

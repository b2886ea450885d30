// The game played since 06/10/2008: five numbers of 1..49 and a chance number of 1..10 a draw,
// and from 04/11/2019 an optional second draw of five numbers; its ranks and prices by period.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/game.h"

// A day as YYYYMMDD, which orders as the calendar does.
using DayNumber = std::int32_t;
constexpr DayNumber DayNumberOf(const CalendarDay& d) {
    return d.year * 10000 + d.month * 100 + d.day;
}

namespace game2008_rules {

using E = PrizeRank::Extra;
// 06/10/2008 - 04/03/2017: 5 + chance, 5, 4, 3, 2, the chance number with 0 or 1 good number.
inline constexpr PrizeRank kRanks2008[] = {{5, E::With}, {5, E::Without}, {4, E::Any},
                                           {3, E::Any},  {2, E::Any},     {1, E::With, 0}};
// From 06/03/2017: 5 + chance, 5, 4 + chance, 4, 3 + chance, 3, 2 + chance, 2, 0 or 1 + chance.
inline constexpr PrizeRank kRanks2017[] = {{5, E::With},    {5, E::Without}, {4, E::With},
                                           {4, E::Without}, {3, E::With},    {3, E::Without},
                                           {2, E::With},    {2, E::Without}, {1, E::With, 0}};
inline constexpr RankRules kRanks[] = {{{6, 10, 2008}, kRanks2008}, {{6, 3, 2017}, kRanks2017}};
// The second draw's four ranks: 5, 4, 3 and 2 good numbers.
inline constexpr PrizeRank kSecondDrawRanks[] = {{5}, {4}, {3}, {2}};
inline constexpr RankRules kSecondDrawRules[] = {{{4, 11, 2019}, kSecondDrawRanks}};
inline constexpr GridPrice kPrices[] = {
    {{6, 10, 2008}, 200, 0}, {{6, 3, 2017}, 220, 0}, {{4, 11, 2019}, 220, 80}};

}  // namespace game2008_rules

// The Loto since 06/10/2008: five numbers of 1..49 and a separate chance number of 1..10, grids
// and picks of 5 to 9 numbers and 1 to 10 chance numbers.
inline constexpr Game kLoto2008{
    .name = "2008",
    .numbers = {1, 49},
    .drawn = 5,
    .extra = {ExtraNumber::Kind::Separate, {1, 10}, {1, 10}},
    .picks = {5, 9},
    .matchesCounted = {0, 5},
    .firstDraw = {6, 10, 2008},
    .lastDraw = {},
    .secondDrawFrom = {4, 11, 2019},
    .historyHeader = "LOTO2008",
    .defaultHistoryName = "loto2008",
    .ranks = game2008_rules::kRanks,
    .secondDrawRanks = game2008_rules::kSecondDrawRules,
    .prices = game2008_rules::kPrices,
};

// What the game's code reads of kLoto2008, by short names.
namespace game2008 {

inline constexpr int kLowestNumber = kLoto2008.numbers.lowest;
inline constexpr int kHighestNumber = kLoto2008.numbers.highest;
inline constexpr int kDrawnNumbers = kLoto2008.drawn;
inline constexpr int kLowestChance = kLoto2008.extra.range.lowest;
inline constexpr int kHighestChance = kLoto2008.extra.range.highest;
inline constexpr int kFewestPicked = kLoto2008.picks.lowest;
inline constexpr int kMostPicked = kLoto2008.picks.highest;
inline constexpr int kFewestChances = kLoto2008.extra.picks.lowest;
inline constexpr int kMostChances = kLoto2008.extra.picks.highest;
inline constexpr DayNumber kFirstDay = DayNumberOf(kLoto2008.firstDraw);
inline constexpr int kFirstYear = kLoto2008.FirstYear();
inline constexpr DayNumber kFirstSecondDraw = DayNumberOf(kLoto2008.secondDrawFrom);
inline constexpr std::span<const PrizeRank> kSecondDrawRanks = kLoto2008.secondDrawRanks.front().ranks;
inline constexpr int kSecondRankCount = static_cast<int>(kSecondDrawRanks.size());
inline constexpr int kMostRanks = static_cast<int>(std::size(game2008_rules::kRanks2017));

static_assert(kFirstSecondDraw == DayNumberOf(kLoto2008.prices.back().from));
static_assert(kLoto2008.NumbersInDraw() <= kMostNumbersInADraw);
static_assert(kHighestNumber <= kHighestAnyGame);

// The ranks in force on day.
constexpr std::span<const PrizeRank> RanksOf(DayNumber day) {
    std::span<const PrizeRank> ranks = kLoto2008.ranks.front().ranks;
    for (const RankRules& rules : kLoto2008.ranks)
        if (day >= DayNumberOf(rules.from)) ranks = rules.ranks;
    return ranks;
}
// The first day of the ranks after those in force on day; a day after every draw when none.
constexpr DayNumber NextRanksDay(DayNumber day) {
    for (const RankRules& rules : kLoto2008.ranks)
        if (day < DayNumberOf(rules.from)) return DayNumberOf(rules.from);
    return 99991231;
}
// The price of one combination on day, in cents, without the second draw.
constexpr int PriceOf(DayNumber day) {
    int cents = kLoto2008.prices.front().cents;
    for (const GridPrice& price : kLoto2008.prices)
        if (day >= DayNumberOf(price.from)) cents = price.cents;
    return cents;
}

constexpr bool IsNumber(long n) {
    return kLoto2008.IsNumber(n);
}
constexpr bool IsChance(long n) {
    return kLoto2008.extra.range.Contains(n);
}
constexpr bool IsPickCount(long n) {
    return kLoto2008.IsPickCount(n);
}
constexpr bool IsChanceCount(long n) {
    return kLoto2008.extra.picks.Contains(n);
}

inline constexpr std::string_view kHistoryHeader = kLoto2008.historyHeader;
inline constexpr std::string_view kDefaultHistoryName = kLoto2008.defaultHistoryName;

}  // namespace game2008

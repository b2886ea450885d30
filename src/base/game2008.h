// The game played since 06/10/2008: five numbers of 1..49 and a chance number of 1..10 a draw,
// and from 04/11/2019 an optional second draw of five numbers; its ranks and prices by period.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// A day as YYYYMMDD, which orders as the calendar does.
using DayNumber = std::int32_t;

// One prize rank: how many of the five numbers, and whether the chance number must be (1), must
// not be (0) or may be (-1) the one drawn. A rank of "0 or 1 + chance" is fewestMatches 0,
// matches 1.
struct PrizeRank {
    int matches;
    int fewestMatches;
    int chance;
};

// The ranks and the price of a grid from a day on, until the next period.
struct GamePeriod {
    DayNumber from;
    std::int64_t priceCents;
    std::span<const PrizeRank> ranks;
};

namespace game2008 {

inline constexpr int kLowestNumber = 1;
inline constexpr int kHighestNumber = 49;
inline constexpr int kDrawnNumbers = 5;
inline constexpr int kLowestChance = 1;
inline constexpr int kHighestChance = 10;
inline constexpr int kFewestPicked = 5;
inline constexpr int kMostPicked = 9;
inline constexpr int kFewestChances = 1;
inline constexpr int kMostChances = 10;
inline constexpr DayNumber kFirstDay = 20081006;
inline constexpr int kFirstYear = 2008;
inline constexpr DayNumber kFirstSecondDraw = 20191104;
inline constexpr std::int64_t kSecondDrawPriceCents = 80;
inline constexpr int kMostRanks = 9;
inline constexpr int kSecondRankCount = 4;

inline constexpr PrizeRank kRanks2008[] = {{5, 5, 1}, {5, 5, 0}, {4, 4, -1}, {3, 3, -1}, {2, 2, -1}, {1, 0, 1}};
inline constexpr PrizeRank kRanks2017[] = {{5, 5, 1}, {5, 5, 0}, {4, 4, 1}, {4, 4, 0}, {3, 3, 1},
                                           {3, 3, 0}, {2, 2, 1}, {2, 2, 0}, {1, 0, 1}};
inline constexpr PrizeRank kSecondDrawRanks[] = {{5, 5, -1}, {4, 4, -1}, {3, 3, -1}, {2, 2, -1}};

inline constexpr std::array<GamePeriod, 2> kPeriods = {{{20081006, 200, kRanks2008}, {20170306, 220, kRanks2017}}};

// The period whose rules hold on day.
constexpr const GamePeriod& PeriodOf(DayNumber day) {
    return day >= kPeriods[1].from ? kPeriods[1] : kPeriods[0];
}

constexpr bool IsNumber(long n) {
    return n >= kLowestNumber && n <= kHighestNumber;
}
constexpr bool IsChance(long n) {
    return n >= kLowestChance && n <= kHighestChance;
}
constexpr bool IsPickCount(long n) {
    return n >= kFewestPicked && n <= kMostPicked;
}
constexpr bool IsChanceCount(long n) {
    return n >= kFewestChances && n <= kMostChances;
}

// The first line of the game's history file, and the file's name when none is given.
inline constexpr std::string_view kHistoryHeader = "LOTO2008";
inline constexpr std::string_view kDefaultHistoryName = "loto2008";

}  // namespace game2008

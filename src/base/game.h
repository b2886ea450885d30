// The games' descriptions: what a draw holds, what a grid may hold, when the game began and how
// its history file starts and is named. Each game is one constant Game; the code is handed the
// description it works for and types none of these figures again.
#pragma once

#include <span>
#include <string_view>

// The numbers lowest..highest, both included.
struct NumberRange {
    int lowest = 0;
    int highest = -1;

    constexpr int Count() const { return highest < lowest ? 0 : highest - lowest + 1; }
    constexpr bool Contains(long n) const { return n >= lowest && n <= highest; }
    constexpr bool operator==(const NumberRange&) const = default;
};

// A day of the calendar, as the operator writes it.
struct CalendarDay {
    int day = 0;
    int month = 0;
    int year = 0;
    constexpr bool operator==(const CalendarDay&) const = default;
    constexpr bool operator<(const CalendarDay& other) const {
        return year != other.year     ? year < other.year
               : month != other.month ? month < other.month
                                      : day < other.day;
    }
};

// The number drawn beside the main ones.
struct ExtraNumber {
    enum class Kind {
        None,
        Complementary,  // one more ball of the main numbers' range, drawn after them
        Separate,       // a number of a range of its own, drawn apart from the main ones
    };
    Kind kind = Kind::None;
    NumberRange range;  // Complementary: the main numbers' range
    NumberRange picks;  // how many of them a grid holds (Separate); 0..0 when a grid names none
};

// A rank of prizes: a draw whose main numbers hold `matches` of the grid's, with or without the
// extra number as `extra` says.
struct PrizeRank {
    enum class Extra { Any, With, Without };
    int matches = 0;
    Extra extra = Extra::Any;
};

// The ranks in force from a day on (until the next entry's day), best first.
struct RankRules {
    CalendarDay from;
    std::span<const PrizeRank> ranks;
};

// The price of one combination from a day on, in euro cents; secondDrawCents is what playing
// the second draw adds (0 when there is none).
struct GridPrice {
    CalendarDay from;
    int cents = 0;
    int secondDrawCents = 0;
};

struct Game {
    std::string_view name;  // as the companion's --game names it: the year of the first draw
    NumberRange numbers;    // the main numbers
    int drawn = 0;          // main numbers in a draw
    ExtraNumber extra;
    NumberRange picks;           // how many main numbers a grid or a pick holds
    NumberRange matchesCounted;  // the win check's rows: draws with this many of the grid's main numbers
    CalendarDay firstDraw;
    CalendarDay lastDraw;        // year 0 while the game is drawn
    CalendarDay secondDrawFrom;  // a second draw of `drawn` main numbers follows from this day; year 0: none
    std::string_view historyHeader;       // the first line of its history file
    std::string_view defaultHistoryName;  // the history file's name when the settings give none
    std::span<const RankRules> ranks;     // oldest first
    std::span<const RankRules> secondDrawRanks;
    std::span<const GridPrice> prices;  // oldest first; empty when unknown

    constexpr bool IsNumber(long n) const { return numbers.Contains(n); }
    constexpr bool IsPickCount(long n) const { return picks.Contains(n); }
    constexpr int FirstYear() const { return firstDraw.year; }
    constexpr bool HasSecondDraw() const { return secondDrawFrom.year != 0; }
    constexpr bool HasComplementary() const { return extra.kind == ExtraNumber::Kind::Complementary; }
    // The balls of one draw taken from the main range: the main numbers and the complementary.
    constexpr int BallsFromMainRange() const { return drawn + (HasComplementary() ? 1 : 0); }
    // Every number a draw gives, the extra one included.
    constexpr int NumbersInDraw() const { return drawn + (extra.kind == ExtraNumber::Kind::None ? 0 : 1); }
};

// The most numbers a draw of any game gives, the extra one included: the room of a draw's record.
inline constexpr int kMostNumbersInADraw = 7;

// The highest number any game may use: a NumberSet holds 1..62 in one word, whose top bit the
// draws' records keep for a mark of their own.
inline constexpr int kHighestAnyGame = 62;

// The 6/49 Loto, 19/05/1976 to 04/10/2008: six numbers and a complementary of 1..49, grids and
// picks of 6 to 10 numbers, checked for 3 to 6 good numbers. Its history keeps no payouts, so
// it carries no ranks or prices.
inline constexpr Game kLoto1976{
    .name = "1976",
    .numbers = {1, 49},
    .drawn = 6,
    .extra = {ExtraNumber::Kind::Complementary, {1, 49}, {0, 0}},
    .picks = {6, 10},
    .matchesCounted = {3, 6},
    .firstDraw = {19, 5, 1976},
    .lastDraw = {4, 10, 2008},
    .secondDrawFrom = {},
    .historyHeader = "TIRAGES",
    .defaultHistoryName = "loto",
    .ranks = {},
    .secondDrawRanks = {},
    .prices = {},
};

static_assert(kLoto1976.numbers.highest <= kHighestAnyGame);
static_assert(kLoto1976.NumbersInDraw() <= kMostNumbersInADraw);

// The game's vocabulary: six numbers and a complementary one drawn out of 1..49, draws since
// 1976, grids and picks of 6 to 10 numbers, and the history file's first line.
#pragma once

#include <string_view>

inline constexpr int kLowestNumber = 1;
inline constexpr int kHighestNumber = 49;  // also how many numbers there are
inline constexpr int kMainNumbers = 6;
inline constexpr int kDrawnNumbers = 7;  // the six and the complementary
inline constexpr int kFirstYear = 1976;
inline constexpr int kFewestPicked = 6;
inline constexpr int kMostPicked = 10;

constexpr bool IsGameNumber(long n) {
    return n >= kLowestNumber && n <= kHighestNumber;
}
// A grid to check, or a pick to make, holds this many numbers.
constexpr bool IsPickCount(long n) {
    return n >= kFewestPicked && n <= kMostPicked;
}

// The first line of every history file.
inline constexpr std::string_view kHistoryHeader = "TIRAGES";
// The history file's name when the profile gives none, resolved against the working directory.
inline constexpr std::string_view kDefaultHistoryName = "loto";

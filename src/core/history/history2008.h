// The history of the game played since 2008: its draws in file order, the prize figures that
// came with them, and the reader and writer of its file.
//
// The file: the header line "LOTO2008", then one line per draw, oldest first, CR LF:
//   id;YYYYMMDD;n1;n2;n3;n4;n5;chance;s1;s2;s3;s4;s5;ranks;second_ranks
// s1..s5 are the second draw's numbers, all five empty when there is none. ranks holds each
// rank's "winners/cents", rank 1 first, joined by ","; the amount is empty when nobody won the
// rank; the whole field is empty when the figures are not known. second_ranks is the same for
// the second draw's four ranks.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/game2008.h"
#include "base/result.h"
#include "core/history/history.h"

// One rank's figures in one draw: how many won it, and what each won, in cents, when someone did.
struct RankPrize {
    std::int64_t winners = 0;
    std::optional<std::int64_t> cents;
    bool operator==(const RankPrize&) const = default;
};

// The figures of up to N ranks, in place: a vector each would be two allocations a draw.
template <std::size_t N>
class RankList {
public:
    RankList() = default;
    RankList(std::initializer_list<RankPrize> items) {
        for (const RankPrize& p : items) push_back(p);
    }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    void clear() { count_ = 0; }
    bool push_back(const RankPrize& p) {
        if (count_ == N) return false;
        items_[count_++] = p;
        return true;
    }
    const RankPrize& operator[](std::size_t i) const { return items_[i]; }
    const RankPrize* begin() const { return items_.data(); }
    const RankPrize* end() const { return items_.data() + count_; }
    bool operator==(const RankList& other) const {
        return count_ == other.count_ && std::equal(begin(), end(), other.begin());
    }

private:
    std::array<RankPrize, N> items_{};
    std::size_t count_ = 0;
};

struct DrawPrizes {
    RankList<game2008::kMostRanks> ranks;  // 6 or 9, as the draw's period has; empty when not known
    RankList<game2008::kSecondRankCount> secondRanks;  // 4 with a second draw's figures, else empty
    bool operator==(const DrawPrizes&) const = default;
};

// A draw as the file holds it: 32 bytes, so that a million of them stay small; the prize
// figures, rare beside them in a generated file, lie apart.
struct Draw2008 {
    std::time_t date = 0;
    DayNumber day = 0;                                            // YYYYMMDD
    std::uint32_t id = 0;                                         // the operator's draw id
    std::array<std::uint8_t, game2008::kDrawnNumbers> numbers{};  // as drawn
    std::uint8_t chance = 0;
    std::array<std::uint8_t, game2008::kDrawnNumbers> second{};  // all 0 without a second draw
    std::uint8_t hasSecond = 0;
    std::int32_t prizes = -1;  // index into History2008::prizes, -1 when none
    int Year() const { return day / 10000; }
};

struct History2008 {
    std::vector<Draw2008> draws;
    std::vector<DrawPrizes> prizes;
    int currentYear = 0;
    // Lines that were not valid draws and were left out.
    std::int64_t skippedLines = 0;
    std::int64_t firstSkippedLine = 0;  // 1-based, 0 when none

    const DrawPrizes* PrizesOf(const Draw2008& draw) const {
        return draw.prizes >= 0 ? &prizes[static_cast<std::size_t>(draw.prizes)] : nullptr;
    }
};

// A draw with its figures, as the import builds it and the writer writes it.
struct FullDraw2008 {
    Draw2008 draw;
    DrawPrizes prizes;
    bool operator==(const FullDraw2008& other) const;
};

// The date of the last day converted: the draws of a file come day after day, and mktime is
// most of a line's work.
struct DayDateCache {
    DayNumber day = 0;
    std::time_t date = 0;
};
// The parsed line, or nothing when the line is not a valid draw of 2008..currentYear.
std::optional<FullDraw2008> ParseDraw2008Line(std::string_view line, int currentYear,
                                              DayDateCache* cache = nullptr);
// The line of a draw, without its line end.
std::string FormatDraw2008Line(const FullDraw2008& draw);
// The whole file: the header, then each draw, CR LF.
std::string FormatHistory2008(const std::vector<FullDraw2008>& draws);

// Reads the file: regular files only, lines of at most 4,096 bytes, bad lines counted and
// left out; a first line other than the game's header refuses the file (OtherGame when it is
// the 6/49 game's). ignoreLastTwo leaves out the last two draws read.
Result<History2008, LoadError> LoadHistory2008(const std::string& path, bool ignoreLastTwo = false);

// A draw's five numbers, or its second draw's, joined by " - " in the order drawn.
std::string NumbersText2008(const std::array<std::uint8_t, game2008::kDrawnNumbers>& numbers);

#include "core/history/history2008.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>
#include <cstring>
#include <new>

#include "base/dates.h"
#include "base/game.h"
#include "base/services.h"
#include "base/text.h"
#include "core/history/line_reader.h"
#include "core/history/records.h"

namespace {

constexpr std::size_t kFields = 15;

// Where the fields of a line start: field k is [start[k], start[k + 1] - 1). Left uninitialised
// by its users: clearing it was a fifth of a line's work.
struct FieldCuts {
    std::string_view line;
    std::uint32_t start[kFields + 1];
    std::string_view operator[](std::size_t k) const {
        return std::string_view(line.data() + start[k], start[k + 1] - 1 - start[k]);
    }
};

// The fields of line, without a vector per line; false unless there are exactly kFields.
// With readableTail, the 64 bytes after the line may be read: a line of a draw without prize
// figures (about 45 bytes) has its ";" found sixteen bytes at a time.
bool CutFields(std::string_view line, FieldCuts& f, bool readableTail) {
    const char* p = line.data();
    f.line = line;
    f.start[0] = 0;
    f.start[kFields] = static_cast<std::uint32_t>(line.size() + 1);
#if defined(__SSE2__)
    if (readableTail && line.size() <= 64) {
        const __m128i semicolon = _mm_set1_epi8(';');
        std::uint64_t mask = 0;
        for (int block = 0; block < 4; ++block) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * block));
            mask |=
                std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, semicolon)))}
                << (16 * block);
        }
        if (line.size() < 64) mask &= (std::uint64_t{1} << line.size()) - 1;
        // The count of ";" by halving sums: without the popcnt instruction, std::popcount calls a
        // library function for every line.
        std::uint64_t bits = mask - ((mask >> 1) & 0x5555555555555555u);
        bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
        bits = (bits + (bits >> 4)) & 0x0f0f0f0f0f0f0f0fu;
        if ((bits * 0x0101010101010101u) >> 56 != kFields - 1) return false;
        for (std::size_t k = 1; k < kFields; ++k) {
            f.start[k] = static_cast<std::uint32_t>(std::countr_zero(mask)) + 1;
            mask &= mask - 1;
        }
        return true;
    }
    if (readableTail) {
        // A longer line, with its prize figures: sixteen bytes at a time too, the last block
        // reaching into the readable bytes after the line.
        const __m128i semicolon = _mm_set1_epi8(';');
        std::size_t count = 1;
        for (std::size_t at = 0; at < line.size(); at += 16) {
            unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)), semicolon)));
            if (line.size() - at < 16) mask &= (1u << (line.size() - at)) - 1;
            for (; mask; mask &= mask - 1) {
                if (count == kFields) return false;
                f.start[count++] =
                    static_cast<std::uint32_t>(at + static_cast<std::size_t>(std::countr_zero(mask)) + 1);
            }
        }
        return count == kFields;
    }
#endif
    std::size_t count = 1;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (p[i] != ';') continue;
        if (count == kFields) return false;
        f.start[count++] = static_cast<std::uint32_t>(i + 1);
    }
    return count == kFields;
}

bool Digits(std::string_view s, std::size_t most) {
    if (s.empty() || s.size() > most) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A field of one or two digits, the plain writing of a value (no leading zero); 0 otherwise.
inline __attribute__((always_inline)) int SmallNumber(std::string_view s) {
    if (s.size() == 1) {
        const unsigned d = static_cast<unsigned char>(s[0]) - unsigned{'0'};
        return d <= 9 ? static_cast<int>(d) : 0;
    }
    if (s.size() != 2) return 0;
    const unsigned a = static_cast<unsigned char>(s[0]) - unsigned{'1'};  // no leading zero
    const unsigned b = static_cast<unsigned char>(s[1]) - unsigned{'0'};
    return a <= 8 && b <= 9 ? static_cast<int>((a + 1) * 10 + b) : 0;
}

// The eight bytes at text as a number of eight digits, or -1 unless all are digits. As one
// 64-bit word: a byte is a digit when its high half is 3 and adding 6 leaves it so.
long EightDigits(const char* text) {
    std::uint64_t raw;
    std::memcpy(&raw, text, sizeof raw);
    constexpr std::uint64_t kHigh = 0xf0f0f0f0f0f0f0f0u, kThrees = 0x3030303030303030u;
    if ((raw & kHigh) != kThrees || ((raw + 0x0606060606060606u) & kHigh) != kThrees) return -1;
    std::uint64_t digits = raw - kThrees;
    if constexpr (std::endian::native == std::endian::big) digits = __builtin_bswap64(digits);
    // Pairs, then quadruples, then the whole: the first byte in memory is the first digit.
    digits = (digits * 10 + (digits >> 8)) & 0x00ff00ff00ff00ffu;
    digits = (digits * 100 + (digits >> 16)) & 0x0000ffff0000ffffu;
    digits = (digits * 10000 + (digits >> 32)) & 0xffffffffu;
    return static_cast<long>(digits);
}

std::int64_t Value64(std::string_view s) {
    std::int64_t v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

// "w/c,w/c,..." with exactly count items; the amount empty only when nobody won.
template <std::size_t N>
bool ParseRanks(std::string_view field, std::size_t count, RankList<N>& ranks) {
    ranks.clear();
    if (field.empty()) return true;
    for (std::size_t pos = 0;;) {
        const std::size_t comma = std::min(field.find(',', pos), field.size());
        const std::string_view item = field.substr(pos, comma - pos);
        const std::size_t slash = item.find('/');
        if (slash == std::string_view::npos) return false;
        const std::string_view winners = item.substr(0, slash), cents = item.substr(slash + 1);
        if (!Digits(winners, 12)) return false;
        RankPrize prize;
        prize.winners = Value64(winners);
        if (!cents.empty()) {
            if (!Digits(cents, 15)) return false;
            prize.cents = Value64(cents);
        } else if (prize.winners != 0) {
            return false;
        }
        if (ranks.size() == count || !ranks.push_back(prize)) return false;
        if (comma == field.size()) break;
        pos = comma + 1;
    }
    return ranks.size() == count;
}

template <std::size_t N>
void AppendRanks(std::string& text, const RankList<N>& ranks) {
    for (std::size_t r = 0; r < ranks.size(); ++r) {
        if (r) text += ',';
        text += std::to_string(ranks[r].winners);
        text += '/';
        if (ranks[r].cents) text += std::to_string(*ranks[r].cents);
    }
}

}  // namespace

bool FullDraw2008::operator==(const FullDraw2008& other) const {
    const Draw2008 &a = draw, &b = other.draw;
    return a.day == b.day && a.id == b.id && a.numbers == b.numbers && a.chance == b.chance &&
           a.hasSecond == b.hasSecond && a.second == b.second && prizes == other.prizes;
}

namespace {

// The draw of a line, without its prize figures: those are left in ranks and secondRanks, as
// the line has them, for the caller to read when they are there.
bool ParseDrawFields(std::string_view line, int currentYear, DayDateCache* cache, bool readableTail,
                     Draw2008& d, std::string_view& ranks, std::string_view& secondRanks) {
    FieldCuts f;
    if (!CutFields(line, f, readableTail)) return false;
    // The date, and most ids, are eight digits: read as one word.
    long day = f[1].size() == 8 ? EightDigits(f[1].data()) : -1;
    long id = f[0].size() == 8  ? EightDigits(f[0].data())
              : Digits(f[0], 9) ? static_cast<long>(Value64(f[0]))
                                : -1;
    if (day < 0 || id < 0) return false;
    d.id = static_cast<std::uint32_t>(id);
    d.day = static_cast<DayNumber>(day);
    if (cache && cache->day == d.day) {
        d.date = cache->date;  // checked when it was converted
    } else {
        const int year = d.day / 10000, month = d.day / 100 % 100, dayOfMonth = d.day % 100;
        if (d.day < game2008::kFirstDay || year > currentYear || !IsCalendarDay(year, month, dayOfMonth))
            return false;
        d.date = MakeDrawDate(year, month, dayOfMonth);
        if (cache) *cache = {d.day, d.date};
    }
    std::uint64_t seen = 0;
    for (int k = 0; k < game2008::kDrawnNumbers; ++k) {
        const int n = SmallNumber(f[2 + k]);
        if (!game2008::IsNumber(n) || (seen >> n & 1u)) return false;
        seen |= std::uint64_t{1} << n;
        d.numbers[k] = static_cast<std::uint8_t>(n);
    }
    const int chance = SmallNumber(f[7]);
    if (!game2008::IsChance(chance)) return false;
    d.chance = static_cast<std::uint8_t>(chance);
    int empty = 0;
    for (int k = 0; k < game2008::kDrawnNumbers; ++k) empty += f[8 + k].empty();
    if (empty == 0) {
        if (d.day < game2008::kFirstSecondDraw) return false;
        seen = 0;
        for (int k = 0; k < game2008::kDrawnNumbers; ++k) {
            const int n = SmallNumber(f[8 + k]);
            if (!game2008::IsNumber(n) || (seen >> n & 1u)) return false;
            seen |= std::uint64_t{1} << n;
            d.second[k] = static_cast<std::uint8_t>(n);
        }
        d.hasSecond = 1;
    } else if (empty != game2008::kDrawnNumbers) {
        return false;
    }
    if (!d.hasSecond && !f[14].empty()) return false;
    ranks = f[13];
    secondRanks = f[14];
    return true;
}

bool ParsePrizes(const Draw2008& d, std::string_view ranks, std::string_view secondRanks,
                 DrawPrizes& prizes) {
    return ParseRanks(ranks, game2008::RanksOf(d.day).size(), prizes.ranks) &&
           ParseRanks(secondRanks, game2008::kSecondRankCount, prizes.secondRanks);
}

}  // namespace

std::optional<FullDraw2008> ParseDraw2008Line(std::string_view line, int currentYear, DayDateCache* cache) {
    FullDraw2008 out;
    std::string_view ranks, secondRanks;
    if (!ParseDrawFields(line, currentYear, cache, false, out.draw, ranks, secondRanks) ||
        !ParsePrizes(out.draw, ranks, secondRanks, out.prizes))
        return std::nullopt;
    return out;
}

std::string FormatDraw2008Line(const FullDraw2008& full) {
    const Draw2008& d = full.draw;
    std::string text = std::to_string(d.id) + ';' + std::to_string(d.day);
    for (std::uint8_t n : d.numbers) text += ';' + std::to_string(n);
    text += ';' + std::to_string(d.chance);
    for (std::uint8_t n : d.second) {
        text += ';';
        if (d.hasSecond) text += std::to_string(n);
    }
    text += ';';
    AppendRanks(text, full.prizes.ranks);
    text += ';';
    AppendRanks(text, full.prizes.secondRanks);
    return text;
}

std::string FormatHistory2008(const std::vector<FullDraw2008>& draws) {
    std::string text = std::string(game2008::kHistoryHeader) + "\r\n";
    text.reserve(draws.size() * 160 + 16);
    for (const FullDraw2008& d : draws) text += FormatDraw2008Line(d) + "\r\n";
    return text;
}

std::string NumbersText2008(const std::array<std::uint8_t, game2008::kDrawnNumbers>& numbers) {
    std::string text;
    for (std::uint8_t n : numbers) AppendJoined(text, std::to_string(n));
    return text;
}

Result<History2008, LoadError> LoadHistory2008(const std::string& path, bool ignoreLastTwo) {
    using namespace history_file;
    LineReader reader(path);
    if (!reader.IsOpen()) return Fail(LoadErrorOf(KindOf(reader.Problem()), path, reader.OsError()));
    std::string_view line;
    const LineReader::Result first = reader.Next(line);
    if (reader.Failed()) return Fail(LoadErrorOf(LoadFailure::ReadFailed, path, reader.OsError()));
    if (first != LineReader::kLine || line != kLoto2008.historyHeader)
        return Fail(LoadErrorOf(first == LineReader::kLine && line == kLoto1976.historyHeader
                                    ? LoadFailure::OtherGame
                                    : LoadFailure::NotHistory,
                                path));
    History2008 history;
    history.currentYear = LocalYear(App().clock->Now());
    try {
        // The shortest line of a draw takes 35 bytes; memory reserved and never written costs no page.
        history.draws.reserve(std::min<std::size_t>(reader.FileSize() / 35 + 1, std::size_t{1} << 24));
        // Large pages for a large file: a page fault per 4 KiB of draws was a third of the load.
        AdviseLargePages(history.draws.data(), history.draws.capacity() * sizeof(Draw2008));
        std::int64_t lineNumber = 1;
        DayDateCache cache;
        for (LineReader::Result got; (got = reader.Next(line)) != LineReader::kEnd;) {
            ++lineNumber;
            Draw2008 draw;
            std::string_view ranks, secondRanks;
            bool valid = got == LineReader::kLine &&
                         ParseDrawFields(line, history.currentYear, &cache, true, draw, ranks, secondRanks);
            if (valid && (!ranks.empty() || !secondRanks.empty())) {
                DrawPrizes prizes;
                valid = ParsePrizes(draw, ranks, secondRanks, prizes);
                if (valid) {
                    // Room for a figure per draw at the first one: a file of real draws has them
                    // all, a generated one none.
                    if (history.prizes.empty()) history.prizes.reserve(history.draws.capacity());
                    draw.prizes = static_cast<std::int32_t>(history.prizes.size());
                    history.prizes.push_back(std::move(prizes));
                }
            }
            if (!valid) {
                if (history.skippedLines++ == 0) history.firstSkippedLine = lineNumber;
                continue;
            }
            history.draws.push_back(draw);
        }
        if (reader.Failed()) return Fail(LoadErrorOf(LoadFailure::ReadFailed, path, reader.OsError()));
    } catch (const std::bad_alloc&) {
        return Fail(LoadErrorOf(LoadFailure::OutOfMemory, path));
    }
    if (ignoreLastTwo)
        for (int k = 0; k < 2 && !history.draws.empty(); ++k) {
            if (history.draws.back().prizes >= 0) history.prizes.pop_back();
            history.draws.pop_back();
        }
    return history;
}

/*
 * Reads and writes the history of the 2008 game, one draw per line of semicolon-separated fields.
 * LoadHistory2008 checks the header, passes each line to ParseDraw2008Line, and collects the
 * accepted draws in one vector and their prizes in another, joined by an index. FormatHistory2008
 * goes the other way and builds the whole text, using the same field layout, so a change to either
 * side must be matched in the other. A malformed line is skipped and counted, while a read error
 * or lack of memory fails the whole load.
 */
#include "history/history2008.h"

#include <new>

#include "base/dates.h"
#include "base/game.h"
#include "base/services.h"
#include "base/text.h"
#include "history/line_reader.h"

namespace {

// Id, date, five numbers, chance number, five second-draw numbers and two prize lists: 1 + 1 + 5 +
// 1 + 5 + 2 = 15.
constexpr std::size_t kFields = 15;

// The fields of line into f, without a vector per line; false unless there are exactly kFields.
bool CutFields(std::string_view line, std::array<std::string_view, kFields>& f) {
    std::size_t count = 0, start = 0;
    // Runs one step past the end so that the last field, which no semicolon follows, is closed
    // too.
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != ';') continue;
        if (count == kFields) return false;
        f[count++] = line.substr(start, i - start);
        start = i + 1;
    }
    return count == kFields;
}

// Besides the characters, the length limit matters: it keeps the later conversion within its
// integer type.
bool Digits(std::string_view s, std::size_t most) {
    if (s.empty() || s.size() > most) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A field of one or two digits, the plain writing of a value (no leading zero); 0 otherwise.
int SmallNumber(std::string_view s) {
    if (!Digits(s, 2) || (s.size() == 2 && s[0] == '0')) return 0;
    return IntegerValue(s);
}

// Checks neither characters nor overflow, so the text must have passed Digits first. The longest
// allowed here, 15 digits, fits easily in 64 bits.
std::int64_t Value64(std::string_view s) {
    std::int64_t v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

// "w/c,w/c,..." with exactly count items; the amount empty only when nobody won.
bool ParseRanks(std::string_view field, std::size_t count, std::vector<RankPrize>& ranks) {
    ranks.clear();
    // An empty field is valid and means that the draw has no prize list; count applies only to a
    // list that is present.
    if (field.empty()) return true;
    const std::vector<std::string_view> items = Split(field, ',');
    if (items.size() != count) return false;
    for (std::string_view item : items) {
        const std::size_t slash = item.find('/');
        if (slash == std::string_view::npos) return false;
        const std::string_view winners = item.substr(0, slash), cents = item.substr(slash + 1);
        if (!Digits(winners, 12)) return false;
        RankPrize prize;
        prize.winners = Value64(winners);
        if (!cents.empty()) {
            if (!Digits(cents, 15)) return false;
            // "3/1250" gives 3 winners at 1250 cents and "0/" gives no amount, while "3/" is
            // refused just below.
            prize.cents = Value64(cents);
        } else if (prize.winners != 0) {
            return false;
        }
        ranks.push_back(prize);
    }
    return true;
}

// Writes what ParseRanks reads: a missing amount leaves nothing after the slash, and an empty list
// gives an empty field.
void AppendRanks(std::string& text, const std::vector<RankPrize>& ranks) {
    for (std::size_t r = 0; r < ranks.size(); ++r) {
        if (r) text += ',';
        text += std::to_string(ranks[r].winners);
        text += '/';
        if (ranks[r].cents) text += std::to_string(*ranks[r].cents);
    }
}

}  // namespace

// Compares the prizes themselves and leaves out draw.prizes, which is only a position in one
// loaded history. The date is left out too, as it is derived from day.
bool FullDraw2008::operator==(const FullDraw2008& other) const {
    const Draw2008 &a = draw, &b = other.draw;
    return a.day == b.day && a.id == b.id && a.numbers == b.numbers && a.chance == b.chance &&
           a.hasSecond == b.hasSecond && a.second == b.second && prizes == other.prizes;
}

// Accepts a line whole or not at all: the first field that breaks a rule ends the parse with no
// value. The prizes come back beside the draw, and LoadHistory2008 sets the index that links them.
std::optional<FullDraw2008> ParseDraw2008Line(std::string_view line, int currentYear) {
    std::array<std::string_view, kFields> f;
    if (!CutFields(line, f)) return std::nullopt;
    FullDraw2008 out;
    Draw2008& d = out.draw;
    // Nine digits stay below the limit of the 32-bit id.
    if (!Digits(f[0], 9)) return std::nullopt;
    d.id = static_cast<std::uint32_t>(Value64(f[0]));
    if (!Digits(f[1], 8) || f[1].size() != 8) return std::nullopt;
    const int year = IntegerValue(f[1].substr(0, 4)), month = IntegerValue(f[1].substr(4, 2)),
              dayOfMonth = IntegerValue(f[1].substr(6, 2));
    // The eight digits are kept as one number, 20191104 for 4 November 2019, so comparing two days
    // as integers puts them in calendar order.
    d.day = static_cast<DayNumber>(Value64(f[1]));
    if (d.day < game2008::kFirstDay || year > currentYear || !IsCalendarDay(year, month, dayOfMonth))
        return std::nullopt;
    d.date = MakeDrawDate(year, month, dayOfMonth);
    std::uint64_t seen = 0;
    for (int k = 0; k < game2008::kDrawnNumbers; ++k) {
        const int n = SmallNumber(f[2 + k]);
        // seen holds one bit per number met, so a repeat is refused. IsNumber must come first: two
        // digits can reach 99, and shifting a 64-bit value that far is undefined.
        if (!game2008::IsNumber(n) || (seen >> n & 1u)) return std::nullopt;
        seen |= std::uint64_t{1} << n;
        d.numbers[k] = static_cast<std::uint8_t>(n);
    }
    const int chance = SmallNumber(f[7]);
    if (!game2008::IsChance(chance)) return std::nullopt;
    d.chance = static_cast<std::uint8_t>(chance);
    int empty = 0;
    // The second draw is all or nothing: five empty fields mean none, five filled ones are parsed,
    // and a mix is refused.
    for (int k = 0; k < game2008::kDrawnNumbers; ++k) empty += f[8 + k].empty();
    if (empty == 0) {
        if (d.day < game2008::kFirstSecondDraw) return std::nullopt;
        seen = 0;
        for (int k = 0; k < game2008::kDrawnNumbers; ++k) {
            const int n = SmallNumber(f[8 + k]);
            if (!game2008::IsNumber(n) || (seen >> n & 1u)) return std::nullopt;
            seen |= std::uint64_t{1} << n;
            d.second[k] = static_cast<std::uint8_t>(n);
        }
        d.hasSecond = 1;
    } else if (empty != game2008::kDrawnNumbers) {
        return std::nullopt;
    }
    // The number of main ranks depends on the rules of the day, so day must be set before this
    // call.
    if (!ParseRanks(f[13], game2008::RanksOf(d.day).size(), out.prizes.ranks)) return std::nullopt;
    if (!ParseRanks(f[14], game2008::kSecondRankCount, out.prizes.secondRanks)) return std::nullopt;
    // Prizes for a second draw make no sense on a line that has no second draw.
    if (!d.hasSecond && !out.prizes.secondRanks.empty()) return std::nullopt;
    return out;
}

std::string FormatDraw2008Line(const FullDraw2008& full) {
    const Draw2008& d = full.draw;
    std::string text = std::to_string(d.id) + ';' + std::to_string(d.day);
    for (std::uint8_t n : d.numbers) text += ';' + std::to_string(n);
    text += ';' + std::to_string(d.chance);
    // The five separators are written even without a second draw, because the parser insists on 15
    // fields.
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
    // 160 bytes a line is only an estimate that saves regrowth; longer text still fits.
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
    if (!reader.IsOpen()) return Fail(LoadError{KindOf(reader.Problem()), path, reader.OsError()});
    std::string_view line;
    const LineReader::Result first = reader.Next(line);
    if (reader.Failed()) return Fail(LoadError{LoadError::Kind::ReadFailed, path, reader.OsError()});
    // A header that belongs to the other history format gets its own error, so the caller can tell
    // a wrong game from a file that is no history at all.
    if (first != LineReader::kLine || line != game2008::kHistoryHeader)
        return Fail(LoadError{first == LineReader::kLine && line == ::kHistoryHeader
                                  ? LoadError::Kind::OtherGame
                                  : LoadError::Kind::NotHistory,
                              path});
    History2008 history;
    history.currentYear = LocalYear(App().clock->Now());
    // Covers the reservation and both growing vectors, so running out of memory becomes an error
    // value instead of an exception.
    try {
        // The shortest line of a draw takes 35 bytes; memory reserved and never written costs no page.
        history.draws.reserve(std::min<std::size_t>(reader.FileSize() / 35 + 1, std::size_t{1} << 24));
        std::int64_t lineNumber = 1;
        for (LineReader::Result got; (got = reader.Next(line)) != LineReader::kEnd;) {
            ++lineNumber;
            std::optional<FullDraw2008> parsed;
            // Any other result than a line leaves parsed empty, so it is counted as skipped, like
            // a line that fails to parse.
            if (got == LineReader::kLine) parsed = ParseDraw2008Line(line, history.currentYear);
            if (!parsed) {
                if (history.skippedLines++ == 0) history.firstSkippedLine = lineNumber;
                continue;
            }
            if (!parsed->prizes.ranks.empty() || !parsed->prizes.secondRanks.empty()) {
                // The size before the push is the index the new entry will get. Draws without
                // prizes add no entry, so the two vectors can differ in length.
                parsed->draw.prizes = static_cast<std::int32_t>(history.prizes.size());
                history.prizes.push_back(std::move(parsed->prizes));
            }
            history.draws.push_back(parsed->draw);
        }
        // A read error also ends the loop, and the draws gathered up to then are discarded.
        if (reader.Failed()) return Fail(LoadError{LoadError::Kind::ReadFailed, path, reader.OsError()});
    } catch (const std::bad_alloc&) {
        return Fail(LoadError{LoadError::Kind::OutOfMemory, path});
    }
    if (ignoreLastTwo)
        for (int k = 0; k < 2 && !history.draws.empty(); ++k) {
            // Prizes were added in draw order, so the last entry belongs to the last draw that has
            // one. Both must go together, or the prizes would keep an entry that no draw refers
            // to.
            if (history.draws.back().prizes >= 0) history.prizes.pop_back();
            history.draws.pop_back();
        }
    return history;
}

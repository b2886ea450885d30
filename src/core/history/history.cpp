#include "core/history/history.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "base/dates.h"
#include "base/game2008.h"
#include "base/services.h"
#include "core/history/history2008.h"
#include "core/history/line_reader.h"

namespace {

using namespace history_file;

// IntegerValue, with the one- and two-digit fields of a history line taken at once (and
// without a branch on which of the two it is); plain is cleared unless the field is the plain
// decimal writing of its value (no blank, sign or leading zero).
int FieldValue(std::string_view field, unsigned& plain) {
    const std::size_t n = field.size();
    if (n - 1 < 2) {
        const unsigned first = static_cast<unsigned char>(field[0]) - unsigned{'0'};
        const unsigned last = static_cast<unsigned char>(field[n - 1]) - unsigned{'0'};
        // For one digit first and last are the same byte; the choice is arithmetic, as the
        // compiler made a branch of "?:", mispredicted on every other field of random draws.
        const unsigned two = n == 2;
        if (first <= 9 && last <= 9) {
            plain &= 1u ^ (two & unsigned{first == 0});
            return static_cast<int>(first + two * (first * 9 + last));
        }
    }
    plain = 0;
    return IntegerValue(field);
}

// The eight bytes at text as a date YYYYMMDD: false unless all are digits. Taken as one
// 64-bit word: a byte is a digit when its high half is 3 and adding 6 leaves it so.
bool EightDigitDate(const char* text, int& year, int& month, int& day) {
    std::uint64_t raw;
    std::memcpy(&raw, text, sizeof raw);
    constexpr std::uint64_t kHigh = 0xf0f0f0f0f0f0f0f0u, kThrees = 0x3030303030303030u;
    if ((raw & kHigh) != kThrees || ((raw + 0x0606060606060606u) & kHigh) != kThrees) return false;
    // Every byte's digit; then each even byte with the next one: the text's pairs of digits
    // (the first byte in memory is the first digit on either byte order handled here).
    std::uint64_t digits = raw - kThrees;
    if constexpr (std::endian::native == std::endian::big) digits = __builtin_bswap64(digits);
    const std::uint64_t pairs = (digits * 10 + (digits >> 8)) & 0x00ff00ff00ff00ffu;
    year = static_cast<int>((pairs & 0xff) * 100 + ((pairs >> 16) & 0xff));
    month = static_cast<int>((pairs >> 32) & 0xff);
    day = static_cast<int>((pairs >> 48) & 0xff);
    return true;
}

// cuts has room for a whole block of sixteen past the tenth.
constexpr std::size_t kCutRoom = 10 + 16;

// Positions of the first ten ";" of the line; how many there are, up to ten. Sixteen bytes
// at a time where the platform allows it: a branch per byte mispredicts on every field.
std::size_t FindSeparators(std::string_view line, std::size_t (&cuts)[kCutRoom]) {
    std::size_t found = 0, i = 0;
#if defined(__SSE2__)
    const __m128i semicolon = _mm_set1_epi8(';');
    for (; i + 16 <= line.size() && found < 10; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + i));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, semicolon)));
        for (; mask; mask &= mask - 1) cuts[found++] = i + static_cast<std::size_t>(__builtin_ctz(mask));
    }
#endif
    for (; i < line.size() && found < 10; ++i)
        if (line[i] == ';') cuts[found++] = i;
    return std::min<std::size_t>(found, 10);
}

#if defined(__SSE2__)
int CountBits(std::uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555u;
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return static_cast<int>((x * 0x0101010101010101u) >> 56);
}

// The same for a line of at most 64 bytes followed by 64 readable bytes: the places of all
// its ";" as one mask, and the first ten taken from it without a branch on the data.
std::size_t FindSeparatorsShort(std::string_view line, std::size_t (&cuts)[kCutRoom]) {
    const __m128i semicolon = _mm_set1_epi8(';');
    std::uint64_t mask = 0;
    for (int block = 0; block < 4; ++block) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + 16 * block));
        const auto bits = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, semicolon)));
        mask |= std::uint64_t{bits} << (16 * block);
    }
    if (line.size() < 64) mask &= (std::uint64_t{1} << line.size()) - 1;
    const int count = CountBits(mask);
    if (count < 9) return static_cast<std::size_t>(count);
    for (int k = 0; k < 9; ++k) {
        cuts[k] = static_cast<std::size_t>(__builtin_ctzll(mask));
        mask &= mask - 1;
    }
    if (count == 9) return 9;
    cuts[9] = static_cast<std::size_t>(__builtin_ctzll(mask));
    return 10;
}
#endif

// The layout of a line: an id, the date, the draw of the day, then the balls of the game's
// range, the complementary last. kBalls: how many, CDrawNumbers' room at most.
constexpr std::size_t kBalls = CDrawNumbers::kCapacity;
static_assert(kBalls + 3 == 10, "the separators are cut for lines of ten fields");

// What of the game a line is checked against, taken out of its description once.
struct LineRules {
    explicit LineRules(const Game& game, int currentYear)
        : lowest(game.numbers.lowest),
          span(static_cast<unsigned>(game.numbers.highest - game.numbers.lowest)),
          firstYear(game.FirstYear()),
          currentYear(currentYear) {}
    // In unsigned arithmetic, which wraps: a field may hold any int.
    bool IsNumber(int n) const { return static_cast<unsigned>(n) - static_cast<unsigned>(lowest) <= span; }
    int lowest;
    unsigned span;
    int firstYear;
    int currentYear;
};

// The fields of a history line that the loader reads, cut in one pass.
struct DrawLine {
    std::string_view date;
    int year = 0;
    std::string_view numbers[kBalls];  // fields 4 to 10
    int values[kBalls] = {};
    bool moreFields = false;  // a ";" after the tenth field
    bool plain = false;       // every number written as its plain decimals
};

// The 6/49 game's figures as constants, which the loader's hot loop folds in.
struct Loto1976Rules {
    static bool Fits(const Game& game) {
        return game.numbers == kLoto1976.numbers && game.FirstYear() == kLoto1976.FirstYear();
    }
    static constexpr bool IsNumber(int n) { return kLoto1976.IsNumber(n); }
    static constexpr int firstYear = kLoto1976.FirstYear();
    int currentYear;
};

// Whether the line can be linked (see IsValidDrawLine), and its fields when it can.
// readableTail: 64 bytes after the line can be read. Rules: LineRules, or Loto1976Rules.
template <class Rules>
bool ParseDrawLine(std::string_view line, const Rules& rules, DrawLine& out, bool readableTail = false) {
    if (line.size() > kLongestLine) return false;
    std::size_t cuts[kCutRoom];
#if defined(__SSE2__)
    const std::size_t found =
        readableTail && line.size() <= 64 ? FindSeparatorsShort(line, cuts) : FindSeparators(line, cuts);
#else
    const std::size_t found = FindSeparators(line, cuts);
#endif
    if (found < 9) return false;  // fewer than ten fields
    if (found == 9) cuts[9] = line.size();
    auto field = [&](std::size_t k) {  // k from 2
        return std::string_view(line.data() + cuts[k - 2] + 1, cuts[k - 1] - cuts[k - 2] - 1);
    };
    const std::string_view date = field(2);
    int year, month, day;
    if (date.size() != 8 || !EightDigitDate(date.data(), year, month, day)) return false;
    if (year < rules.firstYear || year > rules.currentYear || !IsCalendarDay(year, month, day)) return false;
    unsigned plain = 1;
    for (std::size_t k = 0; k < kBalls; ++k) {
        out.numbers[k] = field(k + 4);
        out.values[k] = FieldValue(out.numbers[k], plain);
        if (!rules.IsNumber(out.values[k])) return false;
    }
    out.date = date;
    out.year = year;
    out.moreFields = found == 10;
    out.plain = plain != 0;
    return true;
}

}  // namespace

struct CDrawReader::Impl {
    explicit Impl(const std::string& path) : reader(path) {}
    LineReader reader;
    bool headerRead = false;
};

CDrawReader::CDrawReader(const Game& game, const std::string& path, int currentYear)
    : impl_(std::make_unique<Impl>(path)), game_(game), path_(path), currentYear_(currentYear) {}

CDrawReader::~CDrawReader() = default;

bool CDrawReader::IsOpen() const {
    return impl_->reader.IsOpen();
}

LoadError CDrawReader::Problem() const {
    return LoadErrorOf(KindOf(impl_->reader.Problem()), path_, impl_->reader.OsError());
}

bool CDrawReader::Failed() const {
    return impl_->reader.Failed();
}

bool CDrawReader::EndsWithLineEnd() const {
    return impl_->reader.LastLineEnded();
}

bool CDrawReader::Next(DrawKey& draw) {
    LineReader& reader = impl_->reader;
    if (!reader.IsOpen()) return false;
    std::string_view line;
    if (!impl_->headerRead) {
        impl_->headerRead = true;
        if (reader.Next(line) == LineReader::kEnd) return false;
    }
    // The game since 2008 by its own lines: the five numbers as drawn, then the chance number.
    if (game_.name == kLoto2008.name) {
        for (LineReader::Result got; (got = reader.Next(line)) != LineReader::kEnd;) {
            if (got == LineReader::kTooLong) continue;
            const std::optional<FullDraw2008> parsed = ParseDraw2008Line(line, currentYear_);
            if (!parsed) continue;
            draw = DrawKey{};
            draw.date = parsed->draw.day;
            for (std::size_t k = 0; k < game2008::kDrawnNumbers; ++k)
                draw.numbers[k] = static_cast<std::int8_t>(parsed->draw.numbers[k]);
            draw.numbers.back() = static_cast<std::int8_t>(parsed->draw.chance);
            draw.chance = true;
            for (std::size_t k = 0; k < game2008::kDrawnNumbers; ++k)
                draw.second[k] = static_cast<std::int8_t>(parsed->draw.second[k]);
            if (!parsed->prizes.ranks.empty() || !parsed->prizes.secondRanks.empty()) {
                // FNV-1a over the draw's own writing: any figure that changes changes it.
                std::uint64_t digest = 14695981039346656037ull;
                for (unsigned char c : FormatDraw2008Line(*parsed)) digest = (digest ^ c) * 1099511628211ull;
                draw.figures = digest | 1;
            }
            return true;
        }
        return false;
    }
    if (static_cast<std::size_t>(game_.BallsFromMainRange()) != kBalls) return false;
    const LineRules rules(game_, currentYear_);
    DrawLine parsed;
    for (LineReader::Result got; (got = reader.Next(line)) != LineReader::kEnd;) {
        if (got == LineReader::kTooLong || !ParseDrawLine(line, rules, parsed, true)) continue;
        draw.date = IntegerValue(parsed.date);
        for (std::size_t k = 0; k < kBalls; ++k) draw.numbers[k] = static_cast<std::int8_t>(parsed.values[k]);
        return true;
    }
    return false;
}

bool IsValidDrawLine(const Game& game, std::string_view line, int currentYear) {
    if (static_cast<std::size_t>(game.BallsFromMainRange()) != kBalls) return false;
    DrawLine parsed;
    return ParseDrawLine(line, LineRules(game, currentYear), parsed);
}

CDrawYear* CHistory::FindYearOfDate(std::string_view dateText) const {
    return FindYear(static_cast<std::int16_t>(IntegerValue(dateText.substr(0, 4))));
}

CDrawYear* CHistory::FindYear(std::int16_t year) const {
    // Years are created consecutively from the first, so the position gives the record.
    if (!yearList.IsEmpty()) {
        long index = static_cast<long>(year) - yearList.First()->year;
        if (index >= 0 && static_cast<std::size_t>(index) < yearList.Count() &&
            yearList.At(static_cast<std::size_t>(index))->year == year)
            return yearList.At(static_cast<std::size_t>(index));
    }
    for (CDrawYear* record : yearList)
        if (record->year == year) return record;
    return nullptr;
}

CNumberStat* CHistory::FindNumberOfText(std::string_view text) const {
    auto n = static_cast<std::int16_t>(IntegerValue(text));
    for (CNumberStat* record : numberList)
        if (record->number == n) return record;
    return nullptr;
}

CNumberStat* CHistory::FindNumber(std::int16_t n) const {
    if (!game.IsNumber(n)) return nullptr;
    for (CNumberStat* record : numberList)
        if (record->number == n) return record;
    return nullptr;
}

void CHistory::DeleteRecords() {
    if (leaveRecords_) {
        yearList.AbandonAll();
        numberList.AbandonAll();
        drawList.AbandonAll();
        return;
    }
    yearList.DeleteAll();
    numberList.DeleteAll();
    drawList.DeleteAll();
}

std::string HistoryFileName(IProfile& profile, const Game& game) {
    std::string name = profile.GetProfileString("GENERAL", "SOURCE");
    return name.empty() ? std::string(game.defaultHistoryName) : name;
}

LoadResult LoadProfileHistory(CHistory& history, IProfile& profile, bool reloading) {
    if (!reloading) history.ignoreLastTwo = profile.GetProfileInt("GAME", "IGNORE", 0);
    const std::string name = HistoryFileName(profile, history.game);
    LoadResult loaded = history.LoadHistory(name);
    if (loaded) profile.WriteProfileString("GENERAL", "SOURCE", name);
    return loaded;
}

LoadResult CHistory::LoadHistory(const std::string& path) {
    try {
        return ReadHistoryFile(path);
    } catch (const std::bad_alloc&) {
        // What was read goes, so that the window can carry on (and say why).
        for (CNumberStat* number : numberList) number->draws.RemoveAll();
        for (CDrawYear* year : yearList) year->draws.RemoveAll();
        drawList.DeleteAll();
        try {
            return Fail(LoadErrorOf(LoadFailure::OutOfMemory, path));
        } catch (const std::bad_alloc&) {
            return Fail(LoadErrorOf(LoadFailure::OutOfMemory, {}));
        }
    }
}

void CHistory::DropNewestDraw() {
    // It is the last entry of every list it is in, once per appearance of a number; out of
    // drawList first, which the numbers' lists are drawn from.
    CDraw* draw = drawList.Last();
    const CDrawNumbers numbers = draw->numbers;
    CDrawYear* year = draw->yearRecord;
    drawList.DeleteLast();
    for (CNumberStat* number : numbers) number->draws.RemoveLast();
    year->draws.RemoveLast();
}

void CHistory::CreateYearsAndNumbers() {
    currentYear = LocalYear(App().clock->Now());
    yearSpan = currentYear - game.FirstYear();
    for (int y = game.FirstYear(); y <= currentYear; ++y) yearList.Create(static_cast<std::int16_t>(y));
    for (int n = game.numbers.lowest; n <= game.numbers.highest; ++n)
        numberList.Create(static_cast<std::int16_t>(n));
}

void CHistory::ReserveFor(std::size_t fileSize) {
    // Room for as many draws as the file can hold, so that drawList is not copied as it grows
    // and the records lie in one block; the shortest line that can be linked takes 25 bytes.
    // Memory reserved and never written costs no page. Only a hint: capped for a huge file,
    // and given up when the memory is not there.
    const std::size_t most = std::min(fileSize / 25, std::size_t{1} << 24);
    try {
        drawList.Reserve(drawList.Count() + most);
        drawList.ReserveRecords(most);
    } catch (const std::bad_alloc&) {
    }
}

namespace {

// The main numbers joined, and the complementary; a tenth field followed by ";" joins the
// complementary too, and there is then no complementary text. Most files write every number
// plainly, which needs no check against the records.
void SetDrawTexts(CDraw& draw, const DrawLine& parsed) {
    if (parsed.plain)
        draw.SetPlainTexts(parsed.moreFields ? kBalls : kBalls - 1, !parsed.moreFields);
    else
        draw.SetTexts(parsed.moreFields ? kBalls : kBalls - 1, parsed.numbers, !parsed.moreFields,
                      parsed.numbers[kBalls - 1]);
}

}  // namespace

LoadResult CHistory::ReadHistoryFile(const std::string& name) {
    skippedLines = 0;
    firstSkippedLine = 0;
    CreateYearsAndNumbers();
    // Index by number while the list is still in number order.
    CNumberStat* byNumber[kHighestAnyGame + 1] = {};
    std::uint16_t slotOf[kHighestAnyGame + 1] = {};
    for (CNumberStat* record : numberList) {
        byNumber[record->number] = record;
        slotOf[record->number] = record->Slot();
    }
    // Lines of this layout hold the balls of a game with a complementary; any other game's
    // history has a file of its own, which no line of this one can be read as.
    const bool linkable = static_cast<std::size_t>(game.BallsFromMainRange()) == kBalls;

    std::string_view line;
    LineReader reader(name);
    if (!reader.IsOpen()) return Fail(LoadErrorOf(KindOf(reader.Problem()), name, reader.OsError()));
    // The header, whatever it holds, unless it names the game since 2008: that file's lines
    // would all be left out as bad ones.
    if (reader.Next(line) == LineReader::kLine && line == kLoto2008.historyHeader)
        return Fail(LoadErrorOf(LoadFailure::OtherGame, name));
    ReserveFor(reader.FileSize());

    // A number's draws are drawn from drawList; the loader counts them and finds the newest.
    std::size_t appearances[kHighestAnyGame + 1] = {};
    const CDraw* newest[kHighestAnyGame + 1] = {};
    std::time_t newestDate[kHighestAnyGame + 1];
    std::fill(std::begin(newestDate), std::end(newestDate), std::numeric_limits<std::time_t>::min());
    DrawLine parsed;
    // The draws of one day share one date: the conversion is made once per day.
    char lastDateText[8] = {};
    const CDraw* lastDay = nullptr;
    CDrawYear* year = nullptr;
    const std::size_t drawsBefore = drawList.Count();
    std::int64_t lineNumber = 1;
    // Walked with the game's rules; the 6/49 game's as constants.
    auto walk = [&](const auto& rules) {
        for (LineReader::Result got; (got = reader.Next(line)) != LineReader::kEnd;) {
            ++lineNumber;
            if (got == LineReader::kTooLong || !linkable || !ParseDrawLine(line, rules, parsed, true)) {
                if (skippedLines++ == 0) firstSkippedLine = lineNumber;
                continue;
            }
            if (!year || year->year != parsed.year) year = FindYear(static_cast<std::int16_t>(parsed.year));
            CDraw* draw;
            if (lastDay && std::memcmp(lastDateText, parsed.date.data(), sizeof lastDateText) == 0) {
                draw = drawList.Create(lastDay->date, year);
            } else {
                draw = drawList.Create(parsed.date, year);
                std::memcpy(lastDateText, parsed.date.data(), sizeof lastDateText);
            }
            lastDay = draw;
            year->draws.AppendFrom(drawList, drawList.Count() - 1);
            std::uint16_t refs[kBalls];
            for (std::size_t k = 0; k < kBalls; ++k) {
                const int value = parsed.values[k];
                ++appearances[value];
                refs[k] = slotOf[value];
                // The most recent date, the later line on a tie.
                if (draw->date >= newestDate[value]) {
                    newestDate[value] = draw->date;
                    newest[value] = draw;
                }
            }
            draw->numbers.Assign(refs, parsed.values, kBalls);
            SetDrawTexts(*draw, parsed);
        }
    };
    if (Loto1976Rules::Fits(game))
        walk(Loto1976Rules{currentYear});
    else
        walk(LineRules(game, currentYear));
    for (int n = game.numbers.lowest; n <= game.numbers.highest; ++n)
        byNumber[n]->draws.Derive(&drawList, byNumber[n]->Slot(), appearances[n], newest[n]);
    if (reader.Failed()) return Fail(LoadErrorOf(LoadFailure::ReadFailed, name, reader.OsError()));
    // The option leaves out the last two draws of the file, whatever lines follow them.
    if (ignoreLastTwo != 0)
        for (int k = 0; k < 2 && drawList.Count() > drawsBefore; ++k) DropNewestDraw();
    drawCount = static_cast<std::int32_t>(drawList.Count());
    return {};
}

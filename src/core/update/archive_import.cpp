/*
 * Turns the operator's CSV archives, plain or zipped, into one history text and puts it in the
 * place of the output file. Each archive is cut into views over its bytes, its game is told from
 * the column names of the header, and that game's reader checks each field it uses before the draw
 * is kept. The first fault ends the import and travels up as an ArchiveError. Merging orders the
 * draws of all archives by key and drops identical repeats. Writing comes last, so an archive that
 * cannot be read or merged leaves the output untouched.
 */
#include "core/update/archive_import.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <map>

#include "base/dates.h"
#include "base/game.h"
#include "base/game2008.h"
#include "base/replace_file.h"
#include "base/services.h"
#include "base/text.h"

namespace {

using Kind = ArchiveError::Kind;

// Line and column count from 1; 0 says that the fault has no such place.
ArchiveError Error(Kind kind, const std::string& file, int line = 0, int column = 0,
                   std::string columnName = {}, std::string value = {}) {
    ArchiveError e;
    e.kind = kind;
    e.file = file;
    e.line = line;
    e.column = column;
    e.columnName = std::move(columnName);
    e.value = std::move(value);
    return e;
}

// An empty text is refused too, so a field that passes has at least one digit to convert.
bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The lines without their line ends, a byte order mark left out.
std::vector<std::string_view> Lines(std::string_view bytes) {
    // Left in, the mark would become part of the first column's name, and that column would not be
    // found.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::vector<std::string_view> lines;
    for (std::size_t pos = 0; pos < bytes.size();) {
        std::size_t nl = bytes.find('\n', pos);
        // On a last line without a line end nl is npos; npos - pos is then more than what is left,
        // and substr stops at the end.
        std::string_view line = bytes.substr(pos, nl - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return lines;
}

// The fields of a line; the empty one after a ";" ending the line is not one.
std::vector<std::string_view> Fields(std::string_view line) {
    // Header and rows are cut the same way, so their counts of fields agree even if only one of
    // them ends with ";".
    if (!line.empty() && line.back() == ';') line.remove_suffix(1);
    return Split(line, ';');
}

// Where the columns the import reads stand; npos for those the layout lacks.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// The names are views into the header line, so the bytes they were cut from must outlive this
// object.
struct Columns {
    std::vector<std::string_view> names;
    // Whole names are compared, case included; a name that stands twice gives its first place.
    std::size_t Find(std::string_view name) const {
        auto it = std::find(names.begin(), names.end(), name);
        return it == names.end() ? kNone : static_cast<std::size_t>(it - names.begin());
    }
};

// A date as DD/MM/YYYY or YYYYMMDD into YYYYMMDD; false unless it is a day of the calendar.
bool ReadDate(std::string_view text, int& year, int& month, int& day) {
    // The length is tested first, so the fixed positions after it exist.
    if (text.size() == 10 && text[2] == '/' && text[5] == '/' && AllDigits(text.substr(0, 2)) &&
        AllDigits(text.substr(3, 2)) && AllDigits(text.substr(6, 4))) {
        day = IntegerValue(text.substr(0, 2));
        month = IntegerValue(text.substr(3, 2));
        year = IntegerValue(text.substr(6, 4));
    } else if (text.size() == 8 && AllDigits(text)) {
        year = IntegerValue(text.substr(0, 4));
        month = IntegerValue(text.substr(4, 2));
        day = IntegerValue(text.substr(6, 2));
    } else {
        return false;
    }
    // Digits in the right places are not yet a date: 31/02/2020 gets this far and is refused here.
    // The three outputs are already set by then, so a caller must not use them after false.
    return IsCalendarDay(year, month, day);
}

// An amount in euros, "22000000", "73969,4" or "2,2", into cents; false for anything else.
bool ReadCents(std::string_view text, std::int64_t& cents) {
    // Without a separator comma is npos, and whole becomes the entire text.
    const std::size_t comma = text.find_first_of(",.");
    const std::string_view whole = text.substr(0, comma);
    const std::string_view fraction =
        comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    // With 13 digits at most the cents stay below 10^15, so the sums below cannot overflow 64
    // bits.
    if (!AllDigits(whole) || whole.size() > 13) return false;
    // A separator must be followed by one or two digits: "12," is refused, and so is "1.234",
    // which keeps a thousands mark from being read as a decimal one.
    if (comma != std::string_view::npos && (!AllDigits(fraction) || fraction.size() > 2)) return false;
    cents = 0;
    for (char c : whole) cents = cents * 10 + (c - '0');
    cents *= 100;
    // A single digit means tenths: "73969,4" gives 7396900 + 40 = 7396940 cents, "2,25" gives 200
    // + 25 = 225.
    if (!fraction.empty()) cents += (fraction[0] - '0') * 10 + (fraction.size() == 2 ? fraction[1] - '0' : 0);
    return true;
}

// One row beside the header's names. It holds references to its caller's data and must not outlive
// the call it is made for. Neither method checks its index, so there must be as many fields as
// names; ReadRows makes sure of that before it builds one.
struct RowReader {
    const std::string& file;
    int line;
    const std::vector<std::string_view>& fields;
    const Columns& columns;

    // The column comes in counted from 0 and is reported from 1. Name and value are copied,
    // because the error outlives the bytes that the views point into.
    ArchiveError Fault(Kind kind, std::size_t column) const {
        return Error(kind, file, line, static_cast<int>(column) + 1, std::string(columns.names[column]),
                     std::string(fields[column]));
    }
    std::string_view At(std::size_t column) const { return fields[column]; }
};

// The numbers of the columns into out: distinct, of lowest..highest.
template <std::size_t N>
std::optional<ArchiveError> ReadNumbers(const RowReader& row, const std::array<std::size_t, N>& at,
                                        int highest, std::array<std::uint8_t, N>& out) {
    // Bit n stands for number n, so highest must stay below 64.
    std::uint64_t seen = 0;
    for (std::size_t k = 0; k < N; ++k) {
        const std::string_view text = row.At(at[k]);
        // A text of the wrong shape becomes 0, which the range test refuses: "", "x" and "007"
        // give the same fault as "0".
        const int n = AllDigits(text) && text.size() <= 2 ? IntegerValue(text) : 0;
        if (n < 1 || n > highest) return row.Fault(Kind::BadNumber, at[k]);
        // The shift binds before the &, so this tests bit n alone.
        if (seen >> n & 1u) return row.Fault(Kind::NumberTwice, at[k]);
        seen |= std::uint64_t{1} << n;
        out[k] = static_cast<std::uint8_t>(n);
    }
    return std::nullopt;
}

// The ranks' figures of the columns: a count of winners, and the payout unless nobody won.
template <std::size_t N>
std::optional<ArchiveError> ReadRanks(const RowReader& row,
                                      const std::vector<std::pair<std::size_t, std::size_t>>& at,
                                      RankList<N>& out) {
    out.clear();
    for (const auto& [winnersAt, payoutAt] : at) {
        const std::string_view winners = row.At(winnersAt);
        // Twelve digits fit a long long, so std::stoll below cannot throw.
        if (!AllDigits(winners) || winners.size() > 12) return row.Fault(Kind::BadFigure, winnersAt);
        RankPrize prize;
        prize.winners = std::stoll(std::string(winners));
        std::int64_t cents = 0;
        // The payout must be readable even where nobody won and its value is then dropped.
        if (!ReadCents(row.At(payoutAt), cents)) return row.Fault(Kind::BadFigure, payoutAt);
        // Nobody won: the archive's figure is no payout (0, or the jackpot on offer).
        if (prize.winners > 0) prize.cents = cents;
        out.push_back(prize);
    }
    return std::nullopt;
}

// Each row after the header, blank lines passed over, read by readRow (which gives the row's
// fault, if any), its place kept; a row with another count of fields than the header is refused.
template <class ReadRow>
std::optional<ArchiveError> ReadRows(const std::vector<std::string_view>& lines, const Columns& columns,
                                     const std::string& file, OperatorArchive& archive, ReadRow readRow) {
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        // Blank lines are skipped but not removed, so i + 1 remains the line's number in the file.
        const int lineNumber = static_cast<int>(i) + 1;
        const std::vector<std::string_view> fields = Fields(lines[i]);
        // The positions found in the header are used on the row unchecked, which is sound only
        // when both have the same count of fields.
        if (fields.size() != columns.names.size())
            return Error(Kind::FieldCount, file, lineNumber, 0, {}, std::to_string(fields.size()));
        if (auto fault = readRow(RowReader{file, lineNumber, fields, columns})) return fault;
        // Added only after readRow has stored its draw, so that places[i] belongs to draw i;
        // MergeArchives pairs the two lists by index.
        archive.places.push_back({file, lineNumber});
    }
    return std::nullopt;
}

// Reads the archive of a game with six numbers and a complementary one. The header must have
// passed RecogniseArchiveGame, which requires all nine columns named here; that is why none of the
// positions is tested for kNone.
Result<OperatorArchive, ArchiveError> Read1976(const std::vector<std::string_view>& lines,
                                               const Columns& columns, const std::string& file) {
    static constexpr const char* kNames[] = {
        "date_de_tirage", "1er_ou_2eme_tirage",  "boule_1", "boule_2", "boule_3", "boule_4", "boule_5",
        "boule_6",        "boule_complementaire"};
    std::array<std::size_t, 9> at{};
    for (std::size_t c = 0; c < at.size(); ++c) at[c] = columns.Find(kNames[c]);
    OperatorArchive archive;
    archive.game = LotoGame::Game1976;
    archive.columns = static_cast<int>(columns.names.size());
    // Read once, so that every row is held to the same current year.
    const int currentYear = LocalYear(App().clock->Now());
    auto readRow = [&](const RowReader& row) -> std::optional<ArchiveError> {
        int year = 0, month = 0, day = 0;
        const std::string_view date = row.At(at[0]);
        // ReadDate would take DD/MM/YYYY as well. The length of 8 leaves only YYYYMMDD, which the
        // merge needs: it sorts these dates as text and takes the first four characters as the
        // year.
        if (date.size() != 8 || !ReadDate(date, year, month, day) || year < kLoto1976.FirstYear() ||
            year > currentYear)
            return row.Fault(Kind::BadDate, at[0]);
        Draw1976Row draw;
        draw.date = std::string(date);
        const std::string_view ofDay = row.At(at[1]);
        if (ofDay != "1" && ofDay != "2") return row.Fault(Kind::BadDrawOfDay, at[1]);
        draw.drawOfDay = ofDay[0];
        std::array<std::size_t, 7> numberAt{};
        // The complementary number joins the other six in one check, so it may not repeat any of
        // them.
        std::copy(at.begin() + 2, at.end(), numberAt.begin());
        std::array<std::uint8_t, 7> numbers{};
        if (auto fault = ReadNumbers(row, numberAt, kLoto1976.numbers.highest, numbers)) return fault;
        std::copy(numbers.begin(), numbers.end(), draw.numbers.begin());
        archive.draws1976.push_back(std::move(draw));
        return std::nullopt;
    };
    if (auto fault = ReadRows(lines, columns, file, archive, readRow)) return Fail(*fault);
    return archive;
}

// Reads the archive of the game with a chance number, in any layout whose count of ranks the rules
// know. The header is examined first, for the second draw, the ranks and the days they allow; the
// rows are then read against those findings. The id, date, chance and five number columns are
// certain to exist once RecogniseArchiveGame has accepted the header.
Result<OperatorArchive, ArchiveError> Read2008(const std::vector<std::string_view>& lines,
                                               const Columns& columns, const std::string& file) {
    namespace g = game2008;
    const std::size_t idAt = columns.Find("annee_numero_de_tirage"), dateAt = columns.Find("date_de_tirage"),
                      chanceAt = columns.Find("numero_chance");
    std::array<std::size_t, g::kDrawnNumbers> numberAt{}, secondAt{};
    bool second = true;
    for (int k = 0; k < g::kDrawnNumbers; ++k) {
        numberAt[k] = columns.Find("boule_" + std::to_string(k + 1));
        secondAt[k] = columns.Find("boule_" + std::to_string(k + 1) + "_second_tirage");
        // One missing column of the five turns the second draw off for the whole archive.
        second &= secondAt[k] != kNone;
    }
    // 6 ranks in the first layout, 9 since 2017.
    std::vector<std::pair<std::size_t, std::size_t>> rankAt, secondRankAt;
    for (int r = 1; r <= g::kMostRanks; ++r) {
        const std::size_t w = columns.Find("nombre_de_gagnant_au_rang" + std::to_string(r));
        const std::size_t p = columns.Find("rapport_du_rang" + std::to_string(r));
        // Ranks are taken from 1 upwards without a gap; the first that lacks either column ends
        // the list.
        if (w == kNone || p == kNone) break;
        rankAt.push_back({w, p});
    }
    for (int r = 1; second && r <= g::kSecondRankCount; ++r) {
        const std::size_t w =
            columns.Find("nombre_de_gagnant_au_rang_" + std::to_string(r) + "_second_tirage");
        const std::size_t p = columns.Find("rapport_du_rang" + std::to_string(r) + "_second_tirage");
        if (w == kNone || p == kNone) break;
        secondRankAt.push_back({w, p});
    }
    // The rules whose count of ranks the layout has give the days it may hold.
    DayNumber firstDay = 0, lastDay = 0;
    // The count of ranks alone tells the layouts apart. Were two sets of rules to have the same
    // count, the later one in the list would win.
    for (const RankRules& rules : kLoto2008.ranks)
        if (rules.ranks.size() == rankAt.size()) {
            firstDay = DayNumberOf(rules.from);
            // Day numbers are YYYYMMDD integers, and the limit need not be a real day: if the next
            // rules began on 20200301, 20200300 would still lie above every day of February.
            lastDay = g::NextRanksDay(firstDay) - 1;
        }
    // Still 0 when no rules have this count of ranks, including a header without any rank columns.
    if (firstDay == 0) return Fail(Error(Kind::UnknownHeader, file, 1));
    // A layout with second draws must bring all of their ranks; a partial set is refused as an
    // unknown header.
    if (second && secondRankAt.size() != g::kSecondRankCount)
        return Fail(Error(Kind::UnknownHeader, file, 1));

    OperatorArchive archive;
    archive.game = LotoGame::Game2008;
    archive.columns = static_cast<int>(columns.names.size());
    const int currentYear = LocalYear(App().clock->Now());
    auto readRow = [&](const RowReader& row) -> std::optional<ArchiveError> {
        FullDraw2008 full;
        Draw2008& d = full.draw;
        const std::string_view id = row.At(idAt);
        // Eight digits at most, so the value fits 32 bits and std::stoul cannot throw.
        if (!AllDigits(id) || id.size() < 7 || id.size() > 8) return row.Fault(Kind::BadId, idAt);
        d.id = static_cast<std::uint32_t>(std::stoul(std::string(id)));
        int year = 0, month = 0, day = 0;
        if (!ReadDate(row.At(dateAt), year, month, day)) return row.Fault(Kind::BadDate, dateAt);
        // As an integer the date keeps calendar order: 4 March 2019 gives 20190000 + 300 + 4 =
        // 20190304.
        d.day = year * 10000 + month * 100 + day;
        if (d.day < g::kFirstDay || year > currentYear) return row.Fault(Kind::BadDate, dateAt);
        // A date that belongs to the game but not to this layout's days gets its own fault, so the
        // two tests must stay in this order.
        if (d.day < firstDay || d.day > lastDay) return row.Fault(Kind::DateOutOfLayout, dateAt);
        d.date = MakeDrawDate(year, month, day);
        if (auto fault = ReadNumbers(row, numberAt, g::kHighestNumber, d.numbers)) return fault;
        std::array<std::uint8_t, 1> chance{};
        // A list of one, so that the chance number gets the same checks as the others.
        if (auto fault = ReadNumbers(row, std::array<std::size_t, 1>{chanceAt}, g::kHighestChance, chance))
            return fault;
        d.chance = chance[0];
        if (auto fault = ReadRanks(row, rankAt, full.prizes.ranks)) return fault;
        // The columns may be there while the row had no second draw. One filled field is enough to
        // count as drawn, and an empty one among the five is then a BadNumber.
        const bool drawn = second && std::any_of(secondAt.begin(), secondAt.end(),
                                                 [&](std::size_t c) { return !row.At(c).empty(); });
        if (drawn) {
            if (d.day < g::kFirstSecondDraw) return row.Fault(Kind::DateOutOfLayout, dateAt);
            if (auto fault = ReadNumbers(row, secondAt, g::kHighestNumber, d.second)) return fault;
            // Set only once all five numbers are accepted; CheckSecondDraws2008 skips the draws
            // without it.
            d.hasSecond = 1;
            if (auto fault = ReadRanks(row, secondRankAt, full.prizes.secondRanks)) return fault;
        }
        archive.draws2008.push_back(std::move(full));
        return std::nullopt;
    };
    if (auto fault = ReadRows(lines, columns, file, archive, readRow)) return Fail(*fault);
    return archive;
}

}  // namespace

// Judges by the header alone, and leaves game unset when it gives false. Column order and further
// columns do not matter.
bool RecogniseArchiveGame(std::string_view bytes, LotoGame& game) {
    const std::vector<std::string_view> lines =
        Lines(bytes.substr(0, std::min<std::size_t>(bytes.size(), 8192)));
    if (lines.empty()) return false;
    Columns columns{Fields(lines[0])};
    auto has = [&](std::string_view name) { return columns.Find(name) != kNone; };
    const bool common = has("date_de_tirage") && has("boule_1") && has("boule_2") && has("boule_3") &&
                        has("boule_4") && has("boule_5");
    if (common && has("1er_ou_2eme_tirage") && has("boule_6") && has("boule_complementaire")) {
        game = LotoGame::Game1976;
        return true;
    }
    // The lack of boule_6 is required too, so no header can fit both games.
    if (common && has("annee_numero_de_tirage") && has("numero_chance") && !has("boule_6")) {
        game = LotoGame::Game2008;
        return true;
    }
    return false;
}

Result<OperatorArchive, ArchiveError> ReadOperatorArchive(std::string_view bytes,
                                                          const std::string& displayName) {
    const std::vector<std::string_view> lines = Lines(bytes);
    // No bytes give no line, while a lone line end gives one empty line; both count as an empty
    // archive.
    if (lines.empty() || (lines.size() == 1 && lines[0].empty()))
        return Fail(Error(Kind::Empty, displayName));
    LotoGame game;
    // Only the first 80 bytes of the header go into the error, since a file of another kind may be
    // one huge line.
    if (!RecogniseArchiveGame(lines[0], game))
        return Fail(Error(Kind::UnknownHeader, displayName, 1, 0, {}, std::string(lines[0].substr(0, 80))));
    // The views in lines and columns point into bytes, which therefore has to last until the
    // reader returns.
    const Columns columns{Fields(lines[0])};
    auto archive = game == LotoGame::Game1976 ? Read1976(lines, columns, displayName)
                                              : Read2008(lines, columns, displayName);
    if (archive) archive->name = displayName;
    return archive;
}

namespace {

ArchiveError FileFailure(const FileError& fileError) {
    ArchiveError e = Error(Kind::File, fileError.fileName);
    e.osError = fileError.osError;
    e.fileError = fileError;
    return e;
}

}  // namespace

Result<OperatorArchive, ArchiveError> ReadOperatorArchiveFile(const std::string& path) {
    // A regular file of a bounded size only: a FIFO would block the import.
    Result<std::string, FileError> content = ReadRegularFile(path, kLargestArchive);
    if (!content) return Fail(FileFailure(content.error()));
    // The operator's zip as downloaded: its one CSV member.
    if (LooksLikeZip(*content)) {
        Result<std::string, ArchiveFileError> csv = CsvFromZip(*content, path);
        if (!csv) {
            ArchiveError e;
            e.kind = ArchiveError::Kind::Zip;
            e.file = path;
            e.zip = csv.error();
            return Fail(e);
        }
        // The zip's own path goes on as the name, so later faults and places name the file the
        // user gave, with line numbers counted in its CSV member.
        return ReadOperatorArchive(*csv, path);
    }
    return ReadOperatorArchive(*content, path);
}

namespace {

// Writes the header and one line per row in the order given. A row of 19900106, draw 1, starts
// "1990XXX;19900106;1;" and goes on with its seven numbers, with no ";" after the last.
std::string History1976Text(const std::vector<const Draw1976Row*>& rows) {
    std::string text = std::string(kLoto1976.historyHeader) + "\r\n";
    for (const Draw1976Row* row : rows) {
        text += row->date.substr(0, 4) + "XXX;" + row->date + ";" + row->drawOfDay;
        for (int n : row->numbers) text += ";" + std::to_string(n);
        text += "\r\n";
    }
    return text;
}

// The error's main place is the later copy; the other file and line are those of the copy met
// first.
ArchiveError ConflictError(const RowPlace& first, const RowPlace& again) {
    ArchiveError e = Error(Kind::Conflict, again.file, again.line);
    e.otherFile = first.file;
    e.otherLine = first.line;
    return e;
}

}  // namespace

// Joins archives of one game into a single text in key order. With wanted null the first archive
// sets the game, and any archive of another game is refused. The maps hold pointers into archives,
// so nothing there may move before the text is made.
Result<MergedHistory, ArchiveError> MergeArchives(const std::vector<OperatorArchive>& archives,
                                                  const LotoGame* wanted) {
    if (archives.empty()) return Fail(Error(Kind::NoDraw, {}));
    const LotoGame game = wanted ? *wanted : archives.front().game;
    for (const OperatorArchive& a : archives)
        if (a.game != game) {
            ArchiveError e = Error(Kind::OtherGame, a.name, 1);
            e.game = a.game;
            return Fail(e);
        }
    MergedHistory merged;
    merged.game = game;
    if (game == LotoGame::Game1976) {
        // Dates are YYYYMMDD text, so the map's order is by day and then by draw of the day,
        // whatever order the archives came in.
        std::map<std::pair<std::string, char>, std::pair<const Draw1976Row*, const RowPlace*>> byKey;
        for (const OperatorArchive& a : archives)
            for (std::size_t i = 0; i < a.draws1976.size(); ++i) {
                const Draw1976Row& row = a.draws1976[i];
                // try_emplace leaves an existing entry alone, so on a repeat it points to the copy
                // met first, with which the new row is compared.
                auto [it, added] = byKey.try_emplace({row.date, row.drawOfDay}, &row, &a.places[i]);
                if (added) continue;
                // Overlapping archives are welcome as long as they agree; two different rows under
                // one key stop the merge, since nothing here tells which is right.
                if (!(*it->second.first == row)) return Fail(ConflictError(*it->second.second, a.places[i]));
                ++merged.repeated;
            }
        std::vector<const Draw1976Row*> rows;
        for (const auto& [key, value] : byKey) rows.push_back(value.first);
        // Reached with archives that hold a header and no rows; an output without draws is never
        // made.
        if (rows.empty()) return Fail(Error(Kind::NoDraw, {}));
        merged.draws = static_cast<int>(rows.size());
        merged.text = History1976Text(rows);
        return merged;
    }
    // The day alone is the key here, so two rows of one day must be equal or they conflict.
    std::map<DayNumber, std::pair<const FullDraw2008*, const RowPlace*>> byDay;
    for (const OperatorArchive& a : archives)
        for (std::size_t i = 0; i < a.draws2008.size(); ++i) {
            const FullDraw2008& draw = a.draws2008[i];
            auto [it, added] = byDay.try_emplace(draw.draw.day, &draw, &a.places[i]);
            if (added) continue;
            if (!(*it->second.first == draw)) return Fail(ConflictError(*it->second.second, a.places[i]));
            ++merged.repeated;
        }
    if (byDay.empty()) return Fail(Error(Kind::NoDraw, {}));
    std::vector<FullDraw2008> draws;
    draws.reserve(byDay.size());
    for (const auto& [day, value] : byDay) draws.push_back(*value.first);
    merged.draws = static_cast<int>(draws.size());
    merged.text = FormatHistory2008(draws);
    return merged;
}

// Replaces outputPath under the history's lock. Each failure comes back as an error of kind File,
// whether it arrives as a result or as a CFileException.
Result<void, ArchiveError> WriteHistoryText(const std::string& text, const std::string& outputPath,
                                            const LockWait& wait) {
    // A target that may not be replaced is told before the lock is waited for.
    if (Result<std::string, FileError> target = ReplacementTarget(outputPath); !target)
        return Fail(FileFailure(target.error()));
    // Declared outside the try block, so it outlives the replacement file on every way out.
    CHistoryLock lock(outputPath);
    if (Result<void, FileError> locked = TakeLock(lock, wait); !locked)
        return Fail(FileFailure(locked.error()));
    try {
        CReplacementFile file(outputPath);
        file.KeepPrevious();
        if (!file.Write(text.data(), text.size()))
            return Fail(FileFailure(FileError{FileFault::CannotWrite, file.TempPath(), errno, 0}));
        // Reached only after the whole text was accepted; a failed write returns above without a
        // commit.
        file.Commit();
    } catch (const CFileException& e) {
        return Fail(FileFailure(e.Error()));
    }
    return {};
}

// Reads every archive before merging any, so one bad file ends the import with its own error. An
// empty list of paths ends as NoDraw in MergeArchives.
Result<MergedHistory, ArchiveError> ImportOperatorArchives(const std::vector<std::string>& paths,
                                                           const std::string& outputPath,
                                                           const LotoGame* wanted, const LockWait& wait) {
    std::vector<OperatorArchive> archives;
    for (const std::string& path : paths) {
        auto read = ReadOperatorArchiveFile(path);
        if (!read) return Fail(read.error());
        // The list is filled completely before the merge takes pointers into it; growing it later
        // would leave them dangling.
        archives.push_back(std::move(*read));
    }
    auto merged = MergeArchives(archives, wanted);
    if (!merged) return merged;
    if (auto written = WriteHistoryText(merged->text, outputPath, wait); !written)
        return Fail(written.error());
    // The caller gets the written text back together with the counts of draws and repeats.
    return merged;
}

/*
 * Turns the operator's semicolon-separated archive into the text of the history file.
 * ConvertOperatorArchive works in memory: it cuts the text into lines, finds the columns by their
 * header names, checks the rows, sorts them and looks for duplicates. ImportOperatorArchive reads
 * the archive for it and writes the result through a replacement file, which is opened only after
 * the conversion has succeeded. The first bad row ends the import with its line number, so a
 * history is never built from part of an archive.
 */
#include "update/import.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <vector>

#include "framework/services.h"
#include "update/draw_line.h"
#include "update/replace_file.h"

namespace {

// The order is used below: index 0 is the date, 1 the draw of the day, 2 to 8 the seven numbers,
// read as column[2 + k]. The names must match the header exactly, but the archive may hold them in
// another order and among other columns.
constexpr std::array<const char*, 9> kColumns = {
    "date_de_tirage", "1er_ou_2eme_tirage",  "boule_1", "boule_2", "boule_3", "boule_4", "boule_5",
    "boule_6",        "boule_complementaire"};

struct Row {
    std::string date;  // YYYYMMDD
    char drawOfDay;    // '1' or '2'
    std::array<int, 7> numbers;
    // Counted from 1 in the archive, header included. Kept in the row because sorting loses the
    // original position.
    int lineNumber;
};

// Empty fields are kept: "a;;b" gives three fields. The views point into the caller's text, which
// must outlive them.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t semi = line.find(';', start);
        // Without a further semicolon, semi is npos and the count runs past the end; substr cuts
        // it down to the rest of the line.
        fields.push_back(line.substr(start, semi - start));
        if (semi == std::string_view::npos) return fields;
        start = semi + 1;
    }
}

// Empty text fails too, so std::stoi is not called on a field without digits.
bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month must be 1 to 12, since it indexes the table. February 2000 has 29 days, February
    // 1900 has 28.
    return month == 2 && leap ? 29 : days[month - 1];
}

int CurrentYear() {
    std::time_t now = App().clock->Now();
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

ImportResult Failure(int lineNumber, std::string message) {
    ImportResult result;
    result.lineNumber = lineNumber;
    result.message = std::move(message);
    return result;
}

}  // namespace

ImportResult ConvertOperatorArchive(std::string_view archive, std::string& historyText) {
    if (archive.size() >= 3 && archive.substr(0, 3) == "\xEF\xBB\xBF") archive.remove_prefix(3);
    std::vector<std::string_view> lines;
    // A final newline adds no empty line: "a\nb\n" gives two lines.
    for (std::size_t pos = 0; pos < archive.size();) {
        std::size_t nl = archive.find('\n', pos);
        std::string_view line = archive.substr(pos, nl - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    if (lines.empty()) return Failure(0, "the archive is empty");

    std::vector<std::string_view> header = Split(lines[0]);
    std::array<std::size_t, kColumns.size()> column{};
    std::size_t needed = 0;
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        auto it = std::find(header.begin(), header.end(), kColumns[c]);
        if (it == header.end()) return Failure(1, std::string("no column ") + kColumns[c] + " in the header");
        column[c] = static_cast<std::size_t>(it - header.begin());
        // One more than the rightmost column used: if that is index 8, a row needs 9 fields. Rows
        // may leave out unused columns after it.
        needed = std::max(needed, column[c] + 1);
    }

    const int currentYear = CurrentYear();
    std::vector<Row> rows;
    rows.reserve(lines.size());
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i) + 1;
        if (lines[i].empty()) continue;
        std::vector<std::string_view> fields = Split(lines[i]);
        if (fields.size() < needed)
            return Failure(lineNumber, "only " + std::to_string(fields.size()) + " fields, " +
                                           std::to_string(needed) + " needed");
        Row row;
        row.lineNumber = lineNumber;
        std::string_view date = fields[column[0]];
        bool dateOk = date.size() == 8 && AllDigits(date);
        if (dateOk) {
            int year = std::stoi(std::string(date.substr(0, 4)));
            int month = std::stoi(std::string(date.substr(4, 2)));
            int day = std::stoi(std::string(date.substr(6, 2)));
            // The order of the tests matters: the month is known to be 1 to 12 before DaysInMonth
            // uses it as an index.
            dateOk = year >= 1976 && year <= currentYear && month >= 1 && month <= 12 && day >= 1 &&
                     day <= DaysInMonth(year, month);
        }
        if (!dateOk)
            return Failure(lineNumber, "date_de_tirage \"" + std::string(date) +
                                           "\" is not a draw date YYYYMMDD from 1976 to this year");
        row.date = date;
        std::string_view draw = fields[column[1]];
        if (draw != "1" && draw != "2")
            return Failure(lineNumber, "1er_ou_2eme_tirage \"" + std::string(draw) + "\" is neither 1 nor 2");
        row.drawOfDay = draw[0];
        for (std::size_t k = 0; k < 7; ++k) {
            std::string_view text = fields[column[2 + k]];
            // Two digits at most, so "07" reads as 7 and std::stoi cannot overflow. Other text
            // becomes 0, which the range test refuses.
            int n = AllDigits(text) && text.size() <= 2 ? std::stoi(std::string(text)) : 0;
            if (n < 1 || n > 49)
                return Failure(lineNumber, std::string(kColumns[2 + k]) + " \"" + std::string(text) +
                                               "\" is not a number from 1 to 49");
            // Searches only the k numbers already stored, as the rest of the array is not set yet.
            // The complementary number comes last and must differ from the other six.
            if (std::find(row.numbers.begin(), row.numbers.begin() + static_cast<long>(k), n) !=
                row.numbers.begin() + static_cast<long>(k))
                return Failure(lineNumber, "the number " + std::to_string(n) + " comes out twice");
            row.numbers[k] = n;
        }
        rows.push_back(std::move(row));
    }
    if (rows.empty()) return Failure(0, "the archive holds no draw");

    // The archive lists the newest draw first; the history wants the oldest first.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        // Dates of eight digits compare as text in calendar order.
        return a.date != b.date ? a.date < b.date : a.drawOfDay < b.drawOfDay;
    });
    // Sorting has put equal draws side by side, so comparing neighbours finds them. The sort may
    // leave either one first, hence the larger line number in the message.
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i].date == rows[i - 1].date && rows[i].drawOfDay == rows[i - 1].drawOfDay)
            return Failure(
                std::max(rows[i].lineNumber, rows[i - 1].lineNumber),
                "a second row for draw " + std::string(1, rows[i].drawOfDay) + " of " + rows[i].date);

    std::string text = std::string(kHistoryHeader) + "\r\n";
    text.reserve(rows.size() * 40 + 16);
    for (const Row& row : rows) {
        // Draw 2 of 20000705 becomes "2000XXX;20000705;2;3;8;17;22;30;41;9", the numbers in the
        // archive's order.
        text += row.date.substr(0, 4) + "XXX;" + row.date + ";" + row.drawOfDay;
        for (int n : row.numbers) text += ";" + std::to_string(n);
        text += "\r\n";
    }
    historyText = std::move(text);
    ImportResult result;
    result.ok = true;
    result.draws = static_cast<int>(rows.size());
    return result;
}

ImportResult ImportOperatorArchive(const std::string& archivePath, const std::string& outputPath) {
    std::ifstream in(archivePath, std::ios::binary);
    if (!in) return Failure(0, archivePath + ": cannot open: " + std::strerror(errno));
    std::ostringstream content;
    // An empty file leaves the text empty without setting bad() on the input, so the conversion
    // reports it as an empty archive.
    content << in.rdbuf();
    if (in.bad()) return Failure(0, archivePath + ": cannot read");
    std::string history;
    ImportResult result = ConvertOperatorArchive(content.str(), history);
    if (!result.ok) return result;
    try {
        CReplacementFile file(outputPath);
        if (!file.Write(history.data(), history.size()))
            return Failure(0, file.TempPath() + ": cannot write: " + std::strerror(errno));
        file.Commit();
    } catch (const CFileException& e) {
        return Failure(0, e.what());
    }
    return result;
}

#include "core/update/import.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "base/dates.h"
#include "base/game.h"
#include "base/number_set.h"
#include "base/replace_file.h"
#include "base/services.h"
#include "base/text.h"
#include "core/update/draw_line.h"

namespace {

constexpr std::array<const char*, 9> kColumns = {
    "date_de_tirage", "1er_ou_2eme_tirage",  "boule_1", "boule_2", "boule_3", "boule_4", "boule_5",
    "boule_6",        "boule_complementaire"};
// Where each of kColumns stands in a row.
using ColumnPlaces = std::array<std::size_t, kColumns.size()>;

struct Row {
    std::string date;  // YYYYMMDD
    char drawOfDay;    // '1' or '2'
    std::array<int, kDrawnNumbers> numbers;
    int lineNumber;
};

bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

ImportResult ImportFailure(int lineNumber, std::string message) {
    ImportResult result;
    result.lineNumber = lineNumber;
    result.message = std::move(message);
    return result;
}

// The archive's lines without their line ends, a byte order mark left out.
std::vector<std::string_view> ArchiveLines(std::string_view archive) {
    if (archive.size() >= 3 && archive.substr(0, 3) == "\xEF\xBB\xBF") archive.remove_prefix(3);
    std::vector<std::string_view> lines;
    for (std::size_t pos = 0; pos < archive.size();) {
        std::size_t nl = archive.find('\n', pos);
        std::string_view line = archive.substr(pos, nl - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return lines;
}

// The place of every column the history needs, from the header; needed is then the count of
// fields a row must have.
ImportResult FindColumns(std::string_view headerLine, ColumnPlaces& column, std::size_t& needed) {
    const std::vector<std::string_view> header = Split(headerLine, ';');
    needed = 0;
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        auto it = std::find(header.begin(), header.end(), kColumns[c]);
        if (it == header.end()) {
            ImportResult missing =
                ImportFailure(1, std::string("no column ") + kColumns[c] + " in the header");
            missing.unknownHeader = true;
            return missing;
        }
        column[c] = static_cast<std::size_t>(it - header.begin());
        needed = std::max(needed, column[c] + 1);
    }
    ImportResult found;
    found.ok = true;
    return found;
}

// One row of draws, checked: a date of the calendar from the first year to currentYear, the
// draw of the day, seven distinct numbers of the game.
ImportResult ReadRow(std::string_view line, int lineNumber, const ColumnPlaces& column, std::size_t needed,
                     int currentYear, Row& row) {
    const std::vector<std::string_view> fields = Split(line, ';');
    if (fields.size() < needed)
        return ImportFailure(lineNumber, "only " + std::to_string(fields.size()) + " fields, " +
                                             std::to_string(needed) + " needed");
    row.lineNumber = lineNumber;
    const std::string_view date = fields[column[0]];
    bool dateOk = date.size() == 8 && AllDigits(date);
    if (dateOk) {
        const int year = IntegerValue(date.substr(0, 4));
        dateOk = year >= kFirstYear && year <= currentYear &&
                 IsCalendarDay(year, IntegerValue(date.substr(4, 2)), IntegerValue(date.substr(6, 2)));
    }
    if (!dateOk)
        return ImportFailure(lineNumber, "date_de_tirage \"" + std::string(date) +
                                             "\" is not a draw date YYYYMMDD from 1976 to this year");
    row.date = date;
    const std::string_view draw = fields[column[1]];
    if (draw != "1" && draw != "2")
        return ImportFailure(lineNumber,
                             "1er_ou_2eme_tirage \"" + std::string(draw) + "\" is neither 1 nor 2");
    row.drawOfDay = draw[0];
    NumberSet seen;
    for (std::size_t k = 0; k < row.numbers.size(); ++k) {
        const std::string_view text = fields[column[2 + k]];
        const int n = AllDigits(text) && text.size() <= 2 ? IntegerValue(text) : 0;
        if (!IsGameNumber(n))
            return ImportFailure(lineNumber, std::string(kColumns[2 + k]) + " \"" + std::string(text) +
                                                 "\" is not a number from 1 to 49");
        if (!seen.Insert(n))
            return ImportFailure(lineNumber, "the number " + std::to_string(n) + " comes out twice");
        row.numbers[k] = n;
    }
    ImportResult read;
    read.ok = true;
    return read;
}

// The history text of the rows, oldest first and the first draw of a day before the second.
std::string HistoryText(const std::vector<Row>& rows) {
    std::string text = std::string(kHistoryHeader) + "\r\n";
    text.reserve(rows.size() * 40 + 16);
    for (const Row& row : rows) {
        text += row.date.substr(0, 4) + "XXX;" + row.date + ";" + row.drawOfDay;
        for (int n : row.numbers) text += ";" + std::to_string(n);
        text += "\r\n";
    }
    return text;
}

}  // namespace

ImportResult ConvertOperatorArchive(std::string_view archive, std::string& historyText) {
    const std::vector<std::string_view> lines = ArchiveLines(archive);
    if (lines.empty()) return ImportFailure(0, "the archive is empty");
    ColumnPlaces column{};
    std::size_t needed = 0;
    if (ImportResult found = FindColumns(lines[0], column, needed); !found.ok) return found;

    const int currentYear = LocalYear(App().clock->Now());
    std::vector<Row> rows;
    rows.reserve(lines.size());
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        Row row;
        ImportResult read = ReadRow(lines[i], static_cast<int>(i) + 1, column, needed, currentYear, row);
        if (!read.ok) return read;
        rows.push_back(std::move(row));
    }
    if (rows.empty()) return ImportFailure(0, "the archive holds no draw");

    // The archive lists the newest draw first; the history wants the oldest first.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.date != b.date ? a.date < b.date : a.drawOfDay < b.drawOfDay;
    });
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i].date == rows[i - 1].date && rows[i].drawOfDay == rows[i - 1].drawOfDay)
            return ImportFailure(
                std::max(rows[i].lineNumber, rows[i - 1].lineNumber),
                "a second row for draw " + std::string(1, rows[i].drawOfDay) + " of " + rows[i].date);

    historyText = HistoryText(rows);
    ImportResult result;
    result.ok = true;
    result.draws = static_cast<int>(rows.size());
    return result;
}

ImportResult ImportOperatorArchive(const std::string& archivePath, const std::string& outputPath,
                                   const LockWait& wait) {
    auto refused = [](const FileError& error) {
        ImportResult failed = ImportFailure(0, DescribeFileError(error));
        failed.file = error;
        return failed;
    };
    // A target that may not be replaced is told before any work.
    if (Result<std::string, FileError> target = ReplacementTarget(outputPath); !target)
        return refused(target.error());
    Result<std::string, FileError> archive = ReadRegularFile(archivePath, kMaxArchiveBytes);
    if (!archive) return refused(archive.error());
    if (LooksLikeZip(*archive)) {
        Result<std::string, ArchiveFileError> csv = CsvFromZip(*archive, archivePath);
        if (!csv) {
            ImportResult failed = ImportFailure(0, ArchiveFileErrorText(csv.error()));
            failed.archive = csv.error();
            return failed;
        }
        *archive = std::move(*csv);
    }
    std::string history;
    ImportResult result = ConvertOperatorArchive(*archive, history);
    if (!result.ok) return result;
    CHistoryLock lock(outputPath);
    if (Result<void, FileError> locked = TakeLock(lock, wait); !locked) return refused(locked.error());
    try {
        CReplacementFile file(outputPath);
        file.KeepPrevious();
        if (!file.Write(history.data(), history.size()))
            return refused(FileError{FileFault::CannotWrite, file.TempPath(), errno, 0});
        file.Commit();
    } catch (const CFileException& e) {
        return refused(e.Error());
    }
    return result;
}

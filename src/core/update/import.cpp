/*
 * Turns the operator's semicolon-separated archive, plain or zipped, into the program's history
 * text and puts it in place of the history file. Reading and writing are separate steps:
 * ReadImportedHistory does the loading, unzipping and converting and touches no output, then
 * WriteImportedHistory replaces the file under the history's lock. ImportOperatorArchive chains
 * the two. Conversion is all or nothing: the first row that fails a check ends it with an
 * ImportError telling the line and, where one field is at fault, its column and text.
 */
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

// The order matters: ReadRow takes the date from place 0, the draw of the day from 1 and the
// numbers from 2 on, so the complementary must stay last.
constexpr std::array kColumns{
    "date_de_tirage", "1er_ou_2eme_tirage",  "boule_1", "boule_2", "boule_3", "boule_4", "boule_5",
    "boule_6",        "boule_complementaire"};
// Where each of kColumns stands in a row.
using ColumnPlaces = std::array<std::size_t, kColumns.size()>;

struct Row {
    // Fixed width, so comparing two dates as text orders them by time.
    std::string date;                              // YYYYMMDD
    char drawOfDay;                                // '1' or '2'
    std::array<int, kColumns.size() - 2> numbers;  // the main numbers, then the complementary
    // 1-based line of the archive, kept because sorting the rows loses their place and a repeated
    // draw must still be reported by line.
    int lineNumber;
};

// An empty text is refused too; signs and blanks never reach IntegerValue through this check.
bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

ImportError Error(ImportFailure kind, long line = 0) {
    ImportError error;
    error.kind = kind;
    error.line = line;
    return error;
}

// The same, for the field of a row at place (0-based) named by column c.
ImportError FieldError(ImportFailure kind, long line, std::size_t place, std::size_t c,
                       std::string_view text) {
    ImportError error = Error(kind, line);
    error.column = static_cast<long>(place) + 1;
    error.field = kColumns[c];
    error.value = text;
    return error;
}

// The archive's lines without their line ends, a byte order mark left out.
std::vector<std::string_view> ArchiveLines(std::string_view archive) {
    // Left in, the mark would become part of the first column's name and FindColumns would not
    // recognise it.
    if (archive.size() >= 3 && archive.substr(0, 3) == "\xEF\xBB\xBF") archive.remove_prefix(3);
    std::vector<std::string_view> lines;
    for (std::size_t pos = 0; pos < archive.size();) {
        std::size_t nl = archive.find('\n', pos);
        // On a last line without a line break nl is npos; the count is then larger than what
        // remains and substr stops at the end of the text. The views point into archive, which
        // must outlive them.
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
Result<void, ImportError> FindColumns(std::string_view headerLine, ColumnPlaces& column,
                                      std::size_t& needed) {
    const std::vector<std::string_view> header = Split(headerLine, ';');
    needed = 0;
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        // Columns are found by name, so their order is free and unknown ones are ignored. If the
        // furthest needed column stands at place 11, needed becomes 12.
        auto it = std::find(header.begin(), header.end(), kColumns[c]);
        if (it == header.end()) {
            ImportError error = Error(ImportFailure::NoColumn, 1);
            error.field = kColumns[c];
            return Fail(std::move(error));
        }
        column[c] = static_cast<std::size_t>(it - header.begin());
        needed = std::max(needed, column[c] + 1);
    }
    return {};
}

// One row of draws, checked: a date of the calendar from the game's first year to currentYear,
// the draw of the day, distinct numbers of the game.
Result<void, ImportError> ReadRow(const Game& game, std::string_view line, int lineNumber,
                                  const ColumnPlaces& column, std::size_t needed, int currentYear, Row& row) {
    const std::vector<std::string_view> fields = Split(line, ';');
    if (fields.size() < needed) {
        ImportError error = Error(ImportFailure::TooFewFields, lineNumber);
        error.count = static_cast<long>(fields.size());
        error.bound = static_cast<long>(needed);
        return Fail(std::move(error));
    }
    row.lineNumber = lineNumber;
    const std::string_view date = fields[column[0]];
    // The length is checked before the substr calls below cut out year, month and day; a shorter
    // text would make them throw or read the wrong digits.
    bool dateOk = date.size() == 8 && AllDigits(date);
    if (dateOk) {
        const int year = IntegerValue(date.substr(0, 4));
        dateOk = year >= game.FirstYear() && year <= currentYear &&
                 IsCalendarDay(year, IntegerValue(date.substr(4, 2)), IntegerValue(date.substr(6, 2)));
    }
    if (!dateOk) {
        ImportError error = FieldError(ImportFailure::BadDate, lineNumber, column[0], 0, date);
        // For a value out of range, count and bound carry the lowest and highest accepted values,
        // here years.
        error.count = game.FirstYear();
        error.bound = currentYear;
        return Fail(std::move(error));
    }
    row.date = date;
    const std::string_view draw = fields[column[1]];
    if (draw != "1" && draw != "2")
        return Fail(FieldError(ImportFailure::BadDrawOfDay, lineNumber, column[1], 1, draw));
    // The text is exactly one character at this point, so its first character is all of it.
    row.drawOfDay = draw[0];
    NumberSet seen;
    for (std::size_t k = 0; k < row.numbers.size(); ++k) {
        const std::string_view text = fields[column[2 + k]];
        // Text that is not one or two digits becomes 0 and is left for IsNumber to refuse. A
        // leading zero is accepted: "07" gives 7 and is written to the history as 7.
        const int n = AllDigits(text) && text.size() <= 2 ? IntegerValue(text) : 0;
        if (!game.IsNumber(n)) {
            ImportError error = FieldError(ImportFailure::BadNumber, lineNumber, column[2 + k], 2 + k, text);
            error.count = game.numbers.lowest;
            error.bound = game.numbers.highest;
            return Fail(std::move(error));
        }
        // The complementary goes through the same set as the main numbers, so it may not repeat
        // one of them either.
        if (!seen.Insert(n)) {
            ImportError error =
                FieldError(ImportFailure::NumberTwice, lineNumber, column[2 + k], 2 + k, text);
            error.count = n;
            return Fail(std::move(error));
        }
        row.numbers[k] = n;
    }
    return {};
}

// The history text of the rows, oldest first and the first draw of a day before the second.
std::string HistoryText(const Game& game, const std::vector<Row>& rows) {
    std::string text = std::string(game.historyHeader) + "\r\n";
    // An estimate of the size to avoid regrowing; a longer text still fits.
    text.reserve(rows.size() * 40 + 16);
    for (const Row& row : rows) {
        // Date 20000705 with draw 2 starts the line "2000XXX;20000705;2". The numbers follow in
        // the order of the archive's columns, unsorted, with the complementary last.
        text += row.date.substr(0, 4) + "XXX;" + row.date + ";" + row.drawOfDay;
        for (int n : row.numbers) text += ";" + std::to_string(n);
        text += "\r\n";
    }
    return text;
}

}  // namespace

// Returns the number of draws; historyText is assigned only once every row has passed, so a
// failure leaves it as it was.
ImportResult ConvertOperatorArchive(const Game& game, std::string_view archive, std::string& historyText) {
    const std::vector<std::string_view> lines = ArchiveLines(archive);
    if (lines.empty()) return Fail(Error(ImportFailure::Empty));
    ColumnPlaces column{};
    std::size_t needed = 0;
    if (auto found = FindColumns(lines[0], column, needed); !found) return Fail(found.error());

    // Read once, so that all rows are judged against the same year even if it changes meanwhile.
    const int currentYear = LocalYear(App().clock->Now());
    std::vector<Row> rows;
    rows.reserve(lines.size());
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        Row row;
        auto read = ReadRow(game, lines[i], static_cast<int>(i) + 1, column, needed, currentYear, row);
        if (!read) return Fail(read.error());
        rows.push_back(std::move(row));
    }
    if (rows.empty()) return Fail(Error(ImportFailure::NoDraw));

    // The archive lists the newest draw first; the history wants the oldest first.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        // This order also brings equal draws next to each other, which the search for duplicates
        // below relies on.
        return a.date != b.date ? a.date < b.date : a.drawOfDay < b.drawOfDay;
    });
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i].date == rows[i - 1].date && rows[i].drawOfDay == rows[i - 1].drawOfDay) {
            ImportError error =
                Error(ImportFailure::DrawTwice, std::max(rows[i].lineNumber, rows[i - 1].lineNumber));
            error.value = rows[i].date;
            error.count = rows[i].drawOfDay - '0';
            return Fail(std::move(error));
        }

    historyText = HistoryText(game, rows);
    return static_cast<int>(rows.size());
}

namespace {

// A file that could not be read, locked or written.
auto Refused(const FileError& fileError) {
    // The return type is left to Fail, so the same failure can be returned from functions whose
    // results hold different values.
    ImportError error;
    error.kind = ImportFailure::File;
    error.file = fileError.fileName;
    error.osError = fileError.osError;
    error.fileError = fileError;
    return Fail(std::move(error));
}

}  // namespace

Result<ImportedHistory, ImportError> ReadImportedHistory(const Game& game, const std::string& archivePath) {
    Result<std::string, FileError> archive = ReadRegularFile(archivePath, kMaxArchiveBytes);
    if (!archive) return Refused(archive.error());
    // Decided by the content, not by the file's name. The extracted text then takes the place of
    // the zip's bytes, and both kinds go through the same conversion.
    if (LooksLikeZip(*archive)) {
        Result<std::string, ArchiveFileError> csv = CsvFromZip(*archive, archivePath);
        if (!csv) {
            ImportError error = Error(ImportFailure::Archive);
            error.file = archivePath;
            error.archive = csv.error();
            return Fail(std::move(error));
        }
        *archive = std::move(*csv);
    }
    ImportedHistory history;
    ImportResult converted = ConvertOperatorArchive(game, *archive, history.text);
    if (!converted) {
        ImportError error = converted.error();
        // The conversion sees only text, so the file's name is added here.
        error.file = archivePath;
        return Fail(std::move(error));
    }
    history.draws = *converted;
    return history;
}

ImportResult WriteImportedHistory(const ImportedHistory& history, const std::string& outputPath,
                                  const LockWait& wait) {
    // Declared outside the try block, so the lock is still held when the replacement file is
    // committed or, after a failure, destroyed.
    CHistoryLock lock(outputPath);
    if (Result<void, FileError> locked = TakeLock(lock, wait); !locked) return Refused(locked.error());
    try {
        CReplacementFile file(outputPath);
        file.KeepPrevious();
        // Write reports failure by its return value, unlike the steps that throw. The error names
        // the temporary file, since that is where the bytes were going.
        if (!file.Write(history.text.data(), history.text.size()))
            return Refused(FileError{FileFault::CannotWrite, file.TempPath(), errno, 0});
        file.Commit();
    } catch (const CFileException& e) {
        // Exceptions end here: callers see a failed file operation as an ImportError like any
        // other.
        return Refused(e.Error());
    }
    return history.draws;
}

ImportResult ImportOperatorArchive(const Game& game, const std::string& archivePath,
                                   const std::string& outputPath, const LockWait& wait) {
    // Checked first so that an unusable output path is refused before the archive is read; the
    // resolved name itself is not used further.
    if (Result<std::string, FileError> target = ReplacementTarget(outputPath); !target)
        return Refused(target.error());
    // Done before the lock is taken, so other writers wait only for the replacement, not for
    // reading and converting.
    Result<ImportedHistory, ImportError> history = ReadImportedHistory(game, archivePath);
    if (!history) return Fail(history.error());
    return WriteImportedHistory(*history, outputPath, wait);
}

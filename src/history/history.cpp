/*
 * Loads the draw history from a semicolon-separated text file into owning lists of years, numbers
 * and draws that point to one another. LoadHistory first creates the year records and the 49
 * number records, then reads the file line by line, lets IsValidDrawLine filter each line, and
 * links every accepted draw to its year and numbers. The Find methods search those lists, so they
 * give null until a load has filled them. The file's name and the setting that leaves out the last
 * two lines come from the profile.
 */
#include "history/history.h"

#include <cstdio>
#include <cstdlib>

#include "framework/services.h"
#include "res/strings.h"

namespace {

// Reads one line at a time without its line end (LF, or CR LF); false at end of file.
class LineReader {
public:
    explicit LineReader(const std::string& name) : file_(std::fopen(name.c_str(), "rb")) {}
    ~LineReader() {
        if (file_) std::fclose(file_);
        // getline allocates this buffer with malloc, so it is released with free.
        std::free(buffer_);
    }
    // A copy would close the same file and free the same buffer twice.
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    bool Failed() const { return file_ && std::ferror(file_); }
    // The view points into buffer_, which the next call overwrites or moves, so text needed longer
    // must be copied. The file must be open.
    bool Next(std::string_view& line) {
        ssize_t n = ::getline(&buffer_, &capacity_, file_);
        if (n < 0) return false;
        std::size_t len = static_cast<std::size_t>(n);
        if (len && buffer_[len - 1] == '\n') --len;
        if (len && buffer_[len - 1] == '\r') --len;
        line = std::string_view(buffer_, len);
        return true;
    }

private:
    std::FILE* file_;
    char* buffer_ = nullptr;
    std::size_t capacity_ = 0;
};

// Cuts the text before the first semicolon off rest. After the last field rest is empty, and
// further calls return empty fields.
std::string_view NextField(std::string_view& rest) {
    std::size_t semi = rest.find(';');
    std::string_view field = rest.substr(0, semi);
    rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
    return field;
}

// Empty text passes too, so the caller checks the length itself.
bool IsDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

bool IsValidDrawLine(std::string_view line, int currentYear) {
    std::size_t fields = 1;
    for (char c : line) fields += c == ';';
    // Three leading fields, the date being the second, and seven numbers make ten.
    if (fields < 10) return false;
    std::string_view rest = line;
    NextField(rest);
    std::string_view date = NextField(rest);
    if (date.size() != 8 || !IsDigits(date)) return false;
    int year = IntegerValue(date.substr(0, 4));
    int month = IntegerValue(date.substr(4, 2));
    int day = IntegerValue(date.substr(6, 2));
    // LoadHistory creates a record for each year of this range, and uses the year found for an
    // accepted line without testing for null.
    if (year < 1976 || year > currentYear || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    NextField(rest);
    for (int k = 0; k < 7; ++k) {
        int n = IntegerValue(NextField(rest));
        // These bounds also keep LoadHistory's byNumber lookup inside its array.
        if (n < 1 || n > 49) return false;
    }
    return true;
}

CDrawYear* CHistory::FindYearOfDate(std::string_view dateText) const {
    return FindYear(static_cast<std::int16_t>(IntegerValue(dateText.substr(0, 4))));
}

CDrawYear* CHistory::FindYear(std::int16_t year) const {
    // Years are created consecutively from 1976, so the position gives the record.
    if (!yearList.IsEmpty()) {
        // In a list starting at 1976, year 2008 gives index 32. The record there must also carry
        // that year; otherwise the search below goes through the whole list.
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
    if (n < 1 || n > 49) return nullptr;
    for (CNumberStat* record : numberList)
        if (record->number == n) return record;
    return nullptr;
}

// LoadHistory appends to these lists, so they have to be emptied here before another load.
void CHistory::DeleteRecords() {
    yearList.DeleteAll();
    numberList.DeleteAll();
    drawList.DeleteAll();
}

std::string CHistory::HistoryFileName() {
    std::string name = App().profile->GetProfileString("GENERAL", "SOURCE");
    return name.empty() ? LoadString(IDS_DEFAULT_SOURCE) : name;
}

// When it gives false, the records made so far are still in the lists and the counters describe a
// partial load.
bool CHistory::LoadHistory(bool reloading) {
    std::time_t now = App().clock->Now();
    std::tm local{};
    localtime_r(&now, &local);
    currentYear = local.tm_year + 1900;
    yearSpan = currentYear - 1976;
    skippedLines = 0;
    firstSkippedLine = 0;

    for (int y = 1976; y <= currentYear; ++y) yearList.Create(static_cast<std::int16_t>(y));
    for (int n = 1; n <= 49; ++n) numberList.Create(static_cast<std::int16_t>(n));
    // Index by number while the list is still in number order.
    CNumberStat* byNumber[50] = {};
    for (CNumberStat* record : numberList) byNumber[record->number] = record;

    // A reload keeps the value already in memory instead of asking the profile again.
    if (!reloading) ignoreLastTwo = App().profile->GetProfileInt("GAME", "IGNORE", 0);

    const std::string name = HistoryFileName();
    auto fail = [&] {
        App().messages->MessageBox(FormatString(IDS_FILE_NOT_FOUND, name.c_str()),
                                   MB_OK | MB_ICONINFORMATION);
        return false;
    };

    // -1 means no limit: counting down from it moves away from the 0 that stops the loop.
    long remaining = -1;
    std::string_view line;
    if (ignoreLastTwo != 0) {
        LineReader counter(name);
        if (!counter.IsOpen()) return fail();
        long lines = 0;
        // The first read takes the header, which is not counted. With 100 lines after it,
        // remaining becomes 98; with two or fewer it is 0 and no draw is read.
        if (counter.Next(line))
            while (counter.Next(line)) ++lines;
        if (counter.Failed()) return fail();
        remaining = lines > 2 ? lines - 2 : 0;
    }

    LineReader reader(name);
    if (!reader.IsOpen()) return fail();
    reader.Next(line);  // the header
    int lineNumber = 1;
    std::string lastDateText;
    const std::time_t* lastDate = nullptr;
    std::string lastFormatted;
    while (remaining != 0 && reader.Next(line)) {
        ++lineNumber;
        --remaining;
        if (!IsValidDrawLine(line, currentYear)) {
            // Only the first bad line sets the line number; later ones just raise the count.
            if (skippedLines++ == 0) firstSkippedLine = lineNumber;
            continue;
        }
        std::string_view rest = line;
        NextField(rest);
        std::string_view dateText = NextField(rest);
        NextField(rest);
        CDrawYear* year = FindYearOfDate(dateText);
        CDraw* draw;
        if (lastDate && dateText == lastDateText) {
            // Both draws of a day share one date; skip the second conversion.
            draw = drawList.Create(*lastDate, lastFormatted, year);
        } else {
            draw = drawList.Create(dateText, year);
            // Copied because dateText points into the reader's buffer, which the next line
            // replaces.
            lastDateText.assign(dateText);
            lastFormatted = draw->dateText;
        }
        lastDate = &draw->date;
        year->draws.Append(draw);
        std::string joined;
        // A field followed by a semicolon joins the text with " - ", and the line's last field
        // gives the complementary text. On a ten-field line that is the seventh number, so joined
        // holds the first six.
        for (int k = 1; k <= 7; ++k) {
            std::string_view token;
            std::size_t semi = rest.find(';');
            if (semi == std::string_view::npos) {
                token = rest;
                rest = {};
                draw->complementaryText.assign(token);
            } else {
                token = rest.substr(0, semi);
                rest = rest.substr(semi + 1);
                if (k > 1) joined += " - ";
                joined.append(token);
            }
            CNumberStat* number = byNumber[IntegerValue(token)];
            number->draws.Append(draw);
            draw->numbers.Append(number);
        }
        draw->numbersText = std::move(joined);
    }
    // Next gives false for a read error as well as at the end of the file; this test tells them
    // apart.
    if (reader.Failed()) return fail();
    // Reached only after a complete read, so a default name is stored once its file has proved
    // readable.
    App().profile->WriteProfileString("GENERAL", "SOURCE", name);
    drawCount = static_cast<std::int32_t>(drawList.Count());
    return true;
}

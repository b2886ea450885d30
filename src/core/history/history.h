// The holder of the draw history: the owning lists, the counters the loader sets, the
// lookups and the loader itself. The main dialog is one holder, the command line another.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/result.h"
#include "core/history/records.h"

// Why the history file could not be loaded; the records are then empty but usable.
struct LoadError {
    enum class Kind {
        CannotOpen,   // missing, or refused by the system
        Directory,    // the name is a directory's
        NotRegular,   // a FIFO, a device ...
        ReadFailed,   // opened, then a read failed
        OutOfMemory,  // the draws do not fit in memory
    };
    Kind kind;
    std::string fileName;
    int osError = 0;  // errno of the failing call, 0 when there is none
};
using LoadResult = Result<void, LoadError>;

class CHistory {
public:
    CHistory() = default;
    CHistory(const CHistory&) = delete;
    CHistory& operator=(const CHistory&) = delete;
    virtual ~CHistory() { DeleteRecords(); }

    CDrawYear* FindYearOfDate(std::string_view dateText) const;
    CDrawYear* FindYear(std::int16_t year) const;
    CNumberStat* FindNumberOfText(std::string_view text) const;
    CNumberStat* FindNumber(std::int16_t n) const;

    // Reads the history file named by the profile into new records. The lists must be empty.
    // A file that cannot be read (or is no regular file), or too large for the memory, gives
    // the error and leaves the years and numbers without draws.
    LoadResult LoadHistory(bool reloading);

    // Deletes years, then numbers, then draws, emptying each list.
    void DeleteRecords();
    // For a holder that lives until the process ends: DeleteRecords then leaves the records'
    // memory to the system instead of destroying them one by one.
    void LeaveRecordsToTheSystem() { leaveRecords_ = true; }

    // The history file's name: GENERAL/SOURCE, or "loto" when that is missing or empty.
    static std::string HistoryFileName();

    COwningList<CDraw> drawList;
    COwningList<CDrawYear> yearList;
    COwningList<CNumberStat> numberList;
    std::int32_t currentYear = 0;
    std::int32_t yearSpan = 0;
    std::int32_t drawCount = 0;
    std::int32_t ignoreLastTwo = 0;

    // Lines of the last load that were not valid draws and were left out.
    std::int64_t skippedLines = 0;
    std::int64_t firstSkippedLine = 0;  // 1-based line number in the file, 0 when none

private:
    bool leaveRecords_ = false;
    LoadResult ReadHistoryFile(bool reloading);
    // The years up to this one and the 49 numbers, without draws.
    void CreateYearsAndNumbers();
    // Room for as many draws as a file of fileSize bytes can hold.
    void ReserveFor(std::size_t fileSize);
    // Unlinks the last draw of drawList from its year and numbers and deletes it.
    void DropNewestDraw();
};

// Whether a history line can be linked: at most 4096 bytes, ten fields or more, a date of
// eight digits that is a day of the calendar in 1976..currentYear, seven numbers of 1..49.
bool IsValidDrawLine(std::string_view line, int currentYear);

// One draw as the loader takes it: its date as YYYYMMDD and its seven numbers, the
// complementary last.
struct DrawKey {
    std::int32_t date = 0;
    std::array<std::int8_t, 7> numbers{};
    bool operator==(const DrawKey&) const = default;
};

// The draws of a history file one at a time, by the loader's own rules: the header skipped,
// CR LF, LF or a lone CR ending a line, lines that are no draw passed over, and no line held
// whole in memory. Only a regular file is opened.
class CDrawReader {
public:
    CDrawReader(const std::string& path, int currentYear);
    ~CDrawReader();
    CDrawReader(const CDrawReader&) = delete;
    CDrawReader& operator=(const CDrawReader&) = delete;

    bool IsOpen() const;
    // Why the file could not be opened.
    LoadError Problem() const;
    // The next draw; false at the end of the file or on a failed read.
    bool Next(DrawKey& draw);
    bool Failed() const;
    // Once Next gave false: whether the file's last line had its line end.
    bool EndsWithLineEnd() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
    int currentYear_;
};

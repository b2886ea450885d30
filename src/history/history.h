// The holder of the draw history: the owning lists, the counters the loader sets, the
// lookups and the loader itself. The main dialog is one holder, the command line another.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "history/records.h"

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
    // A file that cannot be read (or is no regular file) shows message 102 and gives false;
    // so does running out of memory, with its own message.
    bool LoadHistory(bool reloading);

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
    bool ReadHistoryFile(bool reloading);
    // Unlinks the last draw of drawList from its year and numbers and deletes it.
    void DropNewestDraw();
};

// Whether a history line can be linked: at most 4096 bytes, ten fields or more, a date of
// eight digits that is a day of the calendar in 1976..currentYear, seven numbers of 1..49.
bool IsValidDrawLine(std::string_view line, int currentYear);

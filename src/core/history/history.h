// The holder of the draw history: the owning lists, the counters the loader sets, the
// lookups and the loader itself. The main dialog is one holder, the command line another.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/game.h"
#include "base/result.h"
#include "core/history/records.h"

class IProfile;

// Why the history file could not be loaded; the records are then empty but usable. The error's
// file is the history file's name, osError the errno of the failing call.
enum class LoadFailure {
    CannotOpen,   // missing, or refused by the system
    Directory,    // the name is a directory's
    NotRegular,   // a FIFO, a device ...
    ReadFailed,   // opened, then a read failed
    OutOfMemory,  // the draws do not fit in memory
    OtherGame,    // a history of the other game
    NotHistory,   // a first line that names no game's history
};
using LoadError = CoreError<LoadFailure>;
using LoadResult = Result<void, LoadError>;

class CHistory {
public:
    explicit CHistory(const Game& game) : game(game) {}
    CHistory(const CHistory&) = delete;
    CHistory& operator=(const CHistory&) = delete;
    virtual ~CHistory() { DeleteRecords(); }

    CDrawYear* FindYearOfDate(std::string_view dateText) const;
    CDrawYear* FindYear(std::int16_t year) const;
    CNumberStat* FindNumberOfText(std::string_view text) const;
    CNumberStat* FindNumber(std::int16_t n) const;

    // Reads the history file at path into new records; ignoreLastTwo set beforehand leaves out
    // the file's last two draws. The lists must be empty. A file that cannot be read (or is no
    // regular file), or too large for the memory, gives the error and leaves the years and
    // numbers without draws.
    LoadResult LoadHistory(const std::string& path);

    // Deletes years, then numbers, then draws, emptying each list.
    void DeleteRecords();
    // For a holder that lives until the process ends: DeleteRecords then leaves the records'
    // memory to the system instead of destroying them one by one.
    void LeaveRecordsToTheSystem() { leaveRecords_ = true; }

    const Game& game;  // the game whose draws these are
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
    LoadResult ReadHistoryFile(const std::string& name);
    // The years from the game's first up to this one and the game's numbers, without draws.
    void CreateYearsAndNumbers();
    // Room for as many draws as a file of fileSize bytes can hold.
    void ReserveFor(std::size_t fileSize);
    // Unlinks the last draw of drawList from its year and numbers and deletes it.
    void DropNewestDraw();
};

// The history file's name in the settings: GENERAL/SOURCE, or the game's default name when that
// is missing or empty.
std::string HistoryFileName(IProfile& profile, const Game& game);

// The window's load: GAME/IGNORE read on the first load (not on a reload, which keeps the
// holder's ignoreLastTwo), the file named by HistoryFileName, and its name stored as
// GENERAL/SOURCE once it loaded.
LoadResult LoadProfileHistory(CHistory& history, IProfile& profile, bool reloading);

// Whether a history line can be linked: at most 4096 bytes, three fields and then one for each
// ball of the game's range (or more), a date of eight digits that is a day of the calendar from
// the game's first year to currentYear, and those balls numbers of the game.
bool IsValidDrawLine(const Game& game, std::string_view line, int currentYear);

// One draw as the loader takes it: its date as YYYYMMDD and its numbers, the complementary
// last (seven for the 6/49 game).
struct DrawKey {
    std::int32_t date = 0;
    std::array<std::int8_t, kMostNumbersInADraw> numbers{};
    // The game since 2008: its five numbers, then its chance number in the last place.
    bool chance = false;
    // The game since 2008: its second draw's numbers (0 when none), and a digest of its line when
    // it carries the operator's prize figures (0 for a draw typed in, which has none).
    std::array<std::int8_t, kMostNumbersInADraw> second{};
    std::uint64_t figures = 0;
    bool operator==(const DrawKey&) const = default;
};

// Whether a received file keeps a known draw: the same numbers, and the same figures when the
// known draw had any (figures added to a draw typed in change nothing of what was known).
inline bool KeepsKnownDraw(const DrawKey& known, const DrawKey& received) {
    return known.date == received.date && known.numbers == received.numbers &&
           known.chance == received.chance && known.second == received.second &&
           (known.figures == 0 || known.figures == received.figures);
}

// The draws of a history file one at a time, by the loader's own rules: the header skipped,
// CR LF, LF or a lone CR ending a line, lines that are no draw passed over, and no line held
// whole in memory. Only a regular file is opened. The lines are read as the game's.
class CDrawReader {
public:
    CDrawReader(const Game& game, const std::string& path, int currentYear);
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
    const Game& game_;
    std::string path_;
    int currentYear_;
};

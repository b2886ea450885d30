// The lottery operator's archives of either game (semicolon-separated, a header naming the
// columns, newest draw first) read, merged by date and written as one history file.
//
// Recognised from the header: the 6/49 game's archive (1976-2008) and the four layouts of the
// game since 2008 (25, 34, 48 or 49 columns: 6 ranks; 9 ranks and winning codes; the second
// draw; its promotion), dates DD/MM/YYYY or YYYYMMDD, with or without a ";" ending every line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_exception.h"
#include "base/history_lock.h"
#include "base/result.h"
#include "core/history/history2008.h"
#include "core/update/operator_archive.h"

// The two games, by the year their draws began.
enum class LotoGame { Game1976 = 1976, Game2008 = 2008 };

// Why an import failed, as a value the window and the companion word in their own language.
struct ArchiveError {
    enum class Kind {
        File,             // the archive cannot be read, or the history not written (fileError)
        Empty,            // nothing in the file
        UnknownHeader,    // the first line is no archive header of either game
        OtherGame,        // an archive of the other game than the one asked for, or than the others given
        FieldCount,       // a row with another number of fields than the header (value: how many)
        BadDate,          // not a day of the calendar as DD/MM/YYYY or YYYYMMDD, or out of the game's years
        DateOutOfLayout,  // a date outside the period the archive's layout stands for
        BadNumber,        // not a number of the game's range
        NumberTwice,      // a number drawn twice in one draw
        BadDrawOfDay,     // 1er_ou_2eme_tirage neither 1 nor 2
        BadId,            // not a draw id of 7 or 8 digits
        BadFigure,        // a winners count or a payout that is not a plain amount
        Conflict,         // the same draw given twice, differently (other*: the first place)
        NoDraw,           // no draw in any of the files
        Zip,              // a zip refused (zip says why)
    };
    Kind kind = Kind::NoDraw;
    std::string file;  // the name shown for the archive (or the history file for File)
    int line = 0;      // 1-based, the header being line 1; 0 when none
    int column = 0;    // 1-based field; 0 when none
    std::string columnName;
    std::string value;  // the text at fault
    int osError = 0;
    FileError fileError;    // File: what the file did
    std::string otherFile;  // Conflict: where the draw was first given
    int otherLine = 0;
    LotoGame game = LotoGame::Game1976;  // OtherGame: the game of the file at fault
    ArchiveFileError zip;                // Zip: what the zip did
};

// One 6/49 draw of an archive.
struct Draw1976Row {
    std::string date;  // YYYYMMDD
    char drawOfDay = '1';
    std::array<int, 7> numbers{};  // the six, then the complementary
    bool operator==(const Draw1976Row&) const = default;
};

// Where a row came from, for the messages of a merge.
struct RowPlace {
    std::string file;
    int line = 0;
};

struct OperatorArchive {
    std::string name;  // as given to the reader
    LotoGame game = LotoGame::Game1976;
    int columns = 0;  // the layout's count of columns, a trailing ";" not counted
    std::vector<Draw1976Row> draws1976;
    std::vector<FullDraw2008> draws2008;
    std::vector<RowPlace> places;  // one per row, in the order of the draws above
};

// The largest archive read from a file: the operator's largest is under 300 KB; a regular file only.
inline constexpr std::size_t kLargestArchive = std::size_t{64} << 20;

// Reads one archive from its bytes; displayName names it in errors. The entry point for a
// CSV that comes from elsewhere than a file (a member of a zip, a download).
Result<OperatorArchive, ArchiveError> ReadOperatorArchive(std::string_view bytes,
                                                          const std::string& displayName);
// The same from a file.
Result<OperatorArchive, ArchiveError> ReadOperatorArchiveFile(const std::string& path);

struct MergedHistory {
    LotoGame game = LotoGame::Game1976;
    int draws = 0;
    int repeated = 0;  // rows left out as the same draw given again
    std::string text;  // the history file, header and CR LF lines, oldest first
};
// The archives merged by date into one history of their game: all must be of wanted (when
// given) or of the first one's game; a draw given twice is kept once when both agree.
Result<MergedHistory, ArchiveError> MergeArchives(const std::vector<OperatorArchive>& archives,
                                                  const LotoGame* wanted = nullptr);

// Puts text in place of outputPath under the history's lock (waiting as wait says), replaced only
// once the new file is complete, the replaced file kept as "<name>.bak".
Result<void, ArchiveError> WriteHistoryText(const std::string& text, const std::string& outputPath,
                                            const LockWait& wait = {});

// Reads, merges and puts the history in place of outputPath, which is replaced only when
// every archive converted and the new file is complete.
Result<MergedHistory, ArchiveError> ImportOperatorArchives(const std::vector<std::string>& paths,
                                                           const std::string& outputPath,
                                                           const LotoGame* wanted = nullptr,
                                                           const LockWait& wait = {});
// The game an archive's bytes are of, from its header alone; false when neither.
bool RecogniseArchiveGame(std::string_view bytes, LotoGame& game);

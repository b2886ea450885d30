// The lottery operator's archive of past draws (semicolon-separated, a header naming the
// columns, newest draw first) turned into a history file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/file_exception.h"
#include "base/game.h"
#include "base/history_lock.h"
#include "base/result.h"
#include "core/update/operator_archive.h"

// The largest archive read: the operator's whole archive is under 1 MiB.
inline constexpr std::size_t kMaxArchiveBytes = 64u << 20;

// Why an archive could not be imported. file: the archive (or the file that could not be
// written); line: the archive's line at fault, the header being line 1; column and field: the
// place (1-based) and name of the field at fault; value: its text.
enum class ImportFailure {
    File,          // fileError: the archive or the history file refused (missing, too large, busy ...)
    Empty,         // not a line
    NoColumn,      // field: the column the header lacks (line 1)
    TooFewFields,  // count: the row's fields, bound: how many are needed
    BadDate,       // count..bound: the years allowed (the game's first to this one)
    BadDrawOfDay,  // neither 1 nor 2
    BadNumber,     // count..bound: the game's numbers
    NumberTwice,   // count: the number
    NoDraw,        // a header and no row
    DrawTwice,     // value: the date YYYYMMDD, count: the draw of the day (1 or 2)
    Archive,       // archive: the archive's zip refused before any line was read
};
struct ImportError : CoreError<ImportFailure> {
    FileError fileError;       // for File
    ArchiveFileError archive;  // for Archive
};
// The draws written.
using ImportResult = Result<int, ImportError>;

// The history text of an archive of the game: the header line, then one line per draw, oldest
// first and the first draw of a day before the second, CR LF line ends. Stops at the first row
// that is not a valid draw; historyText is then left as it was.
ImportResult ConvertOperatorArchive(const Game& game, std::string_view archive, std::string& historyText);

// The history of an archive file, converted whole.
struct ImportedHistory {
    std::string text;
    int draws = 0;
};
// Reads the archive file (a regular file of at most kMaxArchiveBytes: the CSV, or a zip holding
// it) and converts it.
Result<ImportedHistory, ImportError> ReadImportedHistory(const Game& game, const std::string& archivePath);
// Puts the history in place of outputPath under the history's lock, the replaced file kept as
// "<name>.bak"; outputPath is replaced only once the new file is complete. Gives the draws written.
ImportResult WriteImportedHistory(const ImportedHistory& history, const std::string& outputPath,
                                  const LockWait& wait = {});
// Both, a target that may not be replaced told before any work.
ImportResult ImportOperatorArchive(const Game& game, const std::string& archivePath,
                                   const std::string& outputPath, const LockWait& wait = {});

// The lottery operator's archive of past draws (semicolon-separated, a header naming the
// columns, newest draw first) turned into a history file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <optional>

#include "base/file_exception.h"
#include "base/history_lock.h"
#include "core/update/operator_archive.h"

// The largest archive read: the operator's whole archive is under 1 MiB.
inline constexpr std::size_t kMaxArchiveBytes = 64u << 20;

struct ImportResult {
    bool ok = false;
    int draws = 0;               // draws written on success
    int lineNumber = 0;          // the archive's line at fault, the header being line 1; 0 when none
    std::string message;         // what is wrong, without the line number; empty on success
    FileError file;              // the archive or the output refused, when that is what is wrong
    bool unknownHeader = false;  // the header lacks a column of the game: another archive
    std::optional<ArchiveFileError> archive;  // the archive's zip refused before any line was read
};

// The history text of an archive: the header line, then one line per draw, oldest first and
// the first draw of a day before the second, CR LF line ends. Stops at the first row that is
// not a valid draw; historyText is then left as it was.
ImportResult ConvertOperatorArchive(std::string_view archive, std::string& historyText);

// Converts the archive file (a regular file of at most kMaxArchiveBytes: the CSV, or a zip
// holding it) and puts the history
// in place of outputPath under the history's lock, the replaced file kept as "<name>.bak".
// outputPath is replaced only when the whole archive converted and the new file is complete.
ImportResult ImportOperatorArchive(const std::string& archivePath, const std::string& outputPath,
                                   const LockWait& wait = {});

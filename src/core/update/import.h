// The lottery operator's archive of past draws (semicolon-separated, a header naming the
// columns, newest draw first) turned into a history file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/update/operator_archive.h"

struct ImportResult {
    bool ok = false;
    int draws = 0;               // draws written on success
    int lineNumber = 0;          // the archive's line at fault, the header being line 1; 0 when none
    std::string message;         // what is wrong, without the line number; empty on success
    bool unknownHeader = false;  // the header lacks a column of the game: another archive
    std::optional<ArchiveFileError> archive;  // the file or its zip was refused before any line was read
};

// The history text of an archive: the header line, then one line per draw, oldest first and
// the first draw of a day before the second, CR LF line ends. Stops at the first row that is
// not a valid draw; historyText is then left as it was.
ImportResult ConvertOperatorArchive(std::string_view archive, std::string& historyText);

// Converts the archive file (the CSV, or a zip holding it) and puts the history in place of outputPath, which
// is replaced only when the whole archive converted and the new file is complete.
ImportResult ImportOperatorArchive(const std::string& archivePath, const std::string& outputPath);

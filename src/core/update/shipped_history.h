// The complete histories installed with the program (the 6/49 game, 19/05/1976 .. 04/10/2008;
// the game since 2008, to 24/07/2024), and putting one in place of the history file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_exception.h"
#include "base/result.h"

// The largest shipped history read (it is about 200 KB); the same bound for the file it is
// compared with.
inline constexpr std::size_t kMaxShippedHistoryBytes = 64u << 20;

// Where the shipped history may be, in order: beside the installed program
// (<prefix>/share/tirelune/loto, from the executable's own path, so a moved prefix works), in
// the prefix the program was built for, then in the source tree it was built from.
// name is the game's file: "loto" for the 6/49 game, "loto2008" for the game since 2008.
std::vector<std::string> ShippedHistoryCandidates(const std::string& executablePath,
                                                  std::string_view name = "loto");

// The first candidate that is a regular file, for this process; empty when none is.
std::string ShippedHistoryPath(std::string_view name = "loto");

struct HistoryComparison {
    bool exists = false;   // the current file is there
    int shippedLines = 0;  // draw lines of the shipped history
    int currentLines = 0;  // lines of the current file after its header, blank ones left out
    int lacking = 0;       // lines of the current file that the shipped history does not hold
};

// Compares the history file at currentPath with the shipped one, line by line after the header
// (line ends aside, each line counted as often as it occurs). A current line the shipped history
// lacks, be it a draw it does not have, a second copy of one, or a line that is no draw, counts
// in lacking: replacing that file would lose it. A file that cannot be read gives its error.
Result<HistoryComparison, FileError> CompareWithShipped(const std::string& currentPath,
                                                        const std::string& shippedPath);
// The same comparison with the text of a history about to replace the file (an import).
Result<HistoryComparison, FileError> CompareWithHistoryText(const std::string& currentPath,
                                                            std::string_view replacement);

// Puts a copy of the shipped history in place of targetPath, atomically, the replaced file kept
// as "<name>.bak". The caller holds the history's lock.
Result<void, FileError> ReplaceWithShipped(const std::string& shippedPath, const std::string& targetPath);

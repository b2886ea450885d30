// One draw typed in by hand: the checks of its inputs, the history line it becomes and the
// append of that line to the history file.
#pragma once

#include <string>
#include <string_view>

#include "base/file_exception.h"
#include "base/game.h"
#include "base/number_set.h"

enum class DrawOfDay { None, First, Second };

// True when text is exactly the "%i" form of a number of the game ("7", not "07").
bool IsValidComplementary(const Game& game, std::string_view text);

// A draw of the day is chosen, exactly as many numbers as the game draws are selected and the
// complementary is valid.
bool CanSaveDraw(const Game& game, DrawOfDay drawOfDay, NumberSet numbers,
                 std::string_view complementaryText);

// Whether the complementary text names one of the selected numbers (7 is not among 17).
bool ComplementaryAmongNumbers(NumberSet numbers, std::string_view complementaryText);

// The history line of a draw, "\n" at the end: 2000XXX;20000705;2;3;8;17;22;30;41;9
// The numbers come in ascending order whatever order they were picked in.
std::string BuildDrawLine(int year, int month, int day, DrawOfDay drawOfDay, NumberSet numbers,
                          std::string_view complementaryText);

// Appends line at the end of the existing file, each "\n" written as CR LF; the caller holds
// the history's lock (the checks of the file and the append under it), and the file is locked
// besides against other programs. A file not ending with a line break gets one first, so the draw starts its
// own line; an empty file gets the game's header line first. Never creates the file. On any failure the file
// is left as it was and CFileException is thrown.
void AppendDrawLine(const Game& game, const std::string& fileName, const std::string& line);

// What the history file already holds about a draw about to be appended.
struct DrawFileScan {
    bool read = false;       // false: the file could not be read; nothing is known
    bool duplicate = false;  // a draw of the same day with the same draw of the day is there
    int newestDate = 0;      // the newest draw's date as YYYYMMDD, 0 when there is none
    int draws = 0;           // the draws a load would take
};

// Reads the draws of the history file (the lines a load would take, for currentYear) to tell
// whether the draw of date (YYYYMMDD) and drawOfDay is there already and which draw is the
// newest. Only a regular file is read; lines longer than any draw line are passed over
// without being held whole.
DrawFileScan ScanDrawFile(const Game& game, const std::string& fileName, int date, DrawOfDay drawOfDay,
                          int currentYear);

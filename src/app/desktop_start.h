// Start from the desktop entry: the program works in the user's data directory, so that the
// bare history name "loto" names one file whatever directory the launcher was in.
#pragma once

#include <filesystem>
#include <string>

// $XDG_DATA_HOME/tirelune, else $HOME/.local/share/tirelune. A relative value counts as unset,
// as the XDG rules want; empty when neither variable gives an absolute path.
std::filesystem::path DesktopDataDirectory(const char* xdgDataHome, const char* home);

// Creates dir (and its parents) when missing and makes it the current directory. On failure
// the current directory is unchanged and error says why.
bool EnterDataDirectory(const std::filesystem::path& dir, std::string& error);

// Both of the above, from the environment.
bool EnterDesktopDataDirectory(std::string& error);

enum class SeedOutcome { Present, Copied, Failed };

// When nothing is at target (not even a broken link), puts a copy of the history file
// shipped there; the copy appears whole or not at all, and a file that is there, or that
// appears meanwhile, is never touched. Failed says why in error.
SeedOutcome SeedHistoryFile(const std::filesystem::path& target, const std::string& shipped,
                            std::string& error);

// The first start from the desktop: the history file as the program will read it (a relative
// GENERAL/SOURCE or "loto", in the current directory) seeded from the shipped history. An
// absolute SOURCE is the user's own choice and is left alone (Present).
SeedOutcome SeedDesktopHistory(std::string& error);

// The same for the game since 2008: "loto2008" in the current directory, from the shipped one.
SeedOutcome SeedDesktopHistory2008(std::string& error);

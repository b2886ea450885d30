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

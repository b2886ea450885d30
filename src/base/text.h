// Text helpers shared by the readers, the dialogs and the companion.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Leading blanks, an optional sign, then digits up to the first other character; no digit
// gives 0. Saturates instead of overflowing.
int IntegerValue(std::string_view text);

// The whole of text as a decimal number (strtol's syntax), blanks at either end passed over;
// false otherwise.
bool ParseInt(const std::string& text, long& value);

// text without the blanks (space, tab, CR, LF) at either end.
std::string_view Trim(std::string_view text);

// The fields of text between separators; one field for a text without any.
std::vector<std::string_view> Split(std::string_view text, char separator);

// Numbers and picks are shown joined by " - ".
inline constexpr std::string_view kNumberSeparator = " - ";
// Appends item to text, after the separator unless text is empty.
void AppendJoined(std::string& text, std::string_view item);

/*
 * Turns text into numbers and cuts it into pieces. IntegerValue takes the digits it finds and has
 * no failure result, whereas ParseInt accepts the whole text or refuses it. Trim and Split return
 * views into the caller's characters, which must outlive the result.
 */
#include "base/text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

int IntegerValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping at INT_MAX + 1 keeps value far from overflow, and the extra one lets
        // "-2147483648" come out exactly; without a minus it is cut to INT_MAX below.
        if (value > INT_MAX) {
            value = static_cast<long long>(INT_MAX) + 1;
            break;
        }
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    return static_cast<int>(value);
}

bool ParseInt(const std::string& text, long& value) {
    // Blanks around the number are passed over alike, before it as after it.
    const std::string trimmed(Trim(text));
    // strtol would leave end on the terminator here, and the test below could then pass an empty
    // text as 0.
    if (trimmed.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtol(trimmed.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

std::string_view Trim(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        // "a;;b" split at ';' gives "a", "" and "b"; a separator at the end adds an empty last
        // field.
        fields.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) return fields;
        start = at + 1;
    }
}

void AppendJoined(std::string& text, std::string_view item) {
    if (!text.empty()) text += kNumberSeparator;
    text += item;
}

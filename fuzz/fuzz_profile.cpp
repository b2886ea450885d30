// The INI text of the profile: lookups and updates of any content never fail, an update is
// read back, and every other setting keeps its value.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/profile.h"

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

bool Trimmed(std::string_view s) {
    return !s.empty() && !Blank(s.front()) && !Blank(s.back()) && s.back() != '\r';
}

bool HasAny(std::string_view s, std::string_view chars) {
    return s.find_first_of(chars) != std::string_view::npos;
}

// Names the program could use: no line break, nothing the INI syntax reads as structure.
bool SaneSection(std::string_view s) {
    return Trimmed(s) && !HasAny(s, "]\r\n");
}
bool SaneKey(std::string_view s) {
    return Trimmed(s) && !HasAny(s, std::string_view("=\r\n\0", 4)) && s.front() != '[' && s.front() != ';' &&
           s.front() != '#';
}
// Values are stored after "key=", trimmed on reading.
bool SaneValue(std::string_view s) {
    return !HasAny(s, std::string_view("\r\n\0", 3)) &&
           (s.empty() || (!Blank(s.front()) && !Blank(s.back())));
}

// Names match as the profile matches them, ASCII letters without case (the C locale's tolower).
bool SameText(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string section = in.ConsumeRandomLengthString(24);
    const std::string key = in.ConsumeRandomLengthString(24);
    const std::string value = in.ConsumeRandomLengthString(64);
    const std::string otherSection = in.ConsumeRandomLengthString(24);
    const std::string otherKey = in.ConsumeRandomLengthString(24);
    const std::string content = in.ConsumeRemainingBytesAsString();

    std::string found;
    ini::Lookup(content, section, key, found);
    std::string otherBefore;
    const bool otherHad = ini::Lookup(content, otherSection, otherKey, otherBefore);
    const std::string updated = ini::Update(content, section, key, value);
    if (!SaneSection(section) || !SaneKey(key) || !SaneValue(value)) return 0;

    std::string back;
    Check(ini::Lookup(updated, section, key, back) && back == value, "an update is read back");
    Check(ini::Update(updated, section, key, value) == updated, "a second update changes nothing");
    if (!(SameText(section, otherSection) && SameText(key, otherKey))) {
        std::string otherAfter;
        const bool otherHas = ini::Lookup(updated, otherSection, otherKey, otherAfter);
        Check(otherHas == otherHad && otherAfter == otherBefore, "other settings unchanged");
    }
    return 0;
}

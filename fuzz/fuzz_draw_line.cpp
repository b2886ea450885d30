// The checks of a draw typed in by hand and the history line built from it: the checks
// agree with their definitions, and a line that may be saved is one the loader reads back.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/history/history.h"
#include "core/update/draw_line.h"

namespace {

// Turns each input into a date, a draw of the day, a set of numbers and a complementary text, then
// compares the program's answers with plain definitions kept here. The checks on the typed values
// run for every input; only a draw that may be saved goes on to have its line built, tested with
// IsValidDrawLine and split by Fields for comparison. Check aborts at the first mismatch, which
// the fuzzer reports as a crash with its input.
void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// The number 1..49 whose plain decimal form text is, or 0.
int CanonicalNumber(std::string_view text) {
    // Comparing with the printed form turns away "07", "+7" and " 7", which a lenient parser could
    // read as 7.
    for (int n = 1; n <= 49; ++n)
        if (text == std::to_string(n)) return n;
    return 0;
}

// Keeps empty fields: "a;;b" gives three, and a text ending in ';' gives an empty last one, so the
// count of ten is exact.
std::vector<std::string> Fields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t semi = line.find(';', start);
        fields.emplace_back(line.substr(start, semi - start));
        if (semi == std::string_view::npos) return fields;
        start = semi + 1;
    }
}

std::string TwoDigits(int v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const auto dayDraw = static_cast<DrawOfDay>(in.ConsumeIntegralInRange<int>(0, 2));
    const int year = in.ConsumeIntegralInRange<int>(1976, 2026);
    const int month = in.ConsumeIntegralInRange<int>(1, 12);
    // Stops at 28, a day every month has, so each date drawn exists.
    const int day = in.ConsumeIntegralInRange<int>(1, 28);
    std::array<int, 49> flags{};
    const std::uint64_t bits = in.ConsumeIntegral<std::uint64_t>();
    int selected = 0;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        // Bit i stands for the number i + 1, and the bits above the 49th are ignored. Values 1 to
        // 3 all mean selected, which tests that any non-zero flag counts.
        flags[i] = (bits >> i) & 1 ? in.ConsumeIntegralInRange<int>(1, 3) : 0;
        selected += flags[i] != 0;
    }
    // Has to come last, as it takes all the input that is left.
    const std::string complementary = in.ConsumeRemainingBytesAsString();
    const NumberSet numbers = NumberSet::FromFlags(flags);

    const int n = CanonicalNumber(complementary);
    Check(IsValidComplementary(kLoto1976, complementary) == (n != 0), "valid complementary is 1..49 as %i");
    // Numbers start at 1 and flags at 0, so "7" is looked up in flags[6].
    if (n != 0)
        Check(ComplementaryAmongNumbers(numbers, complementary) == (flags[n - 1] != 0),
              "complementary among the numbers");
    const bool canSave = dayDraw != DrawOfDay::None && selected == 6 && n != 0;
    Check(CanSaveDraw(kLoto1976, dayDraw, numbers, complementary) == canSave, "draw can be saved");
    if (!canSave) return 0;

    const std::string line = BuildDrawLine(year, month, day, dayDraw, numbers, complementary);
    Check(!line.empty() && line.back() == '\n', "line ends with its line feed");
    // A view into line without its line feed; line must stay unchanged while it is used.
    const std::string_view body(line.data(), line.size() - 1);
    Check(body.find_first_of("\r\n ") == std::string_view::npos, "no blank or break inside");
    Check(IsValidDrawLine(kLoto1976, body, 2026), "the loader accepts the line");

    const std::vector<std::string> fields = Fields(body);
    // Comes before the fields are indexed, so that every index up to 9 exists.
    Check(fields.size() == 10, "ten fields");
    Check(fields[0] == std::to_string(year) + "XXX", "label");
    Check(fields[1] == std::to_string(year) + TwoDigits(month) + TwoDigits(day), "date");
    Check(fields[2] == (dayDraw == DrawOfDay::First ? "1" : "2"), "draw of the day");
    // Fields 0 to 2 are checked above; the six selected numbers fill 3 to 8, which leaves 9 for
    // the complementary.
    std::size_t f = 3;
    for (int k = 1; k <= 49; ++k)
        if (flags[static_cast<std::size_t>(k - 1)] != 0)
            Check(fields[f++] == std::to_string(k), "numbers ascending");
    Check(fields[9] == complementary, "complementary as typed");
    return 0;
}

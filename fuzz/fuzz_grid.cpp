// The saved grid's text: any text parses into a consistent grid, and a grid survives its
// own text unchanged.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/grid/grid.h"

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

int Ticked(NumberSet ticks) {
    int n = 0;
    for (int t : ticks) {
        Check(kLoto1976.IsNumber(t), "ticks are numbers of the grid");
        ++n;
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    NumberSet parsed = NumberSet::FromBits(~std::uint64_t{0});  // whatever was there before is cleared
    const int count = ParseGridText(kLoto1976, text, parsed);
    Check(count == Ticked(parsed), "the count is the ticked numbers");

    // What was parsed is written back as the canonical text, which parses to the same grid.
    const std::string canonical = FormatGridText(parsed);
    NumberSet again;
    Check(ParseGridText(kLoto1976, canonical, again) == count && again == parsed,
          "canonical text round trip");
    Check(FormatGridText(again) == canonical, "canonical text is stable");
    Check(canonical.size() <= 49 * 3, "canonical text is short");

    // Any grid, one byte per box (any non-zero value ticks), survives its text.
    std::array<int, kLoto1976.numbers.highest> boxes{};
    int wanted = 0;
    for (std::size_t i = 0; i < boxes.size() && i < size; ++i) {
        boxes[i] = static_cast<std::int8_t>(data[i]);
        wanted += boxes[i] != 0;
    }
    NumberSet restored;
    Check(ParseGridText(kLoto1976, FormatGridText(NumberSet::FromFlags(boxes)), restored) == wanted,
          "every ticked box restored");
    for (std::size_t i = 0; i < boxes.size(); ++i)
        Check(restored.Contains(static_cast<int>(i) + 1) == (boxes[i] != 0),
              "exactly the ticked boxes restored");
    return 0;
}

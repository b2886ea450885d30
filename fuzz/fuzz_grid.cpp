// The saved grid's text: any text parses into a consistent grid, and a grid survives its
// own text unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "grid/grid.h"

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

int Ticked(const GridTicks& ticks) {
    int n = 0;
    for (int t : ticks) {
        Check(t == 0 || t == 1, "ticks are 0 or 1");
        n += t;
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    GridTicks parsed;
    parsed.fill(7);  // whatever was there before is cleared
    const int count = ParseGridText(text, parsed);
    Check(count == Ticked(parsed), "the count is the ticked numbers");

    // What was parsed is written back as the canonical text, which parses to the same grid.
    const std::string canonical = FormatGridText(parsed);
    GridTicks again;
    Check(ParseGridText(canonical, again) == count && again == parsed, "canonical text round trip");
    Check(FormatGridText(again) == canonical, "canonical text is stable");
    Check(canonical.size() <= 49 * 3, "canonical text is short");

    // Any grid, one byte per box (any non-zero value ticks), survives its text.
    GridTicks grid{};
    int wanted = 0;
    for (std::size_t i = 0; i < grid.size() && i < size; ++i) {
        grid[i] = static_cast<std::int8_t>(data[i]);
        wanted += grid[i] != 0;
    }
    GridTicks restored;
    Check(ParseGridText(FormatGridText(grid), restored) == wanted, "every ticked box restored");
    for (std::size_t i = 0; i < grid.size(); ++i)
        Check(restored[i] == (grid[i] != 0 ? 1 : 0), "exactly the ticked boxes restored");
    return 0;
}

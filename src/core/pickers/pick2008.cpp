/*
 * Walks the draws from newest to oldest, tallying each number's count and absence, and hands both
 * to BuildPoolFromCounts; main and chance numbers go through the same template, each with its own
 * callback.
 */
#include "core/pickers/pick2008.h"

#include <algorithm>

#include "core/pickers/prognostic_pick.h"

namespace {

// Each value's appearances and the draws since its newest one, from the newest draw back.
template <class Values>
std::vector<std::int32_t> Pool(const std::vector<Draw2008>& draws, const NumberRange& range, Values values) {
    std::vector<std::int32_t> count(static_cast<std::size_t>(range.Count()), 0);
    std::vector<long> absent(count.size(), -1);
    long age = 0;
    for (auto it = draws.rbegin(); it != draws.rend(); ++it, ++age)
        values(*it, [&](int n) {
            const auto i = static_cast<std::size_t>(n - range.lowest);
            ++count[i];
            // Only the first meeting sets it: a number in the draws of age 2 and 7 keeps 2, and
            // one never met stays at -1.
            if (absent[i] < 0) absent[i] = age;
        });
    return BuildPoolFromCounts(range, count, absent, static_cast<long>(draws.size()));
}

}  // namespace

std::vector<std::int32_t> NumberPool2008(const std::vector<Draw2008>& draws) {
    return Pool(draws, kLoto2008.numbers, [](const Draw2008& d, auto meet) {
        for (std::uint8_t n : d.numbers) meet(n);
    });
}

std::vector<std::int32_t> ChancePool2008(const std::vector<Draw2008>& draws) {
    return Pool(draws, kLoto2008.extra.range, [](const Draw2008& d, auto meet) { meet(d.chance); });
}

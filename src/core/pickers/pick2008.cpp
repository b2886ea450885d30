#include "core/pickers/pick2008.h"

#include <algorithm>

#include "core/pickers/prognostic_pick.h"

namespace {

// Each value's appearances and the draws since its newest one, from the newest draw back.
template <class Values>
std::vector<std::int32_t> Pool(const std::vector<Draw2008>& draws, int highest, Values values) {
    std::vector<long> count(static_cast<std::size_t>(highest) + 1, 0), absent(count.size(), -1);
    long age = static_cast<long>(draws.size());
    for (auto it = draws.rbegin(); it != draws.rend(); ++it) {
        --age;
        values(*it, [&](int n) {
            ++count[static_cast<std::size_t>(n)];
            if (absent[static_cast<std::size_t>(n)] < 0)
                absent[static_cast<std::size_t>(n)] = static_cast<long>(draws.size()) - 1 - age;
        });
    }
    return BuildPoolFromCounts(count, absent, static_cast<long>(draws.size()));
}

}  // namespace

NumberSet FlashPickIn(CSharedRandom& random, int count, int highest) {
    const int wanted = std::clamp(count, 0, highest);
    NumberSet picked;
    while (picked.Count() < wanted) picked.Insert(random.Next() * highest / 32768 + 1);
    return picked;
}

std::vector<std::int32_t> NumberPool2008(const std::vector<Draw2008>& draws) {
    return Pool(draws, game2008::kHighestNumber, [](const Draw2008& d, auto meet) {
        for (std::uint8_t n : d.numbers) meet(n);
    });
}

std::vector<std::int32_t> ChancePool2008(const std::vector<Draw2008>& draws) {
    return Pool(draws, game2008::kHighestChance, [](const Draw2008& d, auto meet) { meet(d.chance); });
}

#include "core/pickers/prognostic_pick.h"

#include <algorithm>
#include <array>

#include "base/game.h"

namespace {

constexpr int kCountLevels = 5;    // the most frequent number gets 5 doublings
constexpr int kDrawsPerLevel = 4;  // a doubling per 4 draws of absence...
constexpr int kAbsenceLevels = 4;  // ...up to 4, reached after 16 draws

// Positions 0..size-1 the generator can give: every one while size <= 32768.
std::size_t Position(int r, std::size_t size) {
    return static_cast<std::size_t>(static_cast<std::uint64_t>(r) * size / 32768u);
}

}  // namespace

// The weight of a number is 2 to the power of its score, the sum of two levels:
// - frequency, 0 to 5: where its count stands between the least frequent number (0) and the
//   most frequent one (5), in equal steps; 0 for all when every count is equal;
// - absence, 0 to 4: one level per 4 draws since it last came out (its complementary
//   appearances included, as in its count), 4 from 16 draws on; a number that never came out
//   is absent since the first draw.
// So a frequent number that has not come out for a while is up to 512 times as likely as a
// rare one that just came out; every number keeps at least weight 1, which leaves room for
// chance and keeps every number of the game (49 of the 6/49) in the pool. An empty history gives every number
// weight 1. Draws are counted rather than days, so two draws on one day or a change of draw days do not
// matter. For the 6/49 game the pool holds 49 to 25,088 entries (several hundred on the real history), few
// enough for the generator's 32,768 values to reach every entry.
std::vector<std::int32_t> BuildPool(const CHistory& history) {
    const NumberRange range = history.game.numbers;
    const auto place = [&](int n) { return static_cast<std::size_t>(n - range.lowest); };
    std::vector<std::int32_t> count(static_cast<std::size_t>(range.Count()));
    for (int n = range.lowest; n <= range.highest; ++n)
        if (const CNumberStat* record = history.FindNumber(static_cast<std::int16_t>(n)))
            count[place(n)] = std::max(record->count, 0);
    const auto [least, most] = std::minmax_element(count.begin(), count.end());

    const long total = static_cast<long>(history.drawList.Count());
    std::vector<long> absent(count.size(), -1);
    int found = 0;
    long age = 0;
    for (auto it = history.drawList.rbegin(); it != history.drawList.rend() && found < range.Count();
         ++it, ++age)
        for (const CNumberStat* record : (*it)->numbers)
            if (range.Contains(record->number) && absent[place(record->number)] < 0) {
                absent[place(record->number)] = age;
                ++found;
            }

    std::vector<std::int32_t> pool;
    for (int n = range.lowest; n <= range.highest; ++n) {
        const auto i = place(n);
        int frequency = 0;
        if (*most > *least)
            frequency = static_cast<int>(static_cast<std::int64_t>(count[i] - *least) * kCountLevels /
                                         (*most - *least));
        const long since = absent[i] < 0 ? total : absent[i];
        const int absence = static_cast<int>(std::min<long>(since / kDrawsPerLevel, kAbsenceLevels));
        pool.insert(pool.end(), std::size_t{1} << (frequency + absence), n);
    }
    return pool;
}

NumberSet PrognosticPick(const NumberRange& range, CSharedRandom& random,
                         const std::vector<std::int32_t>& pool, int count) {
    NumberSet reachable;
    const auto take = [&](NumberSet& set, std::int32_t n) {
        if (range.Contains(n)) set.Insert(n);
    };
    if (pool.size() <= 32768u) {
        for (std::int32_t n : pool) take(reachable, n);
    } else {
        for (int r = 0; r <= CSharedRandom::kMax; ++r) take(reachable, pool[Position(r, pool.size())]);
    }
    const int wanted = std::clamp(count, 0, reachable.Count());
    NumberSet picked;
    while (picked.Count() < wanted) take(picked, pool[Position(random.Next(), pool.size())]);
    return picked;
}

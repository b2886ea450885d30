/*
 * Turns the time and click count into a seed, and generator values into a set of distinct numbers.
 */
#include "core/pickers/flash_pick.h"

#include <algorithm>

#include "base/game.h"

std::uint32_t FlashSeed(std::time_t now, std::int32_t clickCount) {
    // Unsigned arithmetic wraps instead of overflowing, which is the modulo wanted.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now) +
                                      static_cast<std::uint64_t>(static_cast<std::int64_t>(clickCount)));
}

NumberSet FlashPick(const NumberRange& range, CSharedRandom& random, int count) {
    // Distinct numbers cannot outnumber the range, so a larger count would keep the loop running
    // forever.
    const int wanted = std::clamp(count, 0, range.Count());
    NumberSet picked;
    while (picked.Count() < wanted) picked.Insert(FlashNumber(range, random.Next()));
    return picked;
}

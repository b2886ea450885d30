// The flash pick: distinct numbers of a game's range, each equally likely.
#pragma once

#include <cstdint>
#include <ctime>

#include "base/game.h"
#include "base/number_set.h"
#include "core/pickers/random.h"

// The number of range that a generator value r (0..32767) stands for.
inline int FlashNumber(const NumberRange& range, int r) {
    return r * range.Count() / 32768 + range.lowest;
}

// The seed of a flash pick: the time in seconds plus the dialog's click count, modulo 2^32,
// so that two clicks within one second still pick differently.
std::uint32_t FlashSeed(std::time_t now, std::int32_t clickCount);

// Draws from random until count distinct numbers of range are picked; repeats are discarded.
// count is taken within 0 and the size of the range, the most that can be picked.
NumberSet FlashPick(const NumberRange& range, CSharedRandom& random, int count);

// The flash pick: distinct numbers of 1..49, each equally likely.
#pragma once

#include <cstdint>
#include <ctime>

#include "base/game.h"
#include "base/number_set.h"
#include "core/pickers/random.h"

// The number 1..49 that a generator value r (0..32767) stands for.
inline int FlashNumber(int r) {
    return r * kHighestNumber / 32768 + kLowestNumber;
}

// The seed of a flash pick: the time in seconds plus the dialog's click count, modulo 2^32,
// so that two clicks within one second still pick differently.
std::uint32_t FlashSeed(std::time_t now, std::int32_t clickCount);

// Draws from random until count distinct numbers are picked; repeats are discarded. count
// is taken within 0..49, the most that can be picked.
NumberSet FlashPick(CSharedRandom& random, int count);

// The prognostic pick: distinct numbers drawn from a pool where each number occurs as often as
// its weight, the weights coming from the history.
#pragma once

#include <cstdint>
#include <vector>

#include "base/number_set.h"
#include "core/history/history.h"
#include "core/pickers/random.h"

// The numbers of the history's game in ascending order, each repeated as many times as its
// weight. Reads each number's count (call RefreshTotals first) and the draws list; every number
// of the game always occurs.
std::vector<std::int32_t> BuildPool(const CHistory& history);

// Draws from random until count distinct numbers of range are picked: the k-th element of pool with
// k = r * size / 32768 + 1, repeats discarded. count is taken within 0 and the number of
// distinct numbers the generator can reach (other elements are never picked), so the
// loop always ends.
NumberSet PrognosticPick(const NumberRange& range, CSharedRandom& random,
                         const std::vector<std::int32_t>& pool, int count);

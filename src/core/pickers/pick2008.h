// The 6/49 game's pickers over the ranges of the game since 2008: its five to nine numbers of
// 1..49 and, apart, its one to ten chance numbers of 1..10.
#pragma once

#include <cstdint>
#include <vector>

#include "base/number_set.h"
#include "core/history/history2008.h"
#include "core/pickers/random.h"

// The prognostic pick's pools over the draws: the numbers, and the chance numbers.
std::vector<std::int32_t> NumberPool2008(const std::vector<Draw2008>& draws);
std::vector<std::int32_t> ChancePool2008(const std::vector<Draw2008>& draws);

// The program's one pseudo-random generator, shared by both pickers, and the text of a pick.
#pragma once

#include <cstdint>
#include <string>

#include "base/number_set.h"

// A linear congruential generator with a 15-bit output. The flash pick seeds it; the
// prognostic pick goes on from wherever the last pick left it, or seeds it from the clock when
// nothing has yet (otherwise every run would start with the same prognostic).
class CSharedRandom {
public:
    static constexpr int kMax = 0x7FFF;

    void Seed(std::uint32_t seed) {
        state_ = seed;
        seeded_ = true;
    }
    // Whether anything has seeded the generator since the program started.
    bool Seeded() const { return seeded_; }
    // The next value, 0..kMax.
    int Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }
    std::uint32_t State() const { return state_; }

private:
    std::uint32_t state_ = 1;
    bool seeded_ = false;
};

// The application's generator, in state 1 until first used.
CSharedRandom& SharedRandom();

// The numbers in ascending order, "%i" each, joined by " - "; empty for an empty set.
std::string FormatPickedNumbers(NumberSet numbers);

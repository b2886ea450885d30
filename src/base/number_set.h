// A set of the game's numbers, one bit per number: the grid, a draw's main numbers, a pick.
#pragma once

#include <bit>
#include <cstdint>

#include "base/game.h"

class NumberSet {
public:
    constexpr NumberSet() = default;
    static constexpr NumberSet FromBits(std::uint64_t bits) {
        NumberSet set;
        set.bits_ = bits & kAll;
        return set;
    }

    // Numbers outside 1..49 are never members.
    constexpr bool Contains(int n) const { return IsGameNumber(n) && (bits_ >> n & 1u) != 0; }
    // False when n is outside 1..49 or already there.
    constexpr bool Insert(int n) {
        if (!IsGameNumber(n) || Contains(n)) return false;
        bits_ |= std::uint64_t{1} << n;
        return true;
    }
    constexpr void Erase(int n) {
        if (IsGameNumber(n)) bits_ &= ~(std::uint64_t{1} << n);
    }
    constexpr int Count() const { return std::popcount(bits_); }
    constexpr bool IsEmpty() const { return bits_ == 0; }
    constexpr std::uint64_t Bits() const { return bits_; }

    constexpr NumberSet operator&(NumberSet other) const { return FromBits(bits_ & other.bits_); }
    constexpr bool operator==(const NumberSet&) const = default;

    // The members in ascending order.
    class iterator {
    public:
        constexpr explicit iterator(std::uint64_t rest) : rest_(rest) {}
        constexpr int operator*() const { return std::countr_zero(rest_); }
        constexpr iterator& operator++() {
            rest_ &= rest_ - 1;
            return *this;
        }
        constexpr bool operator==(const iterator&) const = default;

    private:
        std::uint64_t rest_;
    };
    constexpr iterator begin() const { return iterator(bits_); }
    constexpr iterator end() const { return iterator(0); }

private:
    static constexpr std::uint64_t kAll =
        ((std::uint64_t{1} << (kHighestNumber + 1)) - 1) & ~std::uint64_t{1};
    std::uint64_t bits_ = 0;  // bit n for number n
};

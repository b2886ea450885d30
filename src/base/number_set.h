// A set of numbers of 1..62, one bit per number: a grid, a draw's main numbers, a pick. Which
// of them a game allows is its description's to say (Game::IsNumber).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "base/game.h"

class NumberSet {
public:
    constexpr NumberSet() = default;
    static constexpr NumberSet FromBits(std::uint64_t bits) {
        NumberSet set;
        set.bits_ = bits & kAll;
        return set;
    }

    // The dialogs bind one int per check box, element n-1 for number n (nonzero: ticked); these
    // two are where such a row meets the core.
    static constexpr NumberSet FromFlags(std::span<const int> flags) {
        NumberSet set;
        for (std::size_t i = 0; i < flags.size() && i < std::size_t{kLargest}; ++i)
            if (flags[i] != 0) set.bits_ |= std::uint64_t{1} << (i + 1);
        return set;
    }
    constexpr void ToFlags(std::span<int> flags) const {
        for (std::size_t i = 0; i < flags.size(); ++i) flags[i] = Contains(static_cast<int>(i + 1));
    }

    // Whether n can be a member at all: 1..62.
    static constexpr bool CanHold(long n) { return n >= 1 && n <= kLargest; }
    constexpr bool Contains(int n) const { return CanHold(n) && (bits_ >> n & 1u) != 0; }
    // False when n is outside 1..62 or already there.
    constexpr bool Insert(int n) {
        if (!CanHold(n) || Contains(n)) return false;
        bits_ |= std::uint64_t{1} << n;
        return true;
    }
    constexpr void Erase(int n) {
        if (CanHold(n)) bits_ &= ~(std::uint64_t{1} << n);
    }
    constexpr int Count() const { return std::popcount(bits_); }
    constexpr bool IsEmpty() const { return bits_ == 0; }
    constexpr std::uint64_t Bits() const { return bits_; }

    constexpr NumberSet operator&(NumberSet other) const { return FromBits(bits_ & other.bits_); }
    constexpr bool operator==(const NumberSet&) const = default;

    // The members in ascending order.
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = int;
        using difference_type = std::ptrdiff_t;
        using pointer = const int*;
        using reference = int;
        constexpr iterator() = default;
        constexpr explicit iterator(std::uint64_t rest) : rest_(rest) {}
        constexpr int operator*() const { return std::countr_zero(rest_); }
        constexpr iterator& operator++() {
            rest_ &= rest_ - 1;
            return *this;
        }
        constexpr iterator operator++(int) {
            iterator was = *this;
            ++*this;
            return was;
        }
        constexpr bool operator==(const iterator&) const = default;

    private:
        std::uint64_t rest_ = 0;
    };
    constexpr iterator begin() const { return iterator(bits_); }
    constexpr iterator end() const { return iterator(0); }

private:
    static constexpr int kLargest = kHighestAnyGame;
    static constexpr std::uint64_t kAll = ((std::uint64_t{1} << (kLargest + 1)) - 1) & ~std::uint64_t{1};
    std::uint64_t bits_ = 0;  // bit n for number n
};

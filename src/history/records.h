// The draw history in memory: one record per draw, per lottery number and per year.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "base/dates.h"
#include "base/game.h"
#include "base/number_set.h"
#include "base/text.h"
#include "history/ref_list.h"

class CDraw;
class CDrawYear;

class CNumberStat {
public:
    explicit CNumberStat(std::int16_t number);
    CNumberStat(const CNumberStat& other);
    CNumberStat& operator=(const CNumberStat& other);
    virtual ~CNumberStat();

    void RefreshCount();
    void RefreshLastDate();
    void ClearPeriod();

    CRefList<CDraw> draws;
    const std::time_t* lastDate = nullptr;  // the date of a draw, or none
    std::int16_t number;
    std::int32_t count = 0;
    std::int32_t periodCount = 0;
    const std::time_t* periodLastDate = nullptr;

    // A short name of the record for as long as it lives, by which a draw refers to it in two
    // bytes instead of eight; At gives the record back.
    std::uint16_t Slot() const { return slot_; }
    static CNumberStat* At(std::uint16_t slot) { return slots_[slot]; }

private:
    static std::uint16_t TakeSlot(CNumberStat* record);
    static CNumberStat* slots_[];
    std::uint16_t slot_;
};

using CNumberRefList = CRefList<CNumberStat>;

// The numbers of a draw: up to seven references kept inline as the records' slots, the main
// numbers (all but the last) also kept as a set of bits so that CountMatches needs no walk. A
// record's number never changes once it is made, so the set stays true.
class CDrawNumbers {
public:
    static constexpr std::size_t kCapacity = 7;

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CNumberStat*;
        using difference_type = std::ptrdiff_t;
        using pointer = CNumberStat* const*;
        using reference = CNumberStat*;
        iterator() = default;
        explicit iterator(const std::uint16_t* at) : at_(at) {}
        CNumberStat* operator*() const { return CNumberStat::At(*at_); }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        iterator operator++(int) {
            iterator was = *this;
            ++at_;
            return was;
        }
        bool operator==(const iterator&) const = default;

    private:
        const std::uint16_t* at_ = nullptr;
    };

    void Append(CNumberStat* item) {
        if (size_ == kCapacity) throw std::length_error("reference list full");
        if (size_) AddMain(At(size_ - 1));  // the last so far becomes a main number
        items_[size_++] = item ? item->Slot() : kNone;
    }
    std::size_t Count() const { return size_; }
    bool IsEmpty() const { return size_ == 0; }
    CNumberStat* First() const { return size_ ? At(0) : nullptr; }
    CNumberStat* Last() const { return size_ ? At(size_ - 1u) : nullptr; }
    CNumberStat* At(std::size_t i) const { return items_[i] == kNone ? nullptr : CNumberStat::At(items_[i]); }
    bool Remove(const CNumberStat* item);
    void RemoveAll() {
        size_ = 0;
        mains_ = kExact;
    }
    // The record's slot (CNumberStat::Slot), 0 for a null reference: for walks that tell
    // records apart without reading them.
    std::uint16_t SlotAt(std::size_t i) const { return items_[i]; }
    iterator begin() const { return iterator(items_.data()); }
    iterator end() const { return iterator(items_.data() + size_); }

    // The main numbers; false when one lies outside 1..49 or comes twice, which a set cannot
    // tell.
    bool MainNumbers(NumberSet& set) const {
        set = NumberSet::FromBits(mains_);
        return (mains_ & kExact) != 0;
    }

    // One byte of the list's room that its owner may use as it likes.
    std::uint8_t OwnerByte() const { return owner_; }
    void SetOwnerByte(std::uint8_t value) { owner_ = value; }

private:
    static constexpr std::uint64_t kExact = std::uint64_t{1} << 63;
    static constexpr std::uint16_t kNone = 0;  // the slot no record has: a null reference
    void AddMain(const CNumberStat* item) {
        if (!(mains_ & kExact)) return;
        const int n = item ? item->number : 0;
        const std::uint64_t bit = std::uint64_t{1} << (n & 63);
        mains_ = !IsGameNumber(n) || (mains_ & bit) ? 0 : mains_ | bit;
    }

    std::uint64_t mains_ = kExact;  // a NumberSet's bits, and kExact while they stand for the mains
    std::array<std::uint16_t, kCapacity> items_{};
    std::uint8_t size_ = 0;
    std::uint8_t owner_ = 0;
};

class CDraw {
public:
    CDraw(std::string_view dateText, CDrawYear* yearRecord);
    // A draw on a day already converted: its date is given.
    CDraw(std::time_t date, CDrawYear* yearRecord) : date(date), yearRecord(yearRecord) {}
    CDraw(const CDraw& other);
    CDraw& operator=(const CDraw& other);
    virtual ~CDraw() = default;

    // How many numbers of grid are among the six main numbers; from 3 matches on, the
    // draw's date is written to matchDate. Inline: the win check calls it for every draw.
    std::int32_t CountMatches(const CNumberRefList& grid, const std::time_t*& matchDate) const {
        if (grid.IsEmpty()) return 0;
        NumberSet gridSet, mainSet;
        // Two sets: the count of equal pairs is the size of their intersection (0 for a
        // draw without numbers, whose set is empty).
        const std::int32_t m = GridSet(grid, gridSet) && numbers.MainNumbers(mainSet)
                                   ? CountBits(gridSet.Bits() & mainSet.Bits())
                                   : CountPairs(grid);
        if (m >= 3) matchDate = &date;
        return m;
    }

    // The texts of the draw, made when asked for: a draw keeps its numbers, and the file's own
    // writing of them only where it differs from their plain decimals (a leading zero or blank).
    // The complementary number exactly as written; empty until the loader sets it.
    std::string complementaryText() const;
    // The main numbers as written, joined by " - "; empty until the loader sets it.
    std::string numbersText() const;
    // date formatted with "%d/%m/%Y"; empty when the date cannot be converted.
    std::string dateText() const;

    // What the loader sets: numbersText joins the first joined numbers of the draw, and
    // complementaryText is the last number or nothing; both as written in written and
    // complementary, or in plain decimals when written is null.
    void SetTexts(std::size_t joined, const std::string_view* written, bool hasComplementary,
                  std::string_view complementary);

    CDrawNumbers numbers;  // six main numbers, then the complementary
    std::time_t date;
    CDrawYear* yearRecord;

private:
    static constexpr std::uint64_t kNoSet = ~std::uint64_t{0};  // no NumberSet's bits

    // The grid's numbers, kept by the grid list (as the set's bits) until it changes; false
    // when a number lies outside 1..49 or comes twice.
    static bool GridSet(const CNumberRefList& grid, NumberSet& set) {
        std::uint64_t bits;
        if (!grid.GetMemo(bits)) bits = MakeGridBits(grid);
        set = NumberSet::FromBits(bits);
        return bits != kNoSet;
    }
    static std::uint64_t MakeGridBits(const CNumberRefList& grid);
    static std::int32_t CountBits(std::uint64_t x) {
#if defined(__POPCNT__)
        return std::popcount(x);
#else
        x -= (x >> 1) & 0x5555555555555555u;
        x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
        x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fu;
        return static_cast<std::int32_t>((x * 0x0101010101010101u) >> 56);
#endif
    }
    // Every grid entry against every main number, for what a set of bits cannot hold.
    std::int32_t CountPairs(const CNumberRefList& grid) const;
    std::string JoinedNumbers() const;

    // The texts as the file wrote them, for the few draws whose writing is not the plain one.
    struct WrittenTexts {
        std::string numbers, complementary;
    };
    std::unique_ptr<WrittenTexts> written_;
    // In the numbers' spare byte: how many numbers numbersText joins, and whether the last
    // one is the complementary text.
    static constexpr std::uint8_t kHasComplementary = 0x80;
    std::size_t Joined() const {
        return numbers.OwnerByte() & 0x0f;
    }
    bool HasComplementary() const {
        return numbers.OwnerByte() & kHasComplementary;
    }
};

class CDrawYear {
public:
    explicit CDrawYear(std::int16_t year) : year(year) {}
    virtual ~CDrawYear() = default;

    CRefList<CDraw> draws;
    std::int16_t year;
};

// A missing date compares as the instant 0, earlier than any draw.
inline std::time_t DateValue(const std::time_t* date) {
    return date ? *date : 0;
}

// Whether text is the plain decimal writing of value (no sign, blank or leading zero). Inline:
// the loader asks it of every number it reads.
bool IsLongPlainDecimal(std::string_view text, int value);
inline bool IsPlainDecimal(std::string_view text, int value) {
    if (text.size() == 1) return text[0] >= '0' && text[0] <= '9' && text[0] - '0' == value;
    if (text.size() == 2)
        return text[0] >= '1' && text[0] <= '9' && text[1] >= '0' && text[1] <= '9' &&
               (text[0] - '0') * 10 + (text[1] - '0') == value;
    return IsLongPlainDecimal(text, value);
}

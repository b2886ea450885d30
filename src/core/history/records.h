// The draw history in memory: one record per draw, per lottery number and per year.
#pragma once

#include <algorithm>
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
#include "core/history/ref_list.h"

class CDraw;
class CDrawYear;

// A number's draws: the draws of a list (the history's) that hold the number, once for each time
// they hold it, in that list's order. The loader gives the list and the count rather than the
// references: a list of references per number (49 of them) would take a third of a large history's memory,
// for readers that mostly ask for the count and the last draw. The references are gathered from the list the
// first time they are walked, and kept. A list that is changed otherwise (Append, Remove) keeps
// its own references from then on. Used from one thread only, like the records.
class CNumberDraws {
public:
    using iterator = CRefList<CDraw>::iterator;
    using reverse_iterator = CRefList<CDraw>::reverse_iterator;

    CNumberDraws() = default;
    CNumberDraws(const CNumberDraws& other) : own_(other.Gathered()) {}
    CNumberDraws& operator=(const CNumberDraws& other) {
        if (this != &other) {
            CRefList<CDraw> copy = other.Gathered();
            RemoveAll();
            own_ = std::move(copy);
        }
        return *this;
    }

    // From now on the draws of source that hold the record of slot, count of them: the holder
    // keeps the two in step (a draw taken out of source is taken out here with RemoveLast).
    // newest: the draw of the most recent date among them, the later one on a tie, which the
    // holder found on the way (null when there is none).
    void Derive(const CRefList<CDraw>* source, std::uint16_t slot, std::size_t count, const CDraw* newest) {
        RemoveAll();
        source_ = source;
        slot_ = slot;
        count_ = count;
        newest_ = newest;
        knowsNewest_ = true;
    }
    // That draw, while the list is as the holder made it: false once it has changed.
    bool KnowsNewest(const CDraw*& newest) const {
        newest = newest_;
        return source_ && knowsNewest_;
    }

    void Append(CDraw* item) { Own().Append(item); }
    std::size_t Count() const { return source_ ? count_ : own_.Count(); }
    bool IsEmpty() const { return Count() == 0; }
    CDraw* First() const;
    CDraw* Last() const;
    CDraw* At(std::size_t i) const { return Gathered().At(i); }
    bool Contains(const CDraw* item) const { return Gathered().Contains(item); }
    bool Remove(const CDraw* item) { return Own().Remove(item); }
    void RemoveLast() {
        if (!source_) return own_.RemoveLast();
        if (count_ == 0) return;
        --count_;
        knowsNewest_ = false;
        if (gathered_) own_.RemoveLast();
    }
    void RemoveAll() {
        own_.RemoveAll();
        source_ = nullptr;
        gathered_ = false;
        count_ = 0;
    }

    iterator begin() const { return Gathered().begin(); }
    iterator end() const { return Gathered().end(); }
    reverse_iterator rbegin() const { return Gathered().rbegin(); }
    reverse_iterator rend() const { return Gathered().rend(); }
    CRefList<CDraw>::View Items() const { return Gathered().Items(); }

private:
    const CRefList<CDraw>& Gathered() const;
    CRefList<CDraw>& Own();

    mutable CRefList<CDraw> own_;  // the references: the list's own, or those gathered
    const CRefList<CDraw>* source_ = nullptr;
    std::size_t count_ = 0;
    const CDraw* newest_ = nullptr;
    std::uint16_t slot_ = 0;
    mutable bool gathered_ = false;
    bool knowsNewest_ = false;
};

// A year's draws: while they are one run of a list (the history's, read in date order), the
// run's place in it rather than a reference per draw; a list of their own once they are not.
// Iterators and views are those of the list they are in. Used from one thread only.
class CDrawSpan {
public:
    using iterator = CRefList<CDraw>::iterator;
    using reverse_iterator = CRefList<CDraw>::reverse_iterator;

    CDrawSpan() = default;
    CDrawSpan(const CDrawSpan& other) : own_(other.Copy()) {}
    CDrawSpan& operator=(const CDrawSpan& other) {
        if (this != &other) {
            CRefList<CDraw> copy = other.Copy();
            RemoveAll();
            own_ = std::move(copy);
        }
        return *this;
    }

    // Appends the draw at position index of source: the run grows while the draws follow
    // each other there. The holder takes a draw out of source only from its end, and out of
    // here at once (RemoveLast).
    void AppendFrom(const CRefList<CDraw>& source, std::size_t index) {
        if (!source_ && own_.IsEmpty()) {
            source_ = &source;
            first_ = index;
            count_ = 1;
        } else if (source_ == &source && index == first_ + count_) {
            ++count_;
        } else {
            Own().Append(source.At(index));
        }
    }

    void Append(CDraw* item) { Own().Append(item); }
    std::size_t Count() const { return source_ ? count_ : own_.Count(); }
    bool IsEmpty() const { return Count() == 0; }
    CDraw* First() const { return IsEmpty() ? nullptr : At(0); }
    CDraw* Last() const { return IsEmpty() ? nullptr : At(Count() - 1); }
    CDraw* At(std::size_t i) const { return source_ ? source_->At(first_ + i) : own_.At(i); }
    bool Contains(const CDraw* item) const { return std::find(begin(), end(), item) != end(); }
    bool Remove(const CDraw* item) { return Own().Remove(item); }
    void RemoveLast() {
        if (!source_) return own_.RemoveLast();
        if (count_ > 0 && --count_ == 0) source_ = nullptr;
    }
    void RemoveAll() {
        own_.RemoveAll();
        source_ = nullptr;
        first_ = count_ = 0;
    }

    iterator begin() const {
        return source_ ? iterator(source_, static_cast<std::ptrdiff_t>(first_)) : own_.begin();
    }
    iterator end() const {
        return source_ ? iterator(source_, static_cast<std::ptrdiff_t>(first_ + count_)) : own_.end();
    }
    reverse_iterator rbegin() const { return reverse_iterator(end()); }
    reverse_iterator rend() const { return reverse_iterator(begin()); }
    CRefList<CDraw>::View Items() const {
        return source_ ? CRefList<CDraw>::View(*source_, first_, count_) : own_.Items();
    }

private:
    CRefList<CDraw> Copy() const {
        if (!source_) return own_;
        CRefList<CDraw> copy;
        copy.Reserve(count_);
        for (std::size_t i = 0; i < count_; ++i) copy.Append(source_->At(first_ + i));
        return copy;
    }
    CRefList<CDraw>& Own() {
        if (source_) {
            own_ = Copy();
            source_ = nullptr;
            first_ = count_ = 0;
        }
        return own_;
    }

    CRefList<CDraw> own_;
    const CRefList<CDraw>* source_ = nullptr;  // set: the run of count_ from first_ there
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};

class CNumberStat {
public:
    explicit CNumberStat(std::int16_t number);
    CNumberStat(const CNumberStat& other);
    CNumberStat& operator=(const CNumberStat& other);
    virtual ~CNumberStat();

    void RefreshCount();
    void RefreshLastDate();
    void ClearPeriod();

    CNumberDraws draws;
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

// The numbers of a draw: up to kMostNumbersInADraw references kept inline as the records' slots, the main
// numbers (all but the last) also kept as a set of bits so that CountMatches needs no walk. A
// record's number never changes once it is made, so the set stays true.
class CDrawNumbers {
public:
    static constexpr std::size_t kCapacity = kMostNumbersInADraw;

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
    // What count Appends of the records of refs (their slots) would make, when their numbers are known
    // (values): the loader's way, which reads no record.
    void Assign(const std::uint16_t* refs, const int* values, std::size_t count) {
        if (count > kCapacity) throw std::length_error("reference list full");
        std::uint64_t mains = 0;
        int exact = 1;
        for (std::size_t k = 0; k < count; ++k) items_[k] = refs[k];
        for (std::size_t k = 0; k + 1 < count; ++k) {
            const std::uint64_t bit = std::uint64_t{1} << (values[k] & 63);
            exact &= int{NumberSet::CanHold(values[k])} & int{(mains & bit) == 0};
            mains |= bit;
        }
        mains_ = exact ? mains | kExact : 0;
        size_ = static_cast<std::uint8_t>(count);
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

    // The main numbers; false when one lies outside what a NumberSet holds or comes twice,
    // which a set cannot tell.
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
        mains_ = !NumberSet::CanHold(n) || (mains_ & bit) ? 0 : mains_ | bit;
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
    virtual ~CDraw() {
        if (HasWritten()) ForgetWritten();
    }

    // How many numbers of grid are among the main numbers; from datedFrom matches on, the
    // draw's date is written to matchDate. Inline: the win check calls it for every draw.
    std::int32_t CountMatches(const CNumberRefList& grid, const std::time_t*& matchDate,
                              int datedFrom) const {
        if (grid.IsEmpty()) return 0;
        NumberSet gridSet, mainSet;
        // Two sets: the count of equal pairs is the size of their intersection (0 for a
        // draw without numbers, whose set is empty).
        const std::int32_t m = GridSet(grid, gridSet) && numbers.MainNumbers(mainSet)
                                   ? CountBits(gridSet.Bits() & mainSet.Bits())
                                   : CountPairs(grid);
        if (m >= datedFrom) matchDate = &date;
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
    // SetTexts(joined, nullptr, hasComplementary, {}) for a draw whose numbers are all set (no
    // null reference): inline for the loader, which calls it for nearly every draw.
    void SetPlainTexts(std::size_t joined, bool hasComplementary) {
        if (joined > numbers.Count() || numbers.IsEmpty() || HasWritten())
            return SetTexts(joined, nullptr, hasComplementary, {});
        numbers.SetOwnerByte(static_cast<std::uint8_t>(joined | (hasComplementary ? kHasComplementary : 0)));
    }

    struct WrittenTexts {  // the file's own writing, for Written
        std::string numbers, complementary;
    };

    CDrawNumbers numbers;  // the main numbers, then the complementary
    std::time_t date;
    CDrawYear* yearRecord;

private:
    static constexpr std::uint64_t kNoSet = ~std::uint64_t{0};  // no NumberSet's bits

    // The grid's numbers, kept by the grid list (as the set's bits) until it changes; false
    // when a number lies outside what a NumberSet holds or comes twice.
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

    // The texts as the file wrote them, for the few draws whose writing is not the plain one:
    // kept aside, by the record's address, so that the other draws carry no room for them.
    const WrittenTexts* Written() const;
    void KeepWritten(WrittenTexts texts);
    void ForgetWritten();
    bool HasWritten() const {
        return numbers.OwnerByte() & kHasWritten;
    }
    // In the numbers' spare byte: how many numbers numbersText joins, whether the last one is
    // the complementary text, and whether texts are kept aside.
    static constexpr std::uint8_t kHasComplementary = 0x80;
    static constexpr std::uint8_t kHasWritten = 0x40;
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

    CDrawSpan draws;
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

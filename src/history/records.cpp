/*
 * Supplies storage for record blocks and the out-of-line work of the number and draw records.
 * Number records derive their totals from their list of draws, while draws build a date from text
 * and keep their main numbers in step with a bit set. Matching against a grid can use a 64-bit
 * mask, with pair-by-pair counting for what a mask cannot represent.
 */
#include "history/records.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <new>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

// Requests of 2 MiB or more are rounded up to whole huge pages and aligned to one, so 3 MiB
// becomes 4 MiB. Smaller ones go to the ordinary aligned operator new.
void* AllocateRecordBlock(std::size_t bytes, std::size_t alignment) {
    if (bytes < kHugePage)
        return ::operator new (bytes, std::align_val_t{std::max(alignment, alignof(std::max_align_t))});
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* block = ::operator new (rounded, std::align_val_t{kHugePage});
#ifdef MADV_HUGEPAGE
    ::madvise(block, rounded, MADV_HUGEPAGE);  // a hint: without it, ordinary pages
#endif
    return block;
}

// Needs the same bytes and alignment as the allocation: they select the alignment passed to
// operator delete, which must match the one given to operator new.
void FreeRecordBlock(void* block, std::size_t bytes, std::size_t alignment) {
    if (bytes < kHugePage)
        ::operator delete (block, std::align_val_t{std::max(alignment, alignof(std::max_align_t))});
    else
        ::operator delete (block, std::align_val_t{kHugePage});
}

CNumberStat::CNumberStat(std::int16_t number) : number(number) {}

void CNumberStat::RefreshCount() {
    count = static_cast<std::int32_t>(draws.Count());
}

// Keeps a pointer into the last draw rather than a copy of its date, so that draw must stay in
// place while lastDate is used.
void CNumberStat::RefreshLastDate() {
    if (!draws.IsEmpty()) lastDate = &draws.Last()->date;
}

void CNumberStat::ClearPeriod() {
    periodCount = 0;
    periodLastDate = nullptr;
}

namespace {

void AppendTwoDigits(std::string& out, int value) {
    out += static_cast<char>('0' + value / 10);
    out += static_cast<char>('0' + value % 10);
}

}  // namespace

// Year, month and day come from the first four, next two and last two characters: "20240305" gives
// "05/03/2024". The size checks keep substr from throwing on short text.
CDraw::CDraw(std::string_view text, CDrawYear* year) : yearRecord(year) {
    int y = IntegerValue(text.substr(0, 4));
    int m = IntegerValue(text.substr(text.size() >= 4 ? 4 : text.size(), 2));
    int d = IntegerValue(text.size() >= 2 ? text.substr(text.size() - 2) : text);
    bool exact = false;
    date = MakeDrawDate(y, m, d, exact);
    if (exact && y >= 1000) {
        // The day is the one asked for: its text needs no second conversion.
        dateText.reserve(10);
        AppendTwoDigits(dateText, d);
        dateText += '/';
        AppendTwoDigits(dateText, m);
        dateText += '/';
        dateText += std::to_string(y);
    } else {
        dateText = FormatDate(date);
    }
}

bool CDrawNumbers::Remove(const CNumberStat* item) {
    for (std::size_t i = 0; i < size_; ++i) {
        if (items_[i] != item) continue;
        std::move(items_.begin() + static_cast<long>(i) + 1, items_.begin() + size_,
                  items_.begin() + static_cast<long>(i));
        --size_;
        // Removal can change which entry is last, and the last one is not a main number, so the
        // set is rebuilt from the remaining entries instead of clearing one bit.
        mains_ = kExact;
        for (std::size_t k = 0; k + 1 < size_; ++k) AddMain(items_[k]);
        return true;
    }
    return false;
}

std::uint64_t CDraw::MakeGridMask(const CNumberRefList& grid) {
    std::uint64_t mask = 0;
    for (const CNumberStat* entry : grid) {
        // Going through uint16_t turns a negative number into a large one, so -1 becomes 65535 and
        // the single upper test refuses it.
        const unsigned n = static_cast<std::uint16_t>(entry->number);
        const std::uint64_t bit = std::uint64_t{1} << (n & 63);
        if (n >= 63 || (mask & bit)) {
            mask = kNoMask;
            break;
        }
        mask |= bit;
    }
    // The refusal value is stored too, so an unsuitable grid is remembered as such.
    grid.SetMemo(mask);
    return mask;
}

// Each equal pair counts, so a grid holding 5 twice scores 2 against a main number 5. The empty
// test also keeps Count() - 1 from wrapping around.
std::int32_t CDraw::CountPairs(const CNumberRefList& grid) const {
    if (numbers.IsEmpty()) return 0;
    std::int32_t m = 0;
    const std::size_t mains = numbers.Count() - 1;
    for (const CNumberStat* entry : grid)
        for (std::size_t i = 0; i < mains; ++i) m += entry->number == numbers.At(i)->number;
    return m;
}

/*
 * Maps memory for record blocks, hands out the two-byte slots by which draws refer to number
 * records, and implements the walks and texts built on them. A number's draws start as a source
 * list plus a count; the slots held by each draw are compared with the number's own, and
 * references are gathered only when a caller needs the whole list. A draw makes its texts from its
 * numbers unless the owner byte of its number list says the original writing sits in a side table
 * keyed by the draw's address. The slot pool and that table are shared by all records, each under
 * its own lock. A number record must outlive the draws that hold its slot, since a freed slot is
 * given to a later record.
 */
#include "core/history/records.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

namespace {

constexpr std::size_t kPage = 4096;

// Rounds up to whole pages, huge ones from 2 MiB on: 5000 bytes become 8192, and 3 MiB become 4
// MiB. Allocation and release both go through here, so they agree on the size.
std::size_t MappedSize(std::size_t bytes) {
    return bytes >= kHugePage ? (bytes + kHugePage - 1) / kHugePage * kHugePage
                              : (bytes + kPage - 1) / kPage * kPage;
}

}  // namespace

// Straight from the system, every block: the blocks of one list then lie close together (the
// heap's small blocks would lie terabytes away from its large ones), which lets the lists of
// draws keep four-byte references.
void* AllocateRecordBlock(std::size_t bytes, std::size_t) {
    const std::size_t size = MappedSize(std::max<std::size_t>(bytes, 1));
    const std::size_t extra = size >= kHugePage ? kHugePage : 0;  // room to align on 2 MiB
    void* mapped = ::mmap(nullptr, size + extra, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    if (!extra) return mapped;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    // Up to the next 2 MiB boundary. A 4 MiB block mapped with its extra at 5 to 11 MiB is kept at
    // 6 to 10 MiB, and the 1 MiB on either side goes back to the system.
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) ::munmap(mapped, aligned - start);
    if (aligned + size < start + size + extra)
        ::munmap(reinterpret_cast<void*>(aligned + size), start + size + extra - (aligned + size));
    void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    ::madvise(block, size, MADV_HUGEPAGE);  // a hint: without it, ordinary pages
#endif
    return block;
}

// Rounds inward, so that only huge pages lying wholly inside the range are advised: 6 MiB starting
// at 3 MiB gives 4 to 8 MiB. A range that covers no whole huge page, or a null start, does
// nothing.
void AdviseLargePages(void* start, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    const auto from = (reinterpret_cast<std::uintptr_t>(start) + kHugePage - 1) / kHugePage * kHugePage;
    const auto to = (reinterpret_cast<std::uintptr_t>(start) + bytes) / kHugePage * kHugePage;
    if (start && to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    static_cast<void>(start);
    static_cast<void>(bytes);
#endif
}

// Bytes must be the figure given at allocation: the mapped length is not stored but worked out
// again from it.
void FreeRecordBlock(void* block, std::size_t bytes, std::size_t) {
    if (block) ::munmap(block, MappedSize(std::max<std::size_t>(bytes, 1)));
}

namespace {

constexpr std::size_t kSlots = 65536;  // slot 0 stands for no record
// Guards the free list, the next slot and the writes to slots_.
std::mutex g_slotLock;
std::vector<std::uint16_t> g_freeSlots;
std::size_t g_nextSlot = 1;

}  // namespace

CNumberStat* CNumberStat::slots_[kSlots] = {};

// Reuses the slot freed last before opening a new one, so g_nextSlot grows only when no freed slot
// is waiting.
std::uint16_t CNumberStat::TakeSlot(CNumberStat* record) {
    std::lock_guard<std::mutex> lock(g_slotLock);
    std::uint16_t slot;
    if (!g_freeSlots.empty()) {
        slot = g_freeSlots.back();
        g_freeSlots.pop_back();
    } else if (g_nextSlot < kSlots) {
        slot = static_cast<std::uint16_t>(g_nextSlot++);
    } else {
        throw std::length_error("more than 65535 number records at once");
    }
    slots_[slot] = record;
    return slot;
}

CNumberStat::CNumberStat(std::int16_t number) : number(number), slot_(TakeSlot(this)) {}

// The copy is a record of its own and needs its own slot; draws that refer to the other record do
// not refer to this one. Copying draws gathers the references, so the copy no longer depends on
// the source list.
CNumberStat::CNumberStat(const CNumberStat& other)
    : draws(other.draws),
      lastDate(other.lastDate),
      number(other.number),
      count(other.count),
      periodCount(other.periodCount),
      periodLastDate(other.periodLastDate),
      slot_(TakeSlot(this)) {}

CNumberStat& CNumberStat::operator=(const CNumberStat& other) {
    draws = other.draws;
    lastDate = other.lastDate;
    number = other.number;
    count = other.count;
    periodCount = other.periodCount;
    periodLastDate = other.periodLastDate;
    return *this;  // keeps its own slot
}

CNumberStat::~CNumberStat() {
    std::lock_guard<std::mutex> lock(g_slotLock);
    // Cleared before the slot goes back to the pool, so At gives null for it until another record
    // takes it.
    slots_[slot_] = nullptr;
    // Growing the free list can throw, and an exception leaving a destructor would end the
    // program.
    try {
        g_freeSlots.push_back(slot_);
    } catch (...) {  // the slot is lost, nothing else
    }
}

// Fills own_ from the source on the first call and returns it as it is afterwards. A draw holding
// the slot twice is appended twice, in step with count_, and the walk stops once count_ references
// are found.
const CRefList<CDraw>& CNumberDraws::Gathered() const {
    if (!source_ || gathered_) return own_;
    own_.RemoveAll();
    own_.Reserve(count_);
    const auto draws = source_->Items();
    for (std::size_t i = 0; i < draws.size() && own_.Count() < count_; ++i) {
        CDraw* draw = draws[i];
        const CDrawNumbers& numbers = draw->numbers;
        for (std::size_t k = 0; k < numbers.Count(); ++k)
            if (numbers.SlotAt(k) == slot_) own_.Append(draw);
    }
    gathered_ = true;
    return own_;
}

// Gathering must come first, while source_ and count_ still describe the draws. With source_ null,
// own_ alone then answers for the list, its count included.
CRefList<CDraw>& CNumberDraws::Own() {
    Gathered();
    source_ = nullptr;
    gathered_ = false;
    knowsNewest_ = false;
    count_ = 0;
    return own_;
}

// A number comes out in about one draw of seven: the walks from either end are short.
CDraw* CNumberDraws::First() const {
    // Walks the source without gathering, so that asking for one end does not build the whole
    // list.
    if (!source_ || gathered_) return own_.First();
    if (count_ == 0) return nullptr;
    const auto draws = source_->Items();
    for (std::size_t i = 0; i < draws.size(); ++i)
        for (std::size_t k = 0; k < draws[i]->numbers.Count(); ++k)
            if (draws[i]->numbers.SlotAt(k) == slot_) return draws[i];
    return nullptr;
}

CDraw* CNumberDraws::Last() const {
    if (!source_ || gathered_) return own_.Last();
    if (count_ == 0) return nullptr;
    const auto draws = source_->Items();
    // The test comes before the decrement: an unsigned index starts at the last draw, reaches 0
    // and never enters an empty list.
    for (std::size_t i = draws.size(); i-- > 0;)
        for (std::size_t k = 0; k < draws[i]->numbers.Count(); ++k)
            if (draws[i]->numbers.SlotAt(k) == slot_) return draws[i];
    return nullptr;
}

void CNumberStat::RefreshCount() {
    count = static_cast<std::int32_t>(draws.Count());
}

// Stores the address of the draw's date, not its value, so the draw must stay in place while
// lastDate is in use.
void CNumberStat::RefreshLastDate() {
    if (!draws.IsEmpty()) lastDate = &draws.Last()->date;
}

void CNumberStat::ClearPeriod() {
    periodCount = 0;
    periodLastDate = nullptr;
}

// Year from the first four characters, month from the next two, day from the last two: "20240315"
// gives "2024", "03" and "15". The start of the month is held to the text's length because substr
// throws beyond it.
CDraw::CDraw(std::string_view text, CDrawYear* year) : yearRecord(year) {
    int y = IntegerValue(text.substr(0, 4));
    int m = IntegerValue(text.substr(text.size() >= 4 ? 4 : text.size(), 2));
    int d = IntegerValue(text.size() >= 2 ? text.substr(text.size() - 2) : text);
    bool exact = false;
    date = MakeDrawDate(y, m, d, exact);
}

namespace {

// The draws' texts kept aside (CDraw::Written), by address. Records of several holders may be
// made and dropped on other threads (a test's, the companion's), hence the lock.
std::mutex g_writtenLock;
std::unordered_map<const CDraw*, CDraw::WrittenTexts>& WrittenTable() {
    static auto* table =
        new std::unordered_map<const CDraw*, CDraw::WrittenTexts>();  // outlives every record
    return *table;
}

}  // namespace

// The flag is tested first, so draws without kept texts take no lock. The pointer stays valid
// after the lock is released, since a rehash does not move the map's elements; it ends when this
// draw's entry is erased.
const CDraw::WrittenTexts* CDraw::Written() const {
    if (!HasWritten()) return nullptr;
    std::lock_guard<std::mutex> lock(g_writtenLock);
    const auto& table = WrittenTable();
    const auto it = table.find(this);
    return it == table.end() ? nullptr : &it->second;
}

void CDraw::KeepWritten(WrittenTexts texts) {
    {
        std::lock_guard<std::mutex> lock(g_writtenLock);
        WrittenTable().insert_or_assign(this, std::move(texts));
    }
    // Set only after the table holds the entry, so a failed insertion leaves no flag without
    // texts.
    numbers.SetOwnerByte(numbers.OwnerByte() | kHasWritten);
}

void CDraw::ForgetWritten() {
    {
        std::lock_guard<std::mutex> lock(g_writtenLock);
        WrittenTable().erase(this);
    }
    numbers.SetOwnerByte(numbers.OwnerByte() & ~kHasWritten);
}

CDraw::CDraw(const CDraw& other) : numbers(other.numbers), date(other.date), yearRecord(other.yearRecord) {
    // The flag came along with the copied numbers, but the table has no entry for this address
    // until KeepWritten makes one.
    numbers.SetOwnerByte(numbers.OwnerByte() & ~kHasWritten);
    if (const WrittenTexts* texts = other.Written()) KeepWritten(*texts);
}

CDraw& CDraw::operator=(const CDraw& other) {
    if (this == &other) return *this;
    const WrittenTexts* texts = other.Written();
    // Copied before anything changes, so a failed allocation here leaves this draw as it was.
    WrittenTexts copy = texts ? *texts : WrittenTexts{};
    // Must precede the assignment of numbers, which overwrites the flag and with it the knowledge
    // that this address has an entry to erase.
    if (HasWritten()) ForgetWritten();
    numbers = other.numbers;
    numbers.SetOwnerByte(numbers.OwnerByte() & ~kHasWritten);
    date = other.date;
    yearRecord = other.yearRecord;
    if (texts) KeepWritten(std::move(copy));
    return *this;
}

// Ten digits at most keep v far from overflow. "123" builds 1, 12, 123 and matches 123; "0123"
// fails on its leading zero. A lone "0" is settled in IsPlainDecimal and does not come here.
bool IsLongPlainDecimal(std::string_view text, int value) {
    if (value < 0 || text.empty() || text.size() > 10 || text[0] == '0') return false;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    return v == value;
}

void CDraw::SetTexts(std::size_t joined, const std::string_view* written, bool hasComplementary,
                     std::string_view complementary) {
    const std::size_t shown = std::min(joined, numbers.Count());
    const bool last = hasComplementary && !numbers.IsEmpty();
    // Six joined numbers and a complementary one give 0x86. The kept-texts flag is carried over so
    // that an older table entry can still be found and dropped below.
    numbers.SetOwnerByte(static_cast<std::uint8_t>(shown | (last ? kHasComplementary : 0) |
                                                   (numbers.OwnerByte() & kHasWritten)));
    // Plain means the texts can be made again from the numbers alone: nothing asked for is absent,
    // no reference is null, and the writing given equals the decimals. "07" for 7 is not plain and
    // is kept.
    bool plain = shown == joined && last == hasComplementary;
    for (std::size_t k = 0; plain && k < numbers.Count(); ++k) plain = numbers.SlotAt(k) != 0;
    for (std::size_t k = 0; plain && written && k < shown; ++k)
        plain = IsPlainDecimal(written[k], numbers.At(k)->number);
    if (plain && written && last) plain = IsPlainDecimal(complementary, numbers.Last()->number);
    if (plain) {
        if (HasWritten()) ForgetWritten();
        return;
    }
    WrittenTexts texts;
    // Joins as many places as were asked for, even beyond the numbers present: two places with the
    // single number 5 give "5 - ".
    for (std::size_t k = 0; k < joined; ++k) {
        if (k) texts.numbers += " - ";
        if (written)
            texts.numbers += written[k];
        else if (k < numbers.Count())
            texts.numbers += std::to_string(numbers.At(k)->number);
    }
    if (hasComplementary) {
        if (written)
            texts.complementary.assign(complementary);
        else if (!numbers.IsEmpty() && numbers.Last())
            texts.complementary = std::to_string(numbers.Last()->number);
    }
    KeepWritten(std::move(texts));
}

std::string CDraw::numbersText() const {
    if (const WrittenTexts* texts = Written()) return texts->numbers;
    // Two digits and a separator per number at most: one allocation.
    char text[CDrawNumbers::kCapacity * 5];
    char* out = text;
    for (std::size_t k = 0; k < Joined(); ++k) {
        if (k) {
            std::memcpy(out, " - ", 3);
            out += 3;
        }
        const int n = numbers.At(k)->number;
        // The buffer has room for two digits and a separator per number; anything wider or
        // negative starts over in JoinedNumbers, which has no such limit.
        if (n < 0 || n > 99) return JoinedNumbers();  // not a lottery number
        if (n >= 10) *out++ = static_cast<char>('0' + n / 10);
        *out++ = static_cast<char>('0' + n % 10);
    }
    return std::string(text, static_cast<std::size_t>(out - text));
}

std::string CDraw::JoinedNumbers() const {
    std::string text;
    for (std::size_t k = 0; k < Joined(); ++k) {
        if (k) text += " - ";
        text += std::to_string(numbers.At(k)->number);
    }
    return text;
}

std::string CDraw::complementaryText() const {
    if (const WrittenTexts* texts = Written()) return texts->complementary;
    return HasComplementary() ? std::to_string(numbers.Last()->number) : std::string();
}

std::string CDraw::dateText() const {
    return FormatDate(date);
}

// Takes out the first match only and closes the gap, keeping the order of the rest.
bool CDrawNumbers::Remove(const CNumberStat* item) {
    for (std::size_t i = 0; i < size_; ++i) {
        if (At(i) != item) continue;
        std::move(items_.begin() + static_cast<long>(i) + 1, items_.begin() + size_,
                  items_.begin() + static_cast<long>(i));
        --size_;
        // The set is rebuilt because the last number is not a main one: taking 20 from 3, 8, 15,
        // 20 makes 15 the last and leaves 3 and 8 as mains. It starts from kExact, without which
        // AddMain does nothing.
        mains_ = kExact;
        for (std::size_t k = 0; k + 1 < size_; ++k) AddMain(At(k));
        return true;
    }
    return false;
}

// Gives kNoSet when a number cannot be held or comes twice, which sends CountMatches to
// CountPairs. That outcome is memoized too, so the next draw does not repeat the attempt.
std::uint64_t CDraw::MakeGridBits(const CNumberRefList& grid) {
    NumberSet set;
    bool exact = true;
    for (const CNumberStat* entry : grid)
        if (!set.Insert(entry->number)) {
            exact = false;
            break;
        }
    const std::uint64_t bits = exact ? set.Bits() : kNoSet;
    grid.SetMemo(bits);
    return bits;
}

std::int32_t CDraw::CountPairs(const CNumberRefList& grid) const {
    // Without numbers, the subtraction below would wrap around to a huge count.
    if (numbers.IsEmpty()) return 0;
    std::int32_t m = 0;
    const std::size_t mains = numbers.Count() - 1;
    // Counts pairs, so repeats add up: 7 twice in the grid against one main 7 gives 2.
    for (const CNumberStat* entry : grid)
        for (std::size_t i = 0; i < mains; ++i) m += entry->number == numbers.At(i)->number;
    return m;
}

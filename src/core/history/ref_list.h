// Ordered lists of non-owning references to records, and the owning lists behind them.
#pragma once

// Whether a leak checker runs: GCC says so with __SANITIZE_ADDRESS__, clang by __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define TIRELUNE_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TIRELUNE_LEAK_CHECKED 1
#endif
#endif
#ifndef TIRELUNE_LEAK_CHECKED
#define TIRELUNE_LEAK_CHECKED 0
#endif

#include <algorithm>
#include <climits>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// Appends at the end, walks both ways, counts, removes. A vector of pointers keeps the
// per-entry cost at eight bytes, which matters for a million draws.
template <class T>
class CRefList {
public:
    using iterator = typename std::vector<T*>::const_iterator;
    using reverse_iterator = typename std::vector<T*>::const_reverse_iterator;

    void Append(T* item) {
        hasMemo_ = false;
        items_.push_back(item);
    }
    std::size_t Count() const { return items_.size(); }
    bool IsEmpty() const { return items_.empty(); }
    T* First() const { return items_.empty() ? nullptr : items_.front(); }
    T* Last() const { return items_.empty() ? nullptr : items_.back(); }
    T* At(std::size_t i) const { return items_[i]; }
    bool Contains(const T* item) const {
        return std::find(items_.begin(), items_.end(), item) != items_.end();
    }
    // Removes the first reference to item; the record itself is untouched.
    bool Remove(const T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end()) return false;
        hasMemo_ = false;
        items_.erase(it);
        return true;
    }
    void RemoveAll() {
        hasMemo_ = false;
        items_.clear();
        items_.shrink_to_fit();
    }
    void Reserve(std::size_t n) { items_.reserve(n); }
    // Takes the last reference out; the record itself is untouched.
    void RemoveLast() {
        hasMemo_ = false;
        if (!items_.empty()) items_.pop_back();
    }
    // Forgets the references without giving their memory back (a process about to end).
    void LeakStorage() {
        static_cast<void>(new std::vector<T*>(std::move(items_)));
        items_ = {};
        hasMemo_ = false;
    }

    iterator begin() const { return items_.begin(); }
    iterator end() const { return items_.end(); }
    reverse_iterator rbegin() const { return items_.rbegin(); }
    reverse_iterator rend() const { return items_.rend(); }

    // For orderings that rearrange the list in place. Drops the memo: use the reference at
    // once, do not keep it.
    std::vector<T*>& Items() {
        hasMemo_ = false;
        return items_;
    }
    const std::vector<T*>& Items() const { return items_; }

    // One value that a reader worked out from the content, kept until the list changes
    // (CountMatches keeps a grid's numbers as a NumberSet's bits). Lists are used from one thread only.
    bool GetMemo(std::uint64_t& value) const {
        value = memo_;
        return hasMemo_;
    }
    void SetMemo(std::uint64_t value) const {
        memo_ = value;
        hasMemo_ = true;
    }

private:
    std::vector<T*> items_;
    mutable std::uint64_t memo_ = 0;
    mutable bool hasMemo_ = false;
};

class CDraw;

// Asks the system for large pages over the whole 2 MiB pages of [start, start + bytes), if
// there is any; a hint only.
void AdviseLargePages(void* start, std::size_t bytes);

// The lists of draws (the history's own, and every number's and year's) hold more than a
// million references at a large history: four bytes each instead of eight. A reference is kept
// as its distance in eight-byte steps from the list's first record, which covers 16 GiB either
// way; the records of one history lie close together (their blocks come straight from the
// system), and a list that is given a record beyond that reach keeps full pointers from then on.
template <>
class CRefList<CDraw> {
public:
    class iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = CDraw*;
        using difference_type = std::ptrdiff_t;
        using pointer = CDraw* const*;
        using reference = CDraw*;
        iterator() = default;
        iterator(const CRefList* list, std::ptrdiff_t at) : list_(list), at_(at) {}
        CDraw* operator*() const { return list_->At(static_cast<std::size_t>(at_)); }
        CDraw* operator[](std::ptrdiff_t n) const { return list_->At(static_cast<std::size_t>(at_ + n)); }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        iterator operator++(int) {
            iterator was = *this;
            ++at_;
            return was;
        }
        iterator& operator--() {
            --at_;
            return *this;
        }
        iterator operator--(int) {
            iterator was = *this;
            --at_;
            return was;
        }
        iterator& operator+=(std::ptrdiff_t n) {
            at_ += n;
            return *this;
        }
        iterator& operator-=(std::ptrdiff_t n) {
            at_ -= n;
            return *this;
        }
        friend iterator operator+(iterator it, std::ptrdiff_t n) { return it += n; }
        friend iterator operator+(std::ptrdiff_t n, iterator it) { return it += n; }
        friend iterator operator-(iterator it, std::ptrdiff_t n) { return it -= n; }
        friend std::ptrdiff_t operator-(const iterator& a, const iterator& b) { return a.at_ - b.at_; }
        friend bool operator==(const iterator& a, const iterator& b) { return a.at_ == b.at_; }
        friend auto operator<=>(const iterator& a, const iterator& b) { return a.at_ <=> b.at_; }

        const CRefList* List() const { return list_; }
        std::ptrdiff_t Index() const { return at_; }

    private:
        const CRefList* list_ = nullptr;
        std::ptrdiff_t at_ = 0;
    };
    using reverse_iterator = std::reverse_iterator<iterator>;

    // What Items() gives: the references by position, read-only, with the list's storage taken
    // once (a walk that writes integers would otherwise read it again at every step). Valid
    // until the list changes.
    class View {
    public:
        explicit View(const CRefList& list) : View(list, 0, list.Count()) {}
        // The count references from position from on.
        View(const CRefList& list, std::size_t from, std::size_t count)
            : steps_(list.narrow_.data() + (list.wideMode_ ? 0 : from)),
              full_(list.wideMode_ ? list.wide_.data() + from : nullptr),
              base_(list.base_),
              size_(count) {}
        std::size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        CDraw* operator[](std::size_t i) const {
            return full_ ? full_[i]
                         : reinterpret_cast<CDraw*>(base_ + static_cast<std::uintptr_t>(
                                                                static_cast<std::intptr_t>(steps_[i]) * 8));
        }

    private:
        const std::int32_t* steps_;
        CDraw* const* full_;
        std::uintptr_t base_;
        std::size_t size_;
    };

    // The common case inline (the loader appends nine references per draw); the rest apart.
    [[gnu::always_inline]] void Append(CDraw* item) {
        if (!wideMode_ && !narrow_.empty()) {
            const auto distance = static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(item) - base_);
            if (item && (distance & 7) == 0 && distance / 8 >= INT32_MIN && distance / 8 <= INT32_MAX) {
                narrow_.push_back(static_cast<std::int32_t>(distance / 8));
                return;
            }
        }
        AppendOther(item);
    }
    std::size_t Count() const { return wideMode_ ? wide_.size() : narrow_.size(); }
    bool IsEmpty() const { return Count() == 0; }
    CDraw* First() const { return IsEmpty() ? nullptr : At(0); }
    CDraw* Last() const { return IsEmpty() ? nullptr : At(Count() - 1); }
    CDraw* At(std::size_t i) const {
        return wideMode_ ? wide_[i]
                         : reinterpret_cast<CDraw*>(base_ + static_cast<std::uintptr_t>(
                                                                static_cast<std::intptr_t>(narrow_[i]) * 8));
    }
    bool Contains(const CDraw* item) const { return std::find(begin(), end(), item) != end(); }
    bool Remove(const CDraw* item) {
        const auto it = std::find(begin(), end(), item);
        if (it == end()) return false;
        const auto at = it - begin();
        if (wideMode_)
            wide_.erase(wide_.begin() + at);
        else
            narrow_.erase(narrow_.begin() + at);
        return true;
    }
    void RemoveLast() {
        if (wideMode_ && !wide_.empty()) wide_.pop_back();
        if (!wideMode_ && !narrow_.empty()) narrow_.pop_back();
    }
    void RemoveAll() {
        narrow_ = {};
        wide_ = {};
        wideMode_ = false;
        base_ = 0;
    }
    void Reserve(std::size_t n) {
        if (wideMode_)
            wide_.reserve(n);
        else
            narrow_.reserve(n);
        // A large list is filled in one go by the loader: large pages spare it a fault per 4 KiB.
        if (Count() == 0)
            AdviseLargePages(
                wideMode_ ? static_cast<void*>(wide_.data()) : narrow_.data(),
                wideMode_ ? wide_.capacity() * sizeof(CDraw*) : narrow_.capacity() * sizeof(std::int32_t));
    }
    void LeakStorage() {
        static_cast<void>(new std::vector<std::int32_t>(std::move(narrow_)));
        static_cast<void>(new std::vector<CDraw*>(std::move(wide_)));
        RemoveAll();
    }

    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, static_cast<std::ptrdiff_t>(Count())); }
    reverse_iterator rbegin() const { return reverse_iterator(end()); }
    reverse_iterator rend() const { return reverse_iterator(begin()); }
    View Items() const { return View(*this); }

private:
    // The first reference, one out of reach, or any once the list keeps full pointers.
    [[gnu::noinline]] void AppendOther(CDraw* item) {
        if (wideMode_) {
            wide_.push_back(item);
            return;
        }
        if (narrow_.empty()) base_ = reinterpret_cast<std::uintptr_t>(item);
        std::int32_t step;
        if (Fits(item, step)) {
            narrow_.push_back(step);
        } else {
            Widen();
            wide_.push_back(item);
        }
    }
    bool Fits(const CDraw* item, std::int32_t& step) const {
        const auto address = reinterpret_cast<std::uintptr_t>(item);
        if (!item || (address & 7) != 0) return false;
        const auto distance = static_cast<std::intptr_t>(address - base_) / 8;
        if (distance < INT32_MIN || distance > INT32_MAX) return false;
        step = static_cast<std::int32_t>(distance);
        return true;
    }
    // From now on full pointers: a record out of reach, or a null one.
    void Widen() {
        if (wideMode_) return;
        std::vector<CDraw*> wide;
        wide.reserve(std::max(narrow_.capacity(), narrow_.size() + 1));
        for (std::size_t i = 0; i < narrow_.size(); ++i) wide.push_back(At(i));
        wide_ = std::move(wide);
        narrow_ = {};
        wideMode_ = true;
    }

    std::vector<std::int32_t> narrow_;
    std::vector<CDraw*> wide_;
    std::uintptr_t base_ = 0;
    bool wideMode_ = false;
};

// Raw memory for a block of records. Blocks of 2 MiB and more are placed on 2 MiB
// boundaries and offered to the system as huge pages: a large history then costs a few
// hundred page faults instead of tens of thousands.
void* AllocateRecordBlock(std::size_t bytes, std::size_t alignment);
void FreeRecordBlock(void* block, std::size_t bytes, std::size_t alignment);

// Owns its records; records stay at one address for their whole life, so references
// into them (lists, dates) stay valid until DeleteAll. They are built in place in large
// contiguous blocks: one allocation for thousands of records, and a walk over drawList in
// either direction reads memory in sequence.
template <class T>
class COwningList : public CRefList<T> {
public:
    COwningList() = default;
    COwningList(const COwningList&) = delete;
    COwningList& operator=(const COwningList&) = delete;
    ~COwningList() { DestroyRecords(); }

    template <class... Args>
    T* Create(Args&&... args) {
        if (blocks_.empty() || lastUsed_ == blocks_.back().capacity) AddBlock();
        Block& block = blocks_.back();
        T* item = ::new (static_cast<void*>(block.items + lastUsed_)) T(std::forward<Args>(args)...);
        ++lastUsed_;  // counted before Append, so that DeleteAll destroys it even if Append throws
        this->Append(item);
        return item;
    }
    void DeleteAll() {
        this->RemoveAll();
        DestroyRecords();
    }
    // Room for n more records in one block, taken when the next record needs a block: a
    // large history then lies on large pages from its first record. Only a hint: the block is
    // the usual one when the memory is not there.
    void ReserveRecords(std::size_t n) {
        const std::size_t room = blocks_.empty() ? 0 : blocks_.back().capacity - lastUsed_;
        wanted_ = n > room ? n - room : 0;
    }
    // Empties the list without destroying its records or giving back their memory, for a
    // process about to end: the system takes the memory back at once, where destroying a
    // million records one by one takes a while. Under a leak checker, DeleteAll.
    void AbandonAll() {
#if TIRELUNE_LEAK_CHECKED
        DeleteAll();
#else
        this->LeakStorage();
        blocks_.clear();
        lastUsed_ = 0;
#endif
    }
    // Takes the last element out and deletes it, when it is the record created last (the
    // list not reordered since); another record is only taken out of the list.
    void DeleteLast() {
        T* item = this->Last();
        if (!item) return;
        this->RemoveLast();
        if (!blocks_.empty() && lastUsed_ == 0 && blocks_.size() > 1) {
            FreeRecordBlock(blocks_.back().items, blocks_.back().capacity * sizeof(T), alignof(T));
            blocks_.pop_back();
            lastUsed_ = blocks_.back().capacity;
        }
        if (blocks_.empty() || lastUsed_ == 0 || blocks_.back().items + lastUsed_ - 1 != item) return;
        --lastUsed_;
        std::destroy_at(item);
    }

private:
    struct Block {
        T* items;
        std::size_t capacity;
    };
    static constexpr std::size_t kFirstBlock = 64;
    static constexpr std::size_t kLargestBlock =
        std::max<std::size_t>(64, (std::size_t{4} << 20) / sizeof(T));

    void AddBlock() {
        std::size_t capacity =
            blocks_.empty() ? kFirstBlock : std::min(blocks_.back().capacity * 2, kLargestBlock);
        blocks_.reserve(blocks_.size() + 1);
        void* memory = nullptr;
        if (wanted_ > capacity) {
            try {
                memory = AllocateRecordBlock(wanted_ * sizeof(T), alignof(T));
                capacity = wanted_;
            } catch (const std::bad_alloc&) {
            }
        }
        wanted_ = 0;
        if (!memory) memory = AllocateRecordBlock(capacity * sizeof(T), alignof(T));
        blocks_.push_back({static_cast<T*>(memory), capacity});
        lastUsed_ = 0;
    }
    // Block by block, not through the list: the orderings may have rearranged the list.
    void DestroyRecords() {
        for (std::size_t b = 0; b < blocks_.size(); ++b) {
            const std::size_t used = b + 1 == blocks_.size() ? lastUsed_ : blocks_[b].capacity;
            std::destroy_n(blocks_[b].items, used);
            FreeRecordBlock(blocks_[b].items, blocks_[b].capacity * sizeof(T), alignof(T));
        }
        blocks_.clear();
        blocks_.shrink_to_fit();
        lastUsed_ = 0;
    }

    std::vector<Block> blocks_;
    std::size_t lastUsed_ = 0;
    std::size_t wanted_ = 0;  // the next block's size asked for by ReserveRecords
};

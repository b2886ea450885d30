// Ordered lists of non-owning references to records, and the owning lists behind them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <deque>
#include <stdexcept>
#include <utility>
#include <vector>

// Appends at the end, walks both ways, counts, removes. A vector of pointers keeps the
// per-entry cost at eight bytes, which matters for a million draws.
template <class T>
class CRefList {
public:
    using iterator = typename std::vector<T*>::const_iterator;
    using reverse_iterator = typename std::vector<T*>::const_reverse_iterator;

    void Append(T* item) { items_.push_back(item); }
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
        items_.erase(it);
        return true;
    }
    void RemoveAll() {
        items_.clear();
        items_.shrink_to_fit();
    }
    void Reserve(std::size_t n) { items_.reserve(n); }

    iterator begin() const { return items_.begin(); }
    iterator end() const { return items_.end(); }
    reverse_iterator rbegin() const { return items_.rbegin(); }
    reverse_iterator rend() const { return items_.rend(); }

    // For orderings that rearrange the list in place.
    std::vector<T*>& Items() { return items_; }
    const std::vector<T*>& Items() const { return items_; }

private:
    std::vector<T*> items_;
};

// A reference list of bounded size kept inline: a draw always links exactly seven numbers.
template <class T, std::size_t N>
class CFixedRefList {
public:
    using iterator = T* const*;

    void Append(T* item) {
        if (size_ == N) throw std::length_error("reference list full");
        items_[size_++] = item;
    }
    std::size_t Count() const { return size_; }
    bool IsEmpty() const { return size_ == 0; }
    T* First() const { return size_ ? items_[0] : nullptr; }
    T* Last() const { return size_ ? items_[size_ - 1] : nullptr; }
    T* At(std::size_t i) const { return items_[i]; }
    bool Remove(const T* item) {
        for (std::size_t i = 0; i < size_; ++i) {
            if (items_[i] == item) {
                std::move(items_.begin() + i + 1, items_.begin() + size_, items_.begin() + i);
                --size_;
                return true;
            }
        }
        return false;
    }
    void RemoveAll() { size_ = 0; }
    iterator begin() const { return items_.data(); }
    iterator end() const { return items_.data() + size_; }

private:
    std::array<T*, N> items_{};
    unsigned char size_ = 0;
};

// Owns its records; records stay at one address for their whole life, so references
// into them (lists, dates) stay valid until DeleteAll.
template <class T>
class COwningList : public CRefList<T> {
public:
    COwningList() = default;
    COwningList(const COwningList&) = delete;
    COwningList& operator=(const COwningList&) = delete;

    template <class... Args>
    T* Create(Args&&... args) {
        T* item = &store_.emplace_back(std::forward<Args>(args)...);
        this->Append(item);
        return item;
    }
    void DeleteAll() {
        this->RemoveAll();
        store_.clear();
        store_.shrink_to_fit();
    }

private:
    std::deque<T> store_;
};

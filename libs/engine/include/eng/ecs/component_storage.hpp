#pragma once
// Per-type component storage: a sparse set whose dense arrays are kept in entity creation order,
// so every query walks entities in the order they were spawned (several game rules pick "the
// first" match or draw random numbers in query order).
//
// Removal leaves a hole (the value is destroyed at once, the slot is marked empty) and inserting
// onto an entity older than the newest one appends out of order; both only set a flag. The next
// query over the storage calls normalize(), which closes the holes and restores the order in one
// pass. Values therefore do not move while a query walks them, even if a system removes
// components directly during the walk.

#include "eng/ecs/entity.hpp"
#include "eng/ecs/tick.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <numeric>
#include <utility>
#include <vector>

namespace eng {

// The type-independent face of a storage, used by the world for despawning and bookkeeping.
class StorageBase {
public:
    virtual ~StorageBase() = default;
    virtual bool remove(Entity e) = 0;
    virtual bool contains(Entity e) const = 0;
    virtual void normalize() = 0;
    virtual std::size_t size() const = 0;
    // Dense slots left empty by removals since the last normalize().
    virtual std::size_t holes() const = 0;

    // Dense entity slots in creation order; a null entity marks a hole.
    const std::vector<Entity>& dense_entities() const { return entities_; }

protected:
    std::vector<Entity> entities_;
};

// Maps entity indices to dense slots in pages, so a storage for a rare component costs little.
class SparseIndex {
public:
    static constexpr std::uint32_t npos = UINT32_MAX;
    static constexpr std::uint32_t page_bits = 12;
    static constexpr std::uint32_t page_size = 1u << page_bits;

    std::uint32_t get(std::uint32_t index) const {
        std::uint32_t page = index >> page_bits;
        if (page >= pages_.size() || !pages_[page]) {
            return npos;
        }
        return pages_[page][index & (page_size - 1)];
    }

    void set(std::uint32_t index, std::uint32_t slot) {
        std::uint32_t page = index >> page_bits;
        if (page >= pages_.size()) {
            pages_.resize(page + 1);
        }
        if (!pages_[page]) {
            pages_[page] = std::make_unique<std::uint32_t[]>(page_size);
            std::fill_n(pages_[page].get(), page_size, npos);
        }
        pages_[page][index & (page_size - 1)] = slot;
    }

private:
    std::vector<std::unique_ptr<std::uint32_t[]>> pages_;
};

template <class T>
class ComponentStorage final : public StorageBase {
public:
    using StorageBase::entities_;
    ComponentStorage() = default;
    ComponentStorage(const ComponentStorage&) = delete;
    ComponentStorage& operator=(const ComponentStorage&) = delete;
    ~ComponentStorage() override { clear(); }

    // Dense slot of a live entity's component, or SparseIndex::npos.
    std::uint32_t slot_of(Entity e) const {
        std::uint32_t s = sparse_.get(e.index);
        if (s == SparseIndex::npos || entities_[s] != e) {
            return SparseIndex::npos;
        }
        return s;
    }

    bool contains(Entity e) const override { return slot_of(e) != SparseIndex::npos; }

    T* get(Entity e) {
        std::uint32_t s = slot_of(e);
        return s == SparseIndex::npos ? nullptr : data_ + s;
    }
    const T* get(Entity e) const {
        std::uint32_t s = slot_of(e);
        return s == SparseIndex::npos ? nullptr : data_ + s;
    }

    // Inserts or replaces. `seq` is the entity's creation sequence number. A replaced value
    // counts as changed, a new one as added and changed.
    template <class U>
    void insert(Entity e, std::uint64_t seq, U&& value, Tick tick) {
        std::uint32_t s = slot_of(e);
        if (s != SparseIndex::npos) {
            data_[s] = std::forward<U>(value);
            ticks_[s].changed = tick;
            return;
        }
        if (count_ == capacity_) {
            grow();
        }
        s = count_;
        ::new (static_cast<void*>(data_ + s)) T(std::forward<U>(value));
        if (seq < max_seq_) {
            unsorted_ = true;
        }
        max_seq_ = std::max(max_seq_, seq);
        entities_.push_back(e);
        seqs_.push_back(seq);
        ticks_.push_back(ChangeTicks{tick, tick});
        sparse_.set(e.index, s);
        ++count_;
        ++live_;
    }

    bool remove(Entity e) override {
        std::uint32_t s = slot_of(e);
        if (s == SparseIndex::npos) {
            return false;
        }
        data_[s].~T();
        entities_[s] = Entity::null();
        sparse_.set(e.index, SparseIndex::npos);
        --live_;
        holes_ = true;
        return true;
    }

    // Moves the component out and removes it.
    bool take(Entity e, T& out) {
        std::uint32_t s = slot_of(e);
        if (s == SparseIndex::npos) {
            return false;
        }
        out = std::move(data_[s]);
        return remove(e);
    }

    void normalize() override {
        if (unsorted_) {
            rebuild_sorted();
        } else if (holes_) {
            compact_in_order();
        }
        unsorted_ = holes_ = false;
    }

    std::size_t size() const override { return live_; }
    std::size_t holes() const override { return count_ - live_; }

    // Dense access for queries; valid slots are those whose entity is not null.
    std::uint32_t dense_count() const { return count_; }
    const Entity* entities() const { return entities_.data(); }
    T* data() { return data_; }
    ChangeTicks* ticks() { return ticks_.data(); }
    ChangeTicks* ticks_of(Entity e) {
        std::uint32_t s = slot_of(e);
        return s == SparseIndex::npos ? nullptr : &ticks_[s];
    }
    bool is_dirty() const { return unsorted_ || holes_; }

private:
    void clear() {
        for (std::uint32_t i = 0; i < count_; ++i) {
            if (!entities_[i].is_null()) {
                data_[i].~T();
            }
        }
        ::operator delete(static_cast<void*>(data_), std::align_val_t(alignof(T)));
        data_ = nullptr;
        count_ = capacity_ = live_ = 0;
    }

    void grow() {
        std::uint32_t cap = capacity_ == 0 ? 16 : capacity_ * 2;
        T* fresh = static_cast<T*>(::operator new(sizeof(T) * cap, std::align_val_t(alignof(T))));
        for (std::uint32_t i = 0; i < count_; ++i) {
            if (!entities_[i].is_null()) {
                ::new (static_cast<void*>(fresh + i)) T(std::move(data_[i]));
                data_[i].~T();
            }
        }
        ::operator delete(static_cast<void*>(data_), std::align_val_t(alignof(T)));
        data_ = fresh;
        capacity_ = cap;
        entities_.reserve(cap);
        seqs_.reserve(cap);
        ticks_.reserve(cap);
    }

    void compact_in_order() {
        std::uint32_t out = 0;
        for (std::uint32_t i = 0; i < count_; ++i) {
            if (entities_[i].is_null()) {
                continue;
            }
            if (out != i) {
                ::new (static_cast<void*>(data_ + out)) T(std::move(data_[i]));
                data_[i].~T();
                entities_[out] = entities_[i];
                seqs_[out] = seqs_[i];
                ticks_[out] = ticks_[i];
                sparse_.set(entities_[out].index, out);
            }
            ++out;
        }
        count_ = out;
        entities_.resize(out);
        seqs_.resize(out);
        ticks_.resize(out);
    }

    void rebuild_sorted() {
        std::vector<std::uint32_t> order;
        order.reserve(live_);
        for (std::uint32_t i = 0; i < count_; ++i) {
            if (!entities_[i].is_null()) {
                order.push_back(i);
            }
        }
        std::sort(order.begin(), order.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return seqs_[a] < seqs_[b]; });
        T* fresh = static_cast<T*>(::operator new(sizeof(T) * capacity_, std::align_val_t(alignof(T))));
        std::vector<Entity> entities(order.size());
        std::vector<std::uint64_t> seqs(order.size());
        std::vector<ChangeTicks> ticks(order.size());
        for (std::uint32_t out = 0; out < order.size(); ++out) {
            std::uint32_t i = order[out];
            ::new (static_cast<void*>(fresh + out)) T(std::move(data_[i]));
            data_[i].~T();
            entities[out] = entities_[i];
            seqs[out] = seqs_[i];
            ticks[out] = ticks_[i];
            sparse_.set(entities[out].index, out);
        }
        ::operator delete(static_cast<void*>(data_), std::align_val_t(alignof(T)));
        data_ = fresh;
        count_ = static_cast<std::uint32_t>(order.size());
        entities_ = std::move(entities);
        seqs_ = std::move(seqs);
        ticks_ = std::move(ticks);
        entities_.reserve(capacity_);
        seqs_.reserve(capacity_);
        ticks_.reserve(capacity_);
    }

    SparseIndex sparse_;
    std::vector<std::uint64_t> seqs_;
    std::vector<ChangeTicks> ticks_;
    T* data_ = nullptr;
    std::uint32_t count_ = 0;
    std::uint32_t capacity_ = 0;
    std::uint32_t live_ = 0;
    std::uint64_t max_seq_ = 0;
    bool unsorted_ = false; // an entry was appended behind a newer entity
    bool holes_ = false;    // an entry was removed
};

} // namespace eng

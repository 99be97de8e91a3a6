#pragma once
// A hash map from 64-bit keys kept in one array: each lookup reads one place in memory, where a
// node-based map reads a bucket and then a node elsewhere. The shadow caster tables look up
// every caster of every frame, after the frame's binning has pushed them out of the cache, so
// each read there is a miss.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

template <class V>
class FlatU64Map {
public:
    // The entry for `key`, made from `value` when there was none; true when it was made. The
    // pointer holds until the next insertion or erasure.
    std::pair<V*, bool> try_emplace(std::uint64_t key, const V& value) {
        if ((size_ + 1) * 2 > slots_.size())
            rehash(slots_.empty() ? kMinSlots : slots_.size() * 2);
        Slot* s = &slots_[index_of(key)];
        if (s->used)
            return {&s->value, false};
        *s = Slot{key, value, true};
        ++size_;
        return {&s->value, true};
    }

    const V* find(std::uint64_t key) const {
        if (size_ == 0)
            return nullptr;
        const Slot& s = slots_[index_of(key)];
        return s.used ? &s.value : nullptr;
    }
    bool contains(std::uint64_t key) const { return find(key) != nullptr; }

    // Drops every entry for which `drop(key, value)` holds.
    template <class Pred>
    void erase_if(Pred drop) {
        std::vector<Slot> old;
        old.swap(slots_);
        size_ = 0;
        std::size_t kept = 0;
        for (const Slot& s : old)
            kept += s.used && !drop(s.key, s.value) ? 1 : 0;
        rehash_into(old, slots_for(kept), drop);
    }

    // Empties the map, sized for `expected` entries.
    void clear(std::size_t expected = 0) {
        slots_.assign(expected == 0 ? 0 : slots_for(expected), Slot{});
        size_ = 0;
    }

    std::size_t size() const { return size_; }

private:
    static constexpr std::size_t kMinSlots = 16;
    struct Slot {
        std::uint64_t key = 0;
        V value{};
        bool used = false;
    };

    // Twice the entries, at least kMinSlots, a power of two.
    static std::size_t slots_for(std::size_t entries) {
        std::size_t n = kMinSlots;
        while (n < entries * 2)
            n *= 2;
        return n;
    }

    // The slot holding `key`, or the empty one where it would go. Keys that are hashes already
    // and keys that count up (entity ids) alike spread by the multiply.
    std::size_t index_of(std::uint64_t key) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
        while (slots_[i].used && slots_[i].key != key)
            i = (i + 1) & mask;
        return i;
    }

    void rehash(std::size_t slot_count) {
        std::vector<Slot> old;
        old.swap(slots_);
        size_ = 0;
        rehash_into(old, slot_count, [](std::uint64_t, const V&) { return false; });
    }

    template <class Pred>
    void rehash_into(const std::vector<Slot>& old, std::size_t slot_count, Pred drop) {
        slots_.assign(slot_count, Slot{});
        for (const Slot& s : old) {
            if (!s.used || drop(s.key, s.value))
                continue;
            slots_[index_of(s.key)] = s;
            ++size_;
        }
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

} // namespace eng

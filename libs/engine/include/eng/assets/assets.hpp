#pragma once
// `Assets<T>`: the store of one asset type, keyed by asset id.

#include <cstdint>
#include <map>
#include <typeindex>
#include <utility>
#include <vector>

#include "eng/assets/asset_id.hpp"

namespace eng {

enum class AssetEventKind : std::uint8_t {
    Added,
    Modified,
    Removed,
};

struct AssetEvent {
    AssetEventKind kind;
    AssetId id;
};

// What the asset server needs of a store without knowing its type.
class AssetStoreBase {
public:
    virtual ~AssetStoreBase() = default;
    virtual std::type_index type() const = 0;
    // Moves the object behind `value` (a T) into the store under `id`.
    virtual void insert_erased(AssetId id, void* value) = 0;
    virtual bool contains(AssetId id) const = 0;
};

template <typename T>
class Assets final : public AssetStoreBase {
public:
    // Adds an asset made at run time and returns its new handle.
    Handle<T> add(T value) {
        Handle<T> h{AssetId{next_local_++}};
        insert(h, std::move(value));
        return h;
    }

    // A new handle for an asset made at run time that is inserted later; until then `get`
    // finds nothing under it.
    Handle<T> reserve() { return Handle<T>{AssetId{next_local_++}}; }

    // Stores `value` under the handle, replacing what was there.
    void insert(Handle<T> h, T value) {
        auto [it, added] = items_.insert_or_assign(h.id, std::move(value));
        (void)it;
        events_.push_back({added ? AssetEventKind::Added : AssetEventKind::Modified, h.id});
    }

    const T* get(Handle<T> h) const {
        auto it = items_.find(h.id);
        return it == items_.end() ? nullptr : &it->second;
    }

    // Mutable access counts as a modification (the renderer re-uploads what changed).
    T* get_mut(Handle<T> h) {
        auto it = items_.find(h.id);
        if (it == items_.end())
            return nullptr;
        events_.push_back({AssetEventKind::Modified, h.id});
        return &it->second;
    }

    // Mutable access that announces nothing: for changes no reader needs to react to (the
    // renderer dropping pixels it has already taken).
    T* get_mut_silently(Handle<T> h) {
        auto it = items_.find(h.id);
        return it == items_.end() ? nullptr : &it->second;
    }

    bool contains(Handle<T> h) const { return items_.count(h.id) != 0; }
    bool contains(AssetId id) const override { return items_.count(id) != 0; }

    bool remove(Handle<T> h) {
        if (items_.erase(h.id) == 0)
            return false;
        events_.push_back({AssetEventKind::Removed, h.id});
        return true;
    }

    // Records a change made without `get_mut` (or one the caller wants re-announced).
    void mark_modified(Handle<T> h) {
        if (contains(h))
            events_.push_back({AssetEventKind::Modified, h.id});
    }

    std::size_t size() const { return items_.size(); }

    // Events since the last call, in the order they happened.
    std::vector<AssetEvent> take_events() { return std::exchange(events_, {}); }

    // Iteration in ascending id order.
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    std::type_index type() const override { return typeid(T); }
    void insert_erased(AssetId id, void* value) override {
        insert(Handle<T>{id}, std::move(*static_cast<T*>(value)));
    }

private:
    std::map<AssetId, T> items_;
    std::vector<AssetEvent> events_;
    std::uint64_t next_local_ = 1;
};

} // namespace eng

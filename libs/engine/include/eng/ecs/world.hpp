#pragma once
// The world: entities, their components (one storage per type) and resources (one value per
// type), with change ticks on both.
//
// Access and change marking: a non-const accessor (`resource<T>()`, `get<T>(e)`, a query item
// `T`) counts as a write and marks the value changed; the const forms (`resource<const T>()`,
// `get<const T>(e)`, a query item `const T`) never do. `Mut<T>` marks only on an actual write,
// and `Mut<T>::silent()` writes without marking.
//
// Structural changes (spawn, despawn, insert, remove) made directly are immediate. Systems that
// are walking a query make them through Commands, which the scheduler applies after the system.

#include "eng/ecs/command_queue.hpp"
#include "eng/ecs/component_storage.hpp"
#include "eng/ecs/entity.hpp"
#include "eng/ecs/mut.hpp"
#include "eng/ecs/tick.hpp"
#include "eng/ecs/type_key.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {

class Commands;
template <class... Ts>
class Query;
template <class T>
class Messages;

// Thrown when a system asks for a resource that does not exist; the scheduler catches it,
// logs the system as failed and goes on.
class MissingResource : public std::runtime_error {
public:
    explicit MissingResource(const std::string& type)
        : std::runtime_error("resource " + type + " does not exist") {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- entities ----

    // A new entity without components; its id is valid at once.
    Entity spawn_empty();
    template <class... Cs>
    Entity spawn(Cs&&... components) {
        Entity e = spawn_empty();
        insert(e, std::forward<Cs>(components)...);
        return e;
    }
    bool contains(Entity e) const;
    // Removes the entity and its components; it leaves its parent's child list and its
    // children lose their parent (see despawn_recursive in hierarchy.hpp for the whole tree).
    // Returns false when the entity was not alive.
    bool despawn(Entity e);
    std::size_t entity_count() const { return alive_count_; }
    // Creation sequence number of a live entity (queries walk entities in this order).
    std::uint64_t creation_seq(Entity e) const;

    // ---- components ----

    // Inserts or replaces components. Does nothing (and returns false) for a dead entity.
    template <class... Cs>
    bool insert(Entity e, Cs&&... components) {
        if (!contains(e)) {
            return false;
        }
        (insert_one(e, std::forward<Cs>(components)), ...);
        return true;
    }
    template <class T>
    bool remove(Entity e) {
        auto* s = find_storage<T>();
        if (!s || !s->contains(e)) {
            return false;
        }
        s->remove(e);
        std::uint32_t slot = storage_slot<T>();
        forget_storage(e, slot);
        note_holes(slot);
        return true;
    }
    template <class T>
    std::optional<T> take(Entity e) {
        auto* s = find_storage<T>();
        if (!s || !s->contains(e)) {
            return std::nullopt;
        }
        std::optional<T> out(std::move(*s->get(e)));
        remove<T>(e);
        return out;
    }
    template <class T>
    bool has(Entity e) const {
        auto* s = find_storage<std::remove_const_t<T>>();
        return s && s->contains(e);
    }
    // get<T>: T* that marks the component changed; get<const T>: const T*, no mark.
    // nullptr when the entity lacks the component.
    template <class T>
    auto get(Entity e) -> T* {
        using U = std::remove_const_t<T>;
        auto* s = find_storage<U>();
        if (!s) {
            return nullptr;
        }
        std::uint32_t slot = s->slot_of(e);
        if (slot == SparseIndex::npos) {
            return nullptr;
        }
        if constexpr (!std::is_const_v<T>) {
            s->ticks()[slot].changed = write_tick();
        }
        return s->data() + slot;
    }
    template <class T>
    const T* get(Entity e) const {
        auto* s = find_storage<std::remove_const_t<T>>();
        return s ? s->get(e) : nullptr;
    }
    template <class T>
    Mut<T> get_mut(Entity e) {
        auto* s = find_storage<T>();
        std::uint32_t slot = s ? s->slot_of(e) : SparseIndex::npos;
        if (slot == SparseIndex::npos) {
            return Mut<T>();
        }
        return Mut<T>(s->data() + slot, s->ticks() + slot, SystemTicks{ticks_.last_run, write_tick()});
    }
    template <class T>
    Ref<T> get_ref(Entity e) {
        auto* s = find_storage<T>();
        std::uint32_t slot = s ? s->slot_of(e) : SparseIndex::npos;
        if (slot == SparseIndex::npos) {
            return Ref<T>();
        }
        return Ref<T>(s->data() + slot, s->ticks() + slot, ticks_);
    }

    template <class T>
    ComponentStorage<T>& storage() {
        return *static_cast<ComponentStorage<T>*>(storages_[storage_slot<T>()].get());
    }
    template <class T>
    ComponentStorage<T>* find_storage() {
        auto it = storage_index_.find(type_key<T>());
        return it == storage_index_.end() ? nullptr
                                          : static_cast<ComponentStorage<T>*>(storages_[it->second].get());
    }
    template <class T>
    const ComponentStorage<T>* find_storage() const {
        auto it = storage_index_.find(type_key<T>());
        return it == storage_index_.end()
                   ? nullptr
                   : static_cast<const ComponentStorage<T>*>(storages_[it->second].get());
    }

    // ---- queries (query.hpp) ----

    template <class... Ts>
    Query<Ts...> query();

    // ---- resources ----

    // Inserts or replaces; a new resource counts as added and changed, a replaced one as changed.
    template <class T>
    T& insert_resource(T value) {
        auto it = resources_.find(type_key<T>());
        Tick t = write_tick();
        if (it != resources_.end()) {
            T& slot = *static_cast<T*>(it->second.value.get());
            slot = std::move(value);
            it->second.ticks.changed = t;
            return slot;
        }
        auto& entry = resources_[type_key<T>()];
        entry.value = ErasedPtr(new T(std::move(value)), [](void* p) { delete static_cast<T*>(p); });
        entry.ticks = ChangeTicks{t, t};
        entry.order = next_resource_order_++;
        return *static_cast<T*>(entry.value.get());
    }
    // Inserts T built from `args` only when absent; returns the resource either way.
    template <class T, class... Args>
    T& init_resource(Args&&... args) {
        if (T* existing = find_resource<T>()) {
            return *existing;
        }
        return insert_resource<T>(T(std::forward<Args>(args)...));
    }
    // resource<T>(): T& and marks changed; resource<const T>(): const T&, no mark.
    // Throws MissingResource when absent.
    template <class T>
    T& resource() {
        T* p = get_resource<T>();
        if (!p) {
            throw MissingResource(type_name<std::remove_const_t<T>>());
        }
        return *p;
    }
    template <class T>
    const T& resource() const {
        const T* p = get_resource<const T>();
        if (!p) {
            throw MissingResource(type_name<std::remove_const_t<T>>());
        }
        return *p;
    }
    // Optional resource: nullptr when absent. The non-const form marks changed.
    template <class T>
    T* get_resource() {
        using U = std::remove_const_t<T>;
        auto it = resources_.find(type_key<U>());
        if (it == resources_.end()) {
            return nullptr;
        }
        if constexpr (!std::is_const_v<T>) {
            it->second.ticks.changed = write_tick();
        }
        return static_cast<U*>(it->second.value.get());
    }
    template <class T>
    const T* get_resource() const {
        using U = std::remove_const_t<T>;
        auto it = resources_.find(type_key<U>());
        return it == resources_.end() ? nullptr : static_cast<const U*>(it->second.value.get());
    }
    // Write access that marks only on an actual write; empty when absent.
    template <class T>
    Mut<T> resource_mut() {
        auto it = resources_.find(type_key<T>());
        if (it == resources_.end()) {
            return Mut<T>();
        }
        return Mut<T>(static_cast<T*>(it->second.value.get()), &it->second.ticks,
                      SystemTicks{ticks_.last_run, write_tick()});
    }
    template <class T>
    Ref<T> resource_ref() {
        auto it = resources_.find(type_key<T>());
        if (it == resources_.end()) {
            return Ref<T>();
        }
        return Ref<T>(static_cast<const T*>(it->second.value.get()), &it->second.ticks, ticks_);
    }
    template <class T>
    bool has_resource() const {
        return resources_.count(type_key<std::remove_const_t<T>>()) != 0;
    }
    template <class T>
    bool remove_resource() {
        return resources_.erase(type_key<T>()) != 0;
    }
    // Added / changed since the running system last ran; false when absent.
    template <class T>
    bool resource_added() const {
        auto it = resources_.find(type_key<T>());
        return it != resources_.end() && tick_is_newer(it->second.ticks.added, ticks_.last_run);
    }
    template <class T>
    bool resource_changed() const {
        auto it = resources_.find(type_key<T>());
        return it != resources_.end() && tick_is_newer(it->second.ticks.changed, ticks_.last_run);
    }

    // ---- messages (messages.hpp) ----

    template <class T>
    void send(T message);

    // ---- commands (commands.hpp) ----

    // Commands that go to the running system's queue (applied right after it), or outside a
    // system to the world's own queue, applied by flush().
    Commands commands();
    void flush();
    CommandQueue& command_queue() { return *queue_; }

    // Compacts storages that removals have left mostly empty, so a storage nobody queries does
    // not grow without bound under churn. Called between systems (never during a walk).
    void maintain();

    // ---- change ticks ----

    Tick change_tick() const { return change_tick_; }
    // The running system's ticks; outside a system last_run is 0, so everything reads as new.
    SystemTicks system_ticks() const {
        return SystemTicks{ticks_.last_run, in_system_ ? ticks_.this_run : change_tick_};
    }
    // The tick a write made now is marked with. Outside systems every call moves the counter on,
    // so a write between frames is newer than every system's last run.
    Tick write_tick() { return in_system_ ? ticks_.this_run : ++change_tick_; }

    // Scheduler interface: run code as a system with its own last-run tick and command queue.
    struct SystemScope {
        SystemTicks ticks;
        CommandQueue* queue;
        bool in_system;
    };
    SystemScope enter_system(Tick last_run, CommandQueue* queue);
    void leave_system(const SystemScope& previous);

private:
    using ErasedPtr = std::unique_ptr<void, void (*)(void*)>;
    struct ResourceEntry {
        ErasedPtr value{nullptr, [](void*) {}};
        ChangeTicks ticks;
        std::uint64_t order = 0; // of insertion: the world drops its resources newest first
    };
    struct EntitySlot {
        std::uint32_t generation = 0;
        bool alive = false;
        std::uint64_t seq = 0;
        std::vector<std::uint32_t> storages; // storage slots holding a component of this entity
    };

    template <class T>
    T* find_resource() {
        auto it = resources_.find(type_key<T>());
        return it == resources_.end() ? nullptr : static_cast<T*>(it->second.value.get());
    }

    template <class T>
    std::uint32_t storage_slot() {
        auto [it, fresh] = storage_index_.try_emplace(type_key<T>(), std::uint32_t(storages_.size()));
        if (fresh) {
            storages_.push_back(std::make_unique<ComponentStorage<T>>());
        }
        return it->second;
    }

    template <class C>
    void insert_one(Entity e, C&& component) {
        using T = std::decay_t<C>;
        std::uint32_t slot = storage_slot<T>();
        auto& s = *static_cast<ComponentStorage<T>*>(storages_[slot].get());
        EntitySlot& meta = entities_[e.index];
        if (!s.contains(e)) {
            meta.storages.push_back(slot);
        }
        s.insert(e, meta.seq, std::forward<C>(component), write_tick());
    }

    void forget_storage(Entity e, std::uint32_t slot);
    void note_holes(std::uint32_t slot);
    void detach_from_hierarchy(Entity e);

    std::vector<EntitySlot> entities_;
    std::vector<std::uint32_t> free_;
    std::size_t alive_count_ = 0;
    std::uint64_t next_seq_ = 1;

    std::unordered_map<TypeKey, std::uint32_t> storage_index_;
    std::vector<std::unique_ptr<StorageBase>> storages_;
    std::vector<std::uint32_t> holey_; // storages with removals since the last maintain()
    std::vector<bool> holey_listed_;
    std::unordered_map<TypeKey, ResourceEntry> resources_;
    std::uint64_t next_resource_order_ = 0;

    Tick change_tick_ = 1;
    SystemTicks ticks_{0, 1};
    bool in_system_ = false;
    CommandQueue own_queue_;
    CommandQueue* queue_ = &own_queue_;
};

} // namespace eng

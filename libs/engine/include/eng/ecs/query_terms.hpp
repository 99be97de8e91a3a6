#pragma once
// The terms a query is written with. Data terms give the callback (or the range's row) one
// value each, in order; filter terms only decide which entities match.
//
//   T          T&, counts as a write: marks the component changed for every entity visited
//   const T    const T&
//   Mut<T>     Mut<T>, marks changed only when written through
//   Ref<T>     Ref<T>, read access that can tell added / changed
//   Entity     the entity id
//   Opt<T>     T* (nullptr when absent; marks when present), Opt<const T> gives const T*
//   With<T>, Without<T>   presence filters
//   Added<T>, Changed<T>  added / changed since the running system last ran (added implies
//                         changed); both imply With<T>
//   Or<F...>   matches when any of the filters F matches

#include "eng/ecs/component_storage.hpp"
#include "eng/ecs/entity.hpp"
#include "eng/ecs/mut.hpp"
#include "eng/ecs/tick.hpp"

#include <tuple>
#include <type_traits>

namespace eng {

template <class T>
struct With {};
template <class T>
struct Without {};
template <class T>
struct Added {};
template <class T>
struct Changed {};
template <class... Fs>
struct Or {};
template <class T>
struct Opt {};

class World;

namespace detail {

// A term over a component type: holds its storage (nullptr when the world never saw the type).
template <class U>
struct StorageTerm {
    using Component = U;
    ComponentStorage<U>* storage = nullptr;
    void bind(World& w);
};

// Default: a non-const component, fetched as T& and marked.
template <class X>
struct Term : StorageTerm<std::remove_const_t<X>> {
    static constexpr bool is_data = true;
    static constexpr bool required = true;
    using Item = X&;
    Item fetch(Entity, std::uint32_t slot, const SystemTicks& t) {
        if constexpr (!std::is_const_v<X>) {
            this->storage->ticks()[slot].changed = t.this_run;
        }
        return this->storage->data()[slot];
    }
    bool accept(std::uint32_t, const SystemTicks&) const { return true; }
};

template <>
struct Term<Entity> {
    static constexpr bool is_data = true;
    static constexpr bool required = false;
    static constexpr bool excluded = false;
    static constexpr bool optional = false;
    using Component = void;
    using Item = Entity;
    void bind(World&) {}
    Item fetch(Entity e, std::uint32_t, const SystemTicks&) { return e; }
};

template <class T>
struct Term<Mut<T>> : StorageTerm<T> {
    static constexpr bool is_data = true;
    static constexpr bool required = true;
    using Item = Mut<T>;
    Item fetch(Entity, std::uint32_t slot, const SystemTicks& t) {
        return Mut<T>(this->storage->data() + slot, this->storage->ticks() + slot, t);
    }
    bool accept(std::uint32_t, const SystemTicks&) const { return true; }
};

template <class T>
struct Term<Ref<T>> : StorageTerm<T> {
    static constexpr bool is_data = true;
    static constexpr bool required = true;
    using Item = Ref<T>;
    Item fetch(Entity, std::uint32_t slot, const SystemTicks& t) {
        return Ref<T>(this->storage->data() + slot, this->storage->ticks() + slot, t);
    }
    bool accept(std::uint32_t, const SystemTicks&) const { return true; }
};

template <class X>
struct Term<Opt<X>> : StorageTerm<std::remove_const_t<X>> {
    static constexpr bool is_data = true;
    static constexpr bool required = false;
    using Item = X*;
    Item fetch(Entity e, std::uint32_t, const SystemTicks& t) {
        if (!this->storage) {
            return nullptr;
        }
        std::uint32_t slot = this->storage->slot_of(e);
        if (slot == SparseIndex::npos) {
            return nullptr;
        }
        if constexpr (!std::is_const_v<X>) {
            this->storage->ticks()[slot].changed = t.this_run;
        }
        return this->storage->data() + slot;
    }
};

template <class T>
struct Term<With<T>> : StorageTerm<T> {
    static constexpr bool is_data = false;
    static constexpr bool required = true;
    bool accept(std::uint32_t, const SystemTicks&) const { return true; }
};

template <class T>
struct Term<Added<T>> : StorageTerm<T> {
    static constexpr bool is_data = false;
    static constexpr bool required = true;
    bool accept(std::uint32_t slot, const SystemTicks& t) const {
        return tick_is_newer(this->storage->ticks()[slot].added, t.last_run);
    }
};

template <class T>
struct Term<Changed<T>> : StorageTerm<T> {
    static constexpr bool is_data = false;
    static constexpr bool required = true;
    bool accept(std::uint32_t slot, const SystemTicks& t) const {
        return tick_is_newer(this->storage->ticks()[slot].changed, t.last_run);
    }
};

template <class T>
struct Term<Without<T>> : StorageTerm<T> {
    static constexpr bool is_data = false;
    static constexpr bool required = false;
    bool reject(Entity e) const { return this->storage && this->storage->contains(e); }
};

// One filter inside Or<...>: tested by entity, since its storage is not the driver.
template <class F>
struct OrPart;
template <class T>
struct OrPart<With<T>> : StorageTerm<T> {
    bool test(Entity e, const SystemTicks&) const { return this->storage && this->storage->contains(e); }
};
template <class T>
struct OrPart<Without<T>> : StorageTerm<T> {
    bool test(Entity e, const SystemTicks&) const { return !this->storage || !this->storage->contains(e); }
};
template <class T>
struct OrPart<Added<T>> : StorageTerm<T> {
    bool test(Entity e, const SystemTicks& t) const {
        const ChangeTicks* ticks = this->storage ? this->storage->ticks_of(e) : nullptr;
        return ticks && tick_is_newer(ticks->added, t.last_run);
    }
};
template <class T>
struct OrPart<Changed<T>> : StorageTerm<T> {
    bool test(Entity e, const SystemTicks& t) const {
        const ChangeTicks* ticks = this->storage ? this->storage->ticks_of(e) : nullptr;
        return ticks && tick_is_newer(ticks->changed, t.last_run);
    }
};

template <class... Fs>
struct Term<Or<Fs...>> {
    static constexpr bool is_data = false;
    static constexpr bool required = false;
    using Component = void;
    std::tuple<OrPart<Fs>...> parts;
    void bind(World& w) {
        std::apply([&](auto&... p) { (p.bind(w), ...); }, parts);
    }
    bool reject(Entity e, const SystemTicks& t) const {
        return !std::apply([&](const auto&... p) { return (p.test(e, t) || ...); }, parts);
    }
};

template <class X>
constexpr bool term_is_storage_required() {
    return Term<X>::required;
}

} // namespace detail
} // namespace eng

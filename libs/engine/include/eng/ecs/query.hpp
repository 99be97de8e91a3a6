#pragma once
// Queries: `world.query<Transform, const Velocity, With<Enemy>>()`.
//
//   q.each([](Transform& t, const Velocity& v) { ... });
//   for (auto [e, t] : world.query<Entity, Transform>()) { ... }
//   for (Transform& t : world.query<Transform>()) { ... }
//
// Entities are visited in creation order. Change filters compare against the running system's
// previous run (see world.hpp). Structural changes during a walk belong in Commands; a direct
// removal during a walk is safe (the slot is skipped), a direct insert may not be seen.
// A query is a short-lived view: make it where it is used, do not keep it across frames.

#include "eng/ecs/query_terms.hpp"
#include "eng/ecs/world.hpp"

#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <tuple>
#include <utility>

namespace eng {

namespace detail {

template <class U>
void StorageTerm<U>::bind(World& w) {
    storage = w.find_storage<U>();
}

template <class... Ts>
struct DataIndices {
    static constexpr std::array<bool, sizeof...(Ts)> flags{Term<Ts>::is_data...};
    static constexpr std::size_t count = (std::size_t(Term<Ts>::is_data) + ... + 0);
    static constexpr std::array<std::size_t, count> make() {
        std::array<std::size_t, count> out{};
        std::size_t k = 0;
        for (std::size_t i = 0; i < flags.size(); ++i) {
            if (flags[i]) {
                out[k++] = i;
            }
        }
        return out;
    }
    static constexpr std::array<std::size_t, count> indices = make();
};

template <class Tuple, class Seq>
struct RowOf;
template <class Tuple, std::size_t... K>
struct RowOf<Tuple, std::index_sequence<K...>> {
    using type = std::tuple<typename std::tuple_element_t<K, Tuple>::Item...>;
};

} // namespace detail

template <class... Ts>
class Query {
    static constexpr std::size_t N = sizeof...(Ts);
    using Terms = std::tuple<detail::Term<Ts>...>;
    using Data = detail::DataIndices<Ts...>;
    static_assert((detail::Term<Ts>::required || ...),
                  "a query needs at least one component term that every match must have");

    template <std::size_t... K>
    static auto data_seq(std::index_sequence<K...>) -> std::index_sequence<Data::indices[K]...>;
    using DataSeq = decltype(data_seq(std::make_index_sequence<Data::count>{}));

public:
    // The tuple of data items for one entity.
    using Row = typename detail::RowOf<Terms, DataSeq>::type;
    // What the range yields: the single item itself when there is one data term, else the row.
    using Item = std::conditional_t<Data::count == 1, std::tuple_element_t<0, Row>, Row>;

    Query(World& world) : ticks_{world.system_ticks().last_run, world.write_tick()} {
        std::apply([&](auto&... t) { (t.bind(world), ...); }, terms_);
        choose_driver(std::make_index_sequence<N>{});
    }

    // Calls fn(items...) for every match, in creation order.
    template <class F>
    void each(F&& fn) {
        if (!driver_) {
            return;
        }
        const std::uint32_t n = std::uint32_t(driver_->size());
        std::array<std::uint32_t, N> slots{};
        for (std::uint32_t i = 0; i < n; ++i) {
            Entity e = (*driver_)[i];
            if (e.is_null() || !match(e, i, slots, std::make_index_sequence<N>{})) {
                continue;
            }
            invoke(fn, e, slots, DataSeq{});
        }
    }

    std::size_t count() {
        std::size_t c = 0;
        each_entity([&](Entity) { ++c; });
        return c;
    }
    bool is_empty() {
        bool any = false;
        for_first([&](Entity) { any = true; });
        return !any;
    }
    bool contains(Entity e) {
        std::array<std::uint32_t, N> slots{};
        return driver_ && match(e, SparseIndex::npos, slots, std::make_index_sequence<N>{});
    }

    // The row of one entity, when it matches.
    std::optional<Row> get(Entity e) {
        std::array<std::uint32_t, N> slots{};
        if (!driver_ || !match(e, SparseIndex::npos, slots, std::make_index_sequence<N>{})) {
            return std::nullopt;
        }
        return row(e, slots, DataSeq{});
    }
    // Calls fn(items...) for the entity when it matches; returns whether it did.
    template <class F>
    bool get(Entity e, F&& fn) {
        std::array<std::uint32_t, N> slots{};
        if (!driver_ || !match(e, SparseIndex::npos, slots, std::make_index_sequence<N>{})) {
            return false;
        }
        invoke(fn, e, slots, DataSeq{});
        return true;
    }

    // "Exactly one": the row when exactly one entity matches, else nothing.
    std::optional<Row> single() {
        Entity only = single_entity();
        return only.is_null() ? std::nullopt : get(only);
    }
    template <class F>
    bool single(F&& fn) {
        Entity only = single_entity();
        return !only.is_null() && get(only, std::forward<F>(fn));
    }
    // The one matching entity, or null when none or several match.
    Entity single_entity() {
        Entity found = Entity::null();
        std::size_t n = 0;
        each_entity([&](Entity e) {
            if (n++ == 0) {
                found = e;
            }
        });
        return n == 1 ? found : Entity::null();
    }
    // The first match in creation order, or null.
    Entity first_entity() {
        Entity found = Entity::null();
        for_first([&](Entity e) { found = e; });
        return found;
    }

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Item;
        using difference_type = std::ptrdiff_t;
        using reference = Item;
        using pointer = void;

        iterator() = default;
        iterator(Query* q, std::uint32_t at) : q_(q), at_(at) { settle(); }
        Item operator*() const {
            if constexpr (Data::count == 1) {
                return std::get<0>(q_->row(entity_, slots_, DataSeq{}));
            } else {
                return q_->row(entity_, slots_, DataSeq{});
            }
        }
        iterator& operator++() {
            ++at_;
            settle();
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const iterator& a, const iterator& b) { return a.at_ == b.at_; }

    private:
        void settle() {
            if (!q_ || !q_->driver_) {
                at_ = end_mark();
                return;
            }
            const std::uint32_t n = std::uint32_t(q_->driver_->size());
            for (; at_ < n; ++at_) {
                entity_ = (*q_->driver_)[at_];
                if (!entity_.is_null() && q_->match(entity_, at_, slots_, std::make_index_sequence<N>{})) {
                    return;
                }
            }
            at_ = end_mark();
        }
        static constexpr std::uint32_t end_mark() { return UINT32_MAX; }

        Query* q_ = nullptr;
        std::uint32_t at_ = UINT32_MAX;
        Entity entity_;
        std::array<std::uint32_t, N> slots_{};
    };

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(); }

    // Every matching entity id, in creation order.
    std::vector<Entity> entities() {
        std::vector<Entity> out;
        each_entity([&](Entity e) { out.push_back(e); });
        return out;
    }

private:
    template <std::size_t... I>
    void choose_driver(std::index_sequence<I...>) {
        bool missing = false;
        std::size_t best = SIZE_MAX;
        auto consider = [&](auto& term, auto required) {
            if constexpr (decltype(required)::value) {
                if (!term.storage) {
                    missing = true;
                    return;
                }
                term.storage->normalize();
                if (term.storage->dense_count() < best) {
                    best = term.storage->dense_count();
                    driver_ = &term.storage->dense_entities();
                    driver_storage_ = term.storage;
                }
            }
        };
        (consider(std::get<I>(terms_), std::bool_constant<detail::Term<Ts>::required>{}), ...);
        if (missing) {
            driver_ = nullptr;
        }
    }

    // `at` is the driver's dense slot for e, or npos when matching an entity by id.
    template <std::size_t... I>
    bool match(Entity e, std::uint32_t at, std::array<std::uint32_t, N>& slots, std::index_sequence<I...>) {
        return (match_term<I>(e, at, slots) && ...);
    }

    template <std::size_t I>
    bool match_term(Entity e, std::uint32_t at, std::array<std::uint32_t, N>& slots) {
        using X = std::tuple_element_t<I, std::tuple<Ts...>>;
        using T = detail::Term<X>;
        auto& term = std::get<I>(terms_);
        if constexpr (T::required) {
            std::uint32_t s;
            if (at != SparseIndex::npos && static_cast<const void*>(term.storage) == driver_storage_) {
                s = at;
            } else {
                s = term.storage->slot_of(e);
                if (s == SparseIndex::npos) {
                    return false;
                }
            }
            slots[I] = s;
            return term.accept(s, ticks_);
        } else if constexpr (requires { term.reject(e, ticks_); }) {
            return !term.reject(e, ticks_);
        } else if constexpr (requires { term.reject(e); }) {
            return !term.reject(e);
        } else {
            return true;
        }
    }

    template <class F, std::size_t... K>
    void invoke(F& fn, Entity e, const std::array<std::uint32_t, N>& slots, std::index_sequence<K...>) {
        fn(std::get<K>(terms_).fetch(e, slots[K], ticks_)...);
    }

    template <std::size_t... K>
    Row row(Entity e, const std::array<std::uint32_t, N>& slots, std::index_sequence<K...>) {
        return Row(std::get<K>(terms_).fetch(e, slots[K], ticks_)...);
    }

    // Walks matches without fetching (no write marks) while `fn` returns true.
    template <class F>
    void walk_entities(F&& fn) {
        if (!driver_) {
            return;
        }
        const std::uint32_t n = std::uint32_t(driver_->size());
        std::array<std::uint32_t, N> slots{};
        for (std::uint32_t i = 0; i < n; ++i) {
            Entity e = (*driver_)[i];
            if (!e.is_null() && match(e, i, slots, std::make_index_sequence<N>{}) && !fn(e)) {
                return;
            }
        }
    }
    template <class F>
    void each_entity(F&& fn) {
        walk_entities([&](Entity e) {
            fn(e);
            return true;
        });
    }
    template <class F>
    void for_first(F&& fn) {
        walk_entities([&](Entity e) {
            fn(e);
            return false;
        });
    }

    Terms terms_;
    SystemTicks ticks_;
    // The smallest required storage drives the walk; the others are looked up per entity.
    const std::vector<Entity>* driver_ = nullptr;
    const void* driver_storage_ = nullptr;
};

template <class... Ts>
Query<Ts...> World::query() {
    return Query<Ts...>(*this);
}

} // namespace eng

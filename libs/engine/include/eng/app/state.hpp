#pragma once
// Finite states (an enumeration): `State<S>` holds the current value, `NextState<S>` a request.
// Requests are applied once per frame at the start of StateTransition: OnExit(old) runs, then
// entities marked DespawnOnExit<S>{old} are despawned with their descendants, the state
// changes, entities marked DespawnOnEnter<S>{new} are despawned, and OnEnter(new) runs. The
// initial state is entered in the first frame's StateTransition. Requesting the current value
// changes nothing. Every transition sends a StateTransitionEvent<S>.

#include "eng/app/app.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"

#include <optional>
#include <vector>

namespace eng {

template <class S>
struct State {
    S current;
    const S& get() const { return current; }
    friend bool operator==(const State& a, const S& b) { return a.current == b; }
};

template <class S>
struct NextState {
    std::optional<S> pending;
    void set(S value) { pending = value; }
    void reset() { pending.reset(); }
};

template <class S>
struct StateTransitionEvent {
    std::optional<S> exited;
    std::optional<S> entered;
};

template <class S>
struct DespawnOnExit {
    S state;
};
template <class S>
struct DespawnOnEnter {
    S state;
};

namespace detail {
template <class S, class Marker>
void despawn_marked(World& world, S value) {
    std::vector<Entity> doomed;
    world.query<Entity, const Marker>().each([&](Entity e, const Marker& m) {
        if (m.state == value) {
            doomed.push_back(e);
        }
    });
    for (Entity e : doomed) {
        despawn_recursive(world, e);
    }
}

template <class S>
void apply_state_transition(App& app, bool& entered_initial) {
    World& w = app.world();
    if (!entered_initial) {
        entered_initial = true;
        S initial = w.resource<const State<S>>().current;
        w.resource_mut<Messages<StateTransitionEvent<S>>>().silent().send({std::nullopt, initial});
        despawn_marked<S, DespawnOnEnter<S>>(w, initial);
        app.run_schedule(OnEnter(initial));
        return;
    }
    Mut<NextState<S>> next = w.resource_mut<NextState<S>>();
    if (!next || !next.get().pending) {
        return;
    }
    S target = *next.get().pending;
    next.silent().pending.reset();
    S old = w.resource<const State<S>>().current;
    if (target == old) {
        return;
    }
    w.resource_mut<Messages<StateTransitionEvent<S>>>().silent().send({old, target});
    app.run_schedule(OnExit(old));
    despawn_marked<S, DespawnOnExit<S>>(w, old);
    w.resource<State<S>>().current = target;
    despawn_marked<S, DespawnOnEnter<S>>(w, target);
    app.run_schedule(OnEnter(target));
}
} // namespace detail

template <class S>
App& App::init_state(S initial) {
    if (world_.has_resource<State<S>>()) {
        return *this;
    }
    world_.insert_resource(State<S>{initial});
    world_.insert_resource(NextState<S>{});
    add_message<StateTransitionEvent<S>>();
    add_state_transition(
        [entered = false](App& app) mutable { detail::apply_state_transition<S>(app, entered); });
    return *this;
}

} // namespace eng

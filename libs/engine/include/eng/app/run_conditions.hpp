#pragma once
// Ready-made run conditions for `.run_if(...)`. Each is a callable taking World& and returning
// bool; change-based ones compare against the condition's own previous evaluation.

#include "eng/app/state.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"

namespace eng {

// True while State<S> holds `value`.
template <class S>
auto in_state(S value) {
    return [value](World& w) {
        const State<S>* s = w.get_resource<const State<S>>();
        return s && s->current == value;
    };
}

// True when State<S> changed since the condition last ran.
template <class S>
auto state_changed() {
    return [](World& w) { return w.resource_changed<State<S>>(); };
}

template <class T>
auto resource_exists() {
    return [](World& w) { return w.has_resource<T>(); };
}
template <class T>
auto resource_added() {
    return [](World& w) { return w.resource_added<T>(); };
}
// Also true on the condition's first evaluation after the resource was inserted.
template <class T>
auto resource_changed() {
    return [](World& w) { return w.resource_changed<T>(); };
}
template <class T>
auto any_with_component() {
    return [](World& w) { return !w.query<Entity, With<T>>().is_empty(); };
}

template <class C>
auto not_(C condition) {
    return [c = std::move(condition)](World& w) mutable { return !c(w); };
}
template <class A, class B>
auto and_(A a, B b) {
    return [a = std::move(a), b = std::move(b)](World& w) mutable { return a(w) && b(w); };
}
template <class A, class B>
auto or_(A a, B b) {
    return [a = std::move(a), b = std::move(b)](World& w) mutable { return a(w) || b(w); };
}

} // namespace eng

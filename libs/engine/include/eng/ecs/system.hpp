#pragma once
// Systems: ordinary functions or lambdas whose parameters are system params (system_param.hpp).
// A system returning bool can serve as a run condition. Each system owns its parameter state,
// its command queue and the tick of its previous run.

#include "eng/ecs/command_queue.hpp"
#include "eng/ecs/system_param.hpp"
#include "eng/ecs/tick.hpp"
#include "eng/ecs/type_key.hpp"
#include "eng/ecs/world.hpp"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace eng {

class SystemBase {
public:
    virtual ~SystemBase() = default;
    // Runs the function once; returns its bool result (true for a void system).
    virtual bool call(World& world) = 0;

    std::string name;
    Tick last_run = 0;
    CommandQueue commands;
    // Failures so far; the scheduler logs the first and then every report_interval-th.
    std::uint64_t failures = 0;
};

namespace detail {

template <class F>
struct FnTraits : FnTraits<decltype(&F::operator())> {};
template <class R, class... A>
struct FnTraits<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class R, class... A>
struct FnTraits<R(A...)> : FnTraits<R (*)(A...)> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...)> : FnTraits<R (*)(A...)> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const> : FnTraits<R (*)(A...)> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) noexcept> : FnTraits<R (*)(A...)> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const noexcept> : FnTraits<R (*)(A...)> {};
template <class R, class... A>
struct FnTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};

template <class F, class Args>
class FunctionSystem;

template <class F, class... A>
class FunctionSystem<F, std::tuple<A...>> final : public SystemBase {
public:
    explicit FunctionSystem(F fn) : fn_(std::move(fn)) {}

    bool call(World& world) override { return invoke(world, std::index_sequence_for<A...>{}); }

private:
    template <std::size_t... I>
    bool invoke(World& world, std::index_sequence<I...>) {
        using R = typename FnTraits<F>::Result;
        if constexpr (std::is_same_v<R, void>) {
            fn_(ParamOf<A>::fetch(world, std::get<I>(state_))...);
            return true;
        } else {
            return static_cast<bool>(fn_(ParamOf<A>::fetch(world, std::get<I>(state_))...));
        }
    }

    F fn_;
    std::tuple<typename ParamOf<A>::State...> state_;
};

// Identity of a system for before/after: a function's address, or a callable's type.
template <class F>
std::uintptr_t system_key(const F& fn) {
    if constexpr (std::is_pointer_v<F> && std::is_function_v<std::remove_pointer_t<F>>) {
        return reinterpret_cast<std::uintptr_t>(fn);
    } else if constexpr (std::is_function_v<F>) {
        return reinterpret_cast<std::uintptr_t>(&fn);
    } else {
        return reinterpret_cast<std::uintptr_t>(type_key<F>());
    }
}

template <class F>
std::string default_system_name(const F& fn) {
    if constexpr (std::is_class_v<F>) {
        (void)fn;
        return type_name<F>();
    } else {
        char buf[32];
        std::snprintf(buf, sizeof buf, "system@%#llx", static_cast<unsigned long long>(system_key(fn)));
        return buf;
    }
}

} // namespace detail

// A system function with a name for log messages: `named(move_units, "move_units")`, or the
// ENG_SYSTEM(move_units) shorthand.
template <class F>
struct NamedSystem {
    F fn;
    std::string_view name;
};
template <class F>
NamedSystem<std::decay_t<F>> named(F&& fn, std::string_view name) {
    return NamedSystem<std::decay_t<F>>{std::forward<F>(fn), name};
}
#define ENG_SYSTEM(fn) ::eng::named(fn, #fn)

template <class F>
struct IsNamedSystem : std::false_type {};
template <class F>
struct IsNamedSystem<NamedSystem<F>> : std::true_type {};

// Builds a system object from a function, lambda or NamedSystem.
template <class F>
std::unique_ptr<SystemBase> make_system(F&& fn) {
    using D = std::decay_t<F>;
    if constexpr (IsNamedSystem<D>::value) {
        auto sys = make_system(fn.fn);
        sys->name = std::string(fn.name);
        return sys;
    } else {
        auto sys = std::make_unique<detail::FunctionSystem<D, typename detail::FnTraits<D>::Args>>(
            D(std::forward<F>(fn)));
        sys->name = detail::default_system_name(fn);
        return sys;
    }
}

template <class F>
std::uintptr_t system_key_of(const F& fn) {
    if constexpr (IsNamedSystem<F>::value) {
        return detail::system_key(fn.fn);
    } else {
        return detail::system_key(fn);
    }
}

// Runs a system now, with its own ticks, then applies its commands. A throw is caught and
// logged (rate-limited per system); the result is then false.
bool run_system(World& world, SystemBase& system);

// Runs a function once as a fresh system (handy in tests and one-off set-up).
template <class F>
bool run_system_once(World& world, F&& fn) {
    auto sys = make_system(std::forward<F>(fn));
    return run_system(world, *sys);
}

} // namespace eng

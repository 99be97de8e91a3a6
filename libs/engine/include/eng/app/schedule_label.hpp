#pragma once
// Schedule and system-set labels.
//
// Frame order: Startup (once, before the first frame), then every frame First, PreUpdate,
// StateTransition (state changes: OnExit, then OnEnter), FixedUpdate (0..n times, see
// time/time_plugin.hpp), Update, PostUpdate (transform propagation), Last.

#include "eng/ecs/type_key.hpp"

#include <cstdint>
#include <functional>
#include <type_traits>

namespace eng {

enum class ScheduleKind : std::uint8_t {
    Startup,
    First,
    PreUpdate,
    StateTransition,
    FixedUpdate,
    Update,
    PostUpdate,
    Last,
    OnEnter,
    OnExit,
};

struct ScheduleLabel {
    ScheduleKind kind = ScheduleKind::Update;
    TypeKey state = nullptr; // OnEnter / OnExit: the state type
    std::int64_t value = 0;  // OnEnter / OnExit: the state value
    friend bool operator==(const ScheduleLabel&, const ScheduleLabel&) = default;
};

inline constexpr ScheduleLabel Startup{ScheduleKind::Startup};
inline constexpr ScheduleLabel First{ScheduleKind::First};
inline constexpr ScheduleLabel PreUpdate{ScheduleKind::PreUpdate};
inline constexpr ScheduleLabel StateTransition{ScheduleKind::StateTransition};
inline constexpr ScheduleLabel FixedUpdate{ScheduleKind::FixedUpdate};
inline constexpr ScheduleLabel Update{ScheduleKind::Update};
inline constexpr ScheduleLabel PostUpdate{ScheduleKind::PostUpdate};
inline constexpr ScheduleLabel Last{ScheduleKind::Last};

template <class S>
constexpr ScheduleLabel OnEnter(S value) {
    static_assert(std::is_enum_v<S>, "states are enumerations");
    return ScheduleLabel{ScheduleKind::OnEnter, type_key<S>(), static_cast<std::int64_t>(value)};
}
template <class S>
constexpr ScheduleLabel OnExit(S value) {
    static_assert(std::is_enum_v<S>, "states are enumerations");
    return ScheduleLabel{ScheduleKind::OnExit, type_key<S>(), static_cast<std::int64_t>(value)};
}

// A system set: any empty struct (`struct SimVisualsSet {};`, used as `SimVisualsSet{}`) or a
// value of an enumeration (each value its own set).
struct SetId {
    TypeKey type = nullptr;
    std::int64_t value = 0;
    friend bool operator==(const SetId&, const SetId&) = default;
};

template <class S>
constexpr SetId set_id(const S& s) {
    if constexpr (std::is_enum_v<S>) {
        return SetId{type_key<S>(), static_cast<std::int64_t>(s)};
    } else {
        (void)s;
        return SetId{type_key<S>(), 0};
    }
}

} // namespace eng

template <>
struct std::hash<eng::ScheduleLabel> {
    std::size_t operator()(const eng::ScheduleLabel& l) const noexcept {
        std::size_t h = std::hash<const void*>{}(l.state);
        h ^= std::hash<std::int64_t>{}(l.value) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        return h ^ (std::size_t(l.kind) << 1);
    }
};

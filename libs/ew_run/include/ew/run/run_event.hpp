#pragma once
// The events met on Event nodes: a title, a text and the choices with what each does.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace ew::run {

// The alternatives of EventEffect, defined apart so that each is complete before the variant.
namespace event_effect {

struct RelicForLives {
    std::int32_t lives = 0;
    friend bool operator==(const RelicForLives&, const RelicForLives&) = default;
};
struct Renown {
    std::uint32_t renown = 0;
    friend bool operator==(const Renown&, const Renown&) = default;
};
struct RandomBoon {
    friend bool operator==(const RandomBoon&, const RandomBoon&) = default;
};
struct RandomTower {
    friend bool operator==(const RandomTower&, const RandomTower&) = default;
};
struct RenownWithCurse {
    std::uint32_t renown = 0;
    float factor = 1.0f; // on the next battle's enemy health
    friend bool operator==(const RenownWithCurse&, const RenownWithCurse&) = default;
};
struct Heal {
    std::int32_t lives = 0;
    friend bool operator==(const Heal&, const Heal&) = default;
};
struct Gamble {
    std::uint32_t stake = 0;
    friend bool operator==(const Gamble&, const Gamble&) = default;
};
struct Nothing {
    friend bool operator==(const Nothing&, const Nothing&) = default;
};

} // namespace event_effect

struct EventEffect {
    using RelicForLives = event_effect::RelicForLives;
    using Renown = event_effect::Renown;
    using RandomBoon = event_effect::RandomBoon;
    using RandomTower = event_effect::RandomTower;
    using RenownWithCurse = event_effect::RenownWithCurse;
    using Heal = event_effect::Heal;
    using Gamble = event_effect::Gamble;
    using Nothing = event_effect::Nothing;

    // Alternatives in tag order 0 to 7.
    using Value =
        std::variant<RelicForLives, Renown, RandomBoon, RandomTower, RenownWithCurse, Heal, Gamble, Nothing>;
    Value value;

    std::size_t tag() const { return value.index(); }
    friend bool operator==(const EventEffect&, const EventEffect&) = default;
};

struct EventChoice {
    std::string label;
    EventEffect effect;
    friend bool operator==(const EventChoice&, const EventChoice&) = default;
};

struct RunEvent {
    std::string title;
    std::string text;
    std::vector<EventChoice> choices; // in the order shown
    friend bool operator==(const RunEvent&, const RunEvent&) = default;
};

// How many different events there are.
inline constexpr std::uint64_t event_count = 5;

// Event number `index` (0 to 4), built anew; an index past the last gives the last.
RunEvent make_event(std::uint64_t index);

} // namespace ew::run

#pragma once
// Player powers: what each does when used (AbilityEffect) and its record (AbilityConfig).

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace ew::sim {

// The alternatives of AbilityEffect, defined apart so that each is complete before the variant.
namespace ability_effect {

struct Meteor {
    float damage = 0.0f;
    float radius = 0.0f; // world units around the target point
    float delay = 0.0f;  // seconds from the use to the impact
    friend bool operator==(const Meteor&, const Meteor&) = default;
};
struct Blizzard {
    float slow = 0.0f; // fraction of speed taken from every enemy
    float duration = 0.0f;
    friend bool operator==(const Blizzard&, const Blizzard&) = default;
};
struct Barricade {
    float health = 0.0f;
    float duration = 0.0f;
    friend bool operator==(const Barricade&, const Barricade&) = default;
};
struct TimeRift {
    float radius = 0.0f;
    float duration = 0.0f; // stun seconds
    friend bool operator==(const TimeRift&, const TimeRift&) = default;
};
struct HolyStrike {
    std::uint32_t targets = 0; // different enemies struck
    float damage = 0.0f;       // on each of them
    friend bool operator==(const HolyStrike&, const HolyStrike&) = default;
};
struct GoldRush {
    float mult = 0.0f; // factor on kill gold
    float duration = 0.0f;
    friend bool operator==(const GoldRush&, const GoldRush&) = default;
};
struct WarHorn {
    float fire_rate_mult = 0.0f;
    float duration = 0.0f;
    friend bool operator==(const WarHorn&, const WarHorn&) = default;
};

} // namespace ability_effect

struct AbilityEffect {
    using Meteor = ability_effect::Meteor;
    using Blizzard = ability_effect::Blizzard;
    using Barricade = ability_effect::Barricade;
    using TimeRift = ability_effect::TimeRift;
    using HolyStrike = ability_effect::HolyStrike;
    using GoldRush = ability_effect::GoldRush;
    using WarHorn = ability_effect::WarHorn;

    // Alternatives in kind order: 0 meteor, 1 blizzard, 2 barricade, 3 time_rift, 4 holy_strike,
    // 5 gold_rush, 6 war_horn.
    using Value = std::variant<Meteor, Blizzard, Barricade, TimeRift, HolyStrike, GoldRush, WarHorn>;
    Value value;

    std::size_t kind() const { return value.index(); }
    friend bool operator==(const AbilityEffect&, const AbilityEffect&) = default;
};

struct AbilityConfig {
    std::string id;
    std::string name;
    std::string description;
    float cooldown = 0.0f; // seconds between uses
    AbilityEffect effect;
    std::uint64_t unlock_level = 0; // first level index offering it
    std::optional<std::string> color_hex;
    friend bool operator==(const AbilityConfig&, const AbilityConfig&) = default;
};

} // namespace ew::sim

#pragma once
// The small enumerations of a battle.

#include <cstdint>

namespace ew::sim {

enum class BattleOutcome : std::uint8_t {
    Victory = 0,
    Defeat = 1,
    Running = 2,
};

enum class TowerStage : std::uint32_t {
    Built = 1,
    Upgraded = 2,
    Specialised = 3,
};

enum class TargetMode : std::uint8_t {
    First = 0,     // furthest along its path
    Nearest = 1,   // closest to the tower
    Strongest = 2, // most health
};

enum class DamageSourceKind : std::uint8_t {
    Ability = 0,
    Tower = 1,
};

// Who dealt damage; tower_type is meaningful only for a tower source.
struct DamageSource {
    DamageSourceKind kind = DamageSourceKind::Ability;
    std::uint64_t tower_type = 0;

    static DamageSource ability() { return {DamageSourceKind::Ability, 0}; }
    static DamageSource tower(std::uint64_t type) { return {DamageSourceKind::Tower, type}; }
    friend bool operator==(const DamageSource&, const DamageSource&) = default;
};

} // namespace ew::sim

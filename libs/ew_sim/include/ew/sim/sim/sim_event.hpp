/*
 * Gives each thing that can happen in a battle its own small record, and wraps them all in one
 * variant so that a single list can hold them in order. A reader asks an event for its kind, then
 * takes the matching alternative out of the payload. The kind is not stored: it is worked out from
 * the position in the variant, so the enum and the variant's list have to stay in step. Every
 * record can be compared, which lets whole events be compared as well.
 */
#pragma once
// What happened during steps and commands: fixed-size records, appended in the order they happen.
// Ids are battle ids, indices point into the battle's configuration lists, points are world
// positions, durations are seconds and radii world units.

#include <cstdint>
#include <variant>

#include "ew/sim/config/cell.hpp"
#include "ew/sim/grid/vec2.hpp"
#include "ew/sim/sim/battle_types.hpp"

namespace ew::sim {

// Each number is also the position of the same-named alternative in SimEvent::Payload. A kind
// added in the middle has to go into the same place in both lists, or kind() gives wrong answers
// from there on.
enum class SimEventKind : std::uint8_t {
    WaveStarted = 0,
    EnemySpawned = 1,
    EnemyDamaged = 2,
    EnemyKilled = 3,
    EnemyDodged = 4,
    EnemyLeaked = 5,
    TowerFired = 6,
    ProjectileHit = 7,
    ChainArc = 8,
    AbilityUsed = 9,
    MeteorImpact = 10,
    EnemyEnraged = 11,
    BossPhaseReached = 12,
    ShieldPulse = 13,
    TowerDisabled = 14,
    TowerEmbered = 15,
    PoolCreated = 16,
    DeathBlast = 17,
    BarricadeRaised = 18,
    BarricadeFallen = 19,
    HolyStrike = 20,
    Eruption = 21,
    FloodRose = 22,
    SynergyLinked = 23,
    Victory = 24,
    Defeat = 25,
};

// The alternatives of SimEvent, defined apart so that each is complete before the variant.
namespace sim_event {

// This operator== and its siblings below are required: comparing two SimEvents compares the
// variants, which does not compile unless every alternative can be compared.
struct WaveStarted {
    std::uint64_t wave = 0;
    friend bool operator==(const WaveStarted&, const WaveStarted&) = default;
};
struct EnemySpawned {
    std::uint32_t id = 0;
    std::uint64_t enemy_type = 0;
    friend bool operator==(const EnemySpawned&, const EnemySpawned&) = default;
};
// The amount is compared as a plain float with no tolerance, so two events that differ only by
// rounding are unequal.
struct EnemyDamaged {
    bool area = false; // splash, meteor and death-blast damage
    std::uint32_t id = 0;
    float amount = 0.0f;
    DamageSource source;
    friend bool operator==(const EnemyDamaged&, const EnemyDamaged&) = default;
};
// Has neither type nor position; the type can be found through the EnemySpawned record with the
// same id.
struct EnemyKilled {
    std::uint32_t id = 0;
    friend bool operator==(const EnemyKilled&, const EnemyKilled&) = default;
};
struct EnemyDodged {
    std::uint32_t id = 0;
    friend bool operator==(const EnemyDodged&, const EnemyDodged&) = default;
};
struct EnemyLeaked {
    std::uint32_t id = 0;
    std::int32_t damage = 0; // lives taken
    friend bool operator==(const EnemyLeaked&, const EnemyLeaked&) = default;
};
// projectile_id ties the shot to its later ProjectileHit, which names the tower type but not the
// tower itself.
struct TowerFired {
    std::uint32_t tower_id = 0;
    std::uint32_t projectile_id = 0;
    friend bool operator==(const TowerFired&, const TowerFired&) = default;
};
struct ProjectileHit {
    std::uint32_t projectile_id = 0;
    float splash_radius = 0.0f;
    Vec2 point;
    std::uint64_t tower_type = 0;
    friend bool operator==(const ProjectileHit&, const ProjectileHit&) = default;
};
// Holds end points instead of enemy ids, so the arc can be placed without a lookup, but the record
// does not tell which enemies it joined.
struct ChainArc {
    Vec2 from;
    Vec2 to;
    std::uint64_t tower_type = 0;
    friend bool operator==(const ChainArc&, const ChainArc&) = default;
};
struct AbilityUsed {
    std::uint64_t ability = 0;
    Vec2 target;
    friend bool operator==(const AbilityUsed&, const AbilityUsed&) = default;
};
struct MeteorImpact {
    float radius = 0.0f;
    Vec2 point;
    friend bool operator==(const MeteorImpact&, const MeteorImpact&) = default;
};
struct EnemyEnraged {
    std::uint32_t id = 0;
    friend bool operator==(const EnemyEnraged&, const EnemyEnraged&) = default;
};
// Since phases count from 1, the default 0 stands for no phase.
struct BossPhaseReached {
    std::uint32_t id = 0;
    std::uint64_t phase = 0; // 1 is the first phase
    friend bool operator==(const BossPhaseReached&, const BossPhaseReached&) = default;
};
struct ShieldPulse {
    float radius = 0.0f;
    Vec2 point;
    friend bool operator==(const ShieldPulse&, const ShieldPulse&) = default;
};
// The tower is given by id but the cause only by its position.
struct TowerDisabled {
    std::uint32_t tower_id = 0;
    float duration = 0.0f;
    Vec2 source;
    friend bool operator==(const TowerDisabled&, const TowerDisabled&) = default;
};
struct TowerEmbered {
    std::uint32_t tower_id = 0;
    float duration = 0.0f;
    friend bool operator==(const TowerEmbered&, const TowerEmbered&) = default;
};
// No event kind reports the end of a pool, so a reader that shows one has to count the duration
// down itself.
struct PoolCreated {
    std::uint32_t pool_id = 0;
    float radius = 0.0f;
    float duration = 0.0f;
    Vec2 point;
    std::uint64_t tower_type = 0;
    friend bool operator==(const PoolCreated&, const PoolCreated&) = default;
};
struct DeathBlast {
    float radius = 0.0f;
    Vec2 point;
    friend bool operator==(const DeathBlast&, const DeathBlast&) = default;
};
struct BarricadeRaised {
    std::uint32_t barricade_id = 0;
    Vec2 point;
    friend bool operator==(const BarricadeRaised&, const BarricadeRaised&) = default;
};
// Repeats the position, so a reader need not remember where the barricade with this id was raised.
struct BarricadeFallen {
    std::uint32_t barricade_id = 0;
    Vec2 point;
    friend bool operator==(const BarricadeFallen&, const BarricadeFallen&) = default;
};
struct HolyStrike {
    Vec2 point;
    friend bool operator==(const HolyStrike&, const HolyStrike&) = default;
};
// Located by grid cell, unlike the other placed events, which give a world point.
struct Eruption {
    float duration = 0.0f;
    Cell cell;
    friend bool operator==(const Eruption&, const Eruption&) = default;
};
struct FloodRose {
    std::uint64_t flood_level = 0;
    friend bool operator==(const FloodRose&, const FloodRose&) = default;
};
// The two towers are not interchangeable in comparisons: a link from 3 to 7 is unequal to one from
// 7 to 3.
struct SynergyLinked {
    std::uint32_t tower_id = 0;
    std::uint32_t partner_id = 0;
    std::uint64_t synergy = 0;
    friend bool operator==(const SynergyLinked&, const SynergyLinked&) = default;
};
// Has no data, so any two are equal; only the position in the variant sets it apart from Defeat.
struct Victory {
    friend bool operator==(const Victory&, const Victory&) = default;
};
struct Defeat {
    friend bool operator==(const Defeat&, const Defeat&) = default;
};

} // namespace sim_event

// The aliases let callers write SimEvent::EnemyKilled without naming the inner namespace.
struct SimEvent {
    using WaveStarted = sim_event::WaveStarted;
    using EnemySpawned = sim_event::EnemySpawned;
    using EnemyDamaged = sim_event::EnemyDamaged;
    using EnemyKilled = sim_event::EnemyKilled;
    using EnemyDodged = sim_event::EnemyDodged;
    using EnemyLeaked = sim_event::EnemyLeaked;
    using TowerFired = sim_event::TowerFired;
    using ProjectileHit = sim_event::ProjectileHit;
    using ChainArc = sim_event::ChainArc;
    using AbilityUsed = sim_event::AbilityUsed;
    using MeteorImpact = sim_event::MeteorImpact;
    using EnemyEnraged = sim_event::EnemyEnraged;
    using BossPhaseReached = sim_event::BossPhaseReached;
    using ShieldPulse = sim_event::ShieldPulse;
    using TowerDisabled = sim_event::TowerDisabled;
    using TowerEmbered = sim_event::TowerEmbered;
    using PoolCreated = sim_event::PoolCreated;
    using DeathBlast = sim_event::DeathBlast;
    using BarricadeRaised = sim_event::BarricadeRaised;
    using BarricadeFallen = sim_event::BarricadeFallen;
    using HolyStrike = sim_event::HolyStrike;
    using Eruption = sim_event::Eruption;
    using FloodRose = sim_event::FloodRose;
    using SynergyLinked = sim_event::SynergyLinked;
    using Victory = sim_event::Victory;
    using Defeat = sim_event::Defeat;

    // Alternatives in kind order: the index is the SimEventKind value.
    using Payload = std::variant<WaveStarted, EnemySpawned, EnemyDamaged, EnemyKilled, EnemyDodged,
                                 EnemyLeaked, TowerFired, ProjectileHit, ChainArc, AbilityUsed, MeteorImpact,
                                 EnemyEnraged, BossPhaseReached, ShieldPulse, TowerDisabled, TowerEmbered,
                                 PoolCreated, DeathBlast, BarricadeRaised, BarricadeFallen, HolyStrike,
                                 Eruption, FloodRose, SynergyLinked, Victory, Defeat>;
    // Starts as the first alternative, so a default event reads as WaveStarted for wave 0.
    Payload payload;

    // An EnemyKilled payload sits at index 3, which is the value of SimEventKind::EnemyKilled; the
    // cast needs no table.
    SimEventKind kind() const { return static_cast<SimEventKind>(payload.index()); }
    // The alternatives are compared before their fields, so EnemyKilled and EnemyDodged for the
    // same id are unequal.
    friend bool operator==(const SimEvent&, const SimEvent&) = default;
};

} // namespace ew::sim

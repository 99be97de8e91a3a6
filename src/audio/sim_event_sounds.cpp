/*
 * Translates the frame's battle events into sound requests. play_sim_event_sounds() passes each
 * event to sound_for_event(), which picks a fixed sound by the event's type or asks a helper that
 * looks up the tower, ability or enemy behind it. The helpers read the battle as it stands now,
 * not as it was when the event arose, so a lookup may fail and then gives no sound. The requests
 * are only written here; playing and limiting them is the job of play_sfx().
 */
#include "audio/sim_event_sounds.hpp"

#include <cmath>
#include <string_view>
#include <type_traits>
#include <variant>

namespace ew {

namespace {

// Null for an index past the config's tower list; both callers turn that into silence.
const sim::TowerConfig* tower_type(const sim::Sim& battle, std::uint64_t index) {
    return index < battle.config->towers.size() ? &battle.config->towers[index] : nullptr;
}

std::optional<SfxKind> firing_sound(const sim::Sim& battle, std::uint32_t tower_id) {
    const sim::SimTower* tower = battle.tower_by_id(tower_id);
    if (tower == nullptr)
        return std::nullopt; // sold in the same frame
    const sim::TowerConfig* type = tower_type(battle, tower->tower_type);
    if (type == nullptr)
        return std::nullopt;
    const std::string_view id = type->id;
    if (id == "catapult")
        return SfxKind::catapult;
    if (id == "skyhunter")
        return SfxKind::ballista;
    if (id == "arcane_spire")
        return SfxKind::arcane_cast;
    if (id == "frost_obelisk")
        return SfxKind::frost_cast;
    if (id == "plague_mortar")
        return SfxKind::mortar;
    // Every other tower id sounds like an arrow, so a new or renamed tower is heard without an
    // entry here.
    return SfxKind::arrow;
}

// Works from the type index the event carries rather than a tower id, so a shot still sounds on
// impact after its tower has been sold.
std::optional<SfxKind> hit_sound(const sim::Sim& battle, std::uint64_t tower_type_index) {
    const sim::TowerConfig* type = tower_type(battle, tower_type_index);
    if (type == nullptr)
        return std::nullopt;
    const std::string_view id = type->id;
    if (id == "frost_obelisk")
        return SfxKind::ice_hit;
    if (id == "plague_mortar")
        return SfxKind::vial_shatter;
    if (id == "arcane_spire")
        return SfxKind::magic_hit;
    if (id == "catapult")
        return SfxKind::stone_impact;
    return SfxKind::arrow_hit;
}

std::optional<SfxKind> ability_sound(const sim::Sim& battle, std::uint64_t ability) {
    if (ability >= battle.config->abilities.size())
        return std::nullopt;
    // In effect order: meteor, blizzard, barricade, time rift, holy strike (its strikes sound
    // one by one instead), gold rush, war horn.
    static constexpr std::optional<SfxKind> by_effect[] = {
        SfxKind::meteor_fall, SfxKind::blizzard,  SfxKind::barricade_up, SfxKind::time_rift,
        std::nullopt,         SfxKind::gold_rush, SfxKind::war_horn};
    // The effect's kind is the position in the table above, so the two orders must stay in step.
    // Kind 4 finds the empty entry and 7 or more falls outside; both give no sound.
    const std::size_t effect = battle.config->abilities[ability].effect.kind();
    return effect < std::size(by_effect) ? by_effect[effect] : std::nullopt;
}

float ground_distance(sim::Vec2 a, sim::Vec2 b) {
    return std::sqrt(sim::distance_squared(a, b));
}

// A disabling from the tower's own spot is a smash; otherwise the nearest aura'd enemy tells
// whether the tower was bound by the void, smashed by a fire boss or frozen.
SfxKind disabled_sound(const sim::Sim& battle, const sim::SimEvent::TowerDisabled& e) {
    const sim::SimTower* tower = battle.tower_by_id(e.tower_id);
    // The small tolerance absorbs rounding between the two positions. A tower that is gone counts
    // as not at the source.
    const bool at_tower = tower != nullptr && ground_distance(tower->position, e.source) < 0.01f;
    const sim::SimEnemy* near = nullptr;
    // Takes the first enemy in list order within 0.6 of the source and stops there, whether or not
    // it has an aura.
    for (const sim::SimEnemy& enemy : battle.enemies) {
        if (ground_distance(enemy.position, e.source) < 0.6f) {
            near = &enemy;
            break;
        }
    }
    // Set only when the enemy's type has an aura, so a non-null pointer can be dereferenced twice
    // to reach the text.
    const std::optional<std::string>* aura = nullptr;
    if (near != nullptr && near->enemy_type < battle.config->enemies.size() &&
        battle.config->enemies[near->enemy_type].aura)
        aura = &battle.config->enemies[near->enemy_type].aura;
    if (aura == nullptr)
        return at_tower ? SfxKind::tower_smash : SfxKind::tower_frozen;
    // The tower's own spot outranks the aura: a source at the tower is a smash even beside an
    // enemy with a "void" aura.
    if (at_tower)
        return SfxKind::tower_smash;
    if (**aura == "void")
        return SfxKind::tower_bind;
    if (**aura == "boss_fire")
        return SfxKind::tower_smash;
    return SfxKind::tower_frozen;
}

} // namespace

std::optional<SfxKind> sound_for_event(const sim::SimEvent& event, const sim::Sim& battle) {
    using E = sim::SimEvent;
    // The type of the payload selects the branch at compile time. A new event type with no branch
    // lands in the last one and stays silent without a compile error.
    return std::visit(
        [&](const auto& e) -> std::optional<SfxKind> {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, E::WaveStarted>)
                return SfxKind::wave_horn;
            else if constexpr (std::is_same_v<T, E::EnemyKilled>)
                return SfxKind::enemy_death;
            else if constexpr (std::is_same_v<T, E::EnemyLeaked>)
                return SfxKind::leak;
            else if constexpr (std::is_same_v<T, E::TowerFired>)
                return firing_sound(battle, e.tower_id);
            else if constexpr (std::is_same_v<T, E::ProjectileHit>)
                return hit_sound(battle, e.tower_type);
            else if constexpr (std::is_same_v<T, E::AbilityUsed>)
                return ability_sound(battle, e.ability);
            else if constexpr (std::is_same_v<T, E::MeteorImpact>)
                return SfxKind::meteor_impact;
            else if constexpr (std::is_same_v<T, E::EnemyEnraged>)
                return SfxKind::rage;
            else if constexpr (std::is_same_v<T, E::BossPhaseReached>)
                return SfxKind::boss_phase;
            else if constexpr (std::is_same_v<T, E::ShieldPulse>)
                return SfxKind::shield_pulse;
            else if constexpr (std::is_same_v<T, E::TowerDisabled>)
                return disabled_sound(battle, e);
            else if constexpr (std::is_same_v<T, E::DeathBlast> || std::is_same_v<T, E::Eruption>)
                return SfxKind::blast;
            else if constexpr (std::is_same_v<T, E::BarricadeFallen>)
                return SfxKind::barricade_break;
            else if constexpr (std::is_same_v<T, E::HolyStrike>)
                return SfxKind::holy_strike;
            else
                return std::nullopt;
        },
        event.payload);
}

void play_sim_event_sounds(eng::Res<FrameEvents> frame, eng::Res<SimResource> battle,
                           eng::MessageWriter<PlaySfx> sfx) {
    for (const sim::SimEvent& event : frame->events) {
        // An event without a sound writes nothing, for example a TowerFired whose tower was sold.
        if (const std::optional<SfxKind> kind = sound_for_event(event, battle.get()))
            sfx.write(PlaySfx{*kind});
    }
}

} // namespace ew

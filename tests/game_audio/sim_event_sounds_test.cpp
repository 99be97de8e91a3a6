/*
 * Checks the mapping from simulation events to sound effects, including the events that stay
 * silent. A hand-built battle supplies what the mapping looks up: towers by id, tower types by
 * index, abilities by index and the aura of a nearby enemy. The first test runs a table of events
 * against that one battle; the second keeps the event fixed and swaps the enemy's aura.
 */
#include <gtest/gtest.h>

#include <optional>

#include "audio/sim_event_sounds.hpp"
#include "ew_sim/fixtures.hpp"

namespace ew {
namespace {

using E = sim::SimEvent;

// Towers of every sounding kind standing at known ids, two abilities (meteor, holy strike) and a
// void-aura enemy standing at (5, 5).
sim::Sim sounding_battle() {
    sim::GameConfig config = sim::testing::basic_config();
    config.towers.clear();
    // The order here fixes the tower type numbers, 0 for arbalest to 5 for plague_mortar. The last
    // field of the ProjectileHit cases uses the same numbers, so a reordering changes the expected
    // sounds.
    for (const char* id :
         {"arbalest", "catapult", "skyhunter", "arcane_spire", "frost_obelisk", "plague_mortar"})
        config.towers.push_back(sim::testing::make_tower(id));
    config.enemies[0].aura = "void";
    sim::AbilityConfig meteor;
    meteor.effect.value = sim::AbilityEffect::Meteor{};
    sim::AbilityConfig holy;
    holy.effect.value = sim::AbilityEffect::HolyStrike{};
    config.abilities = {meteor, holy};
    sim::Sim battle = sim::testing::make_sim(config);
    // Tower ids are 100 plus the type, so an event naming tower 103 means the arcane_spire.
    // Keeping ids and types apart shows up a lookup that confuses the two.
    for (std::uint32_t i = 0; i < 6; ++i) {
        sim::SimTower t;
        t.id = 100 + i;
        t.tower_type = i;
        // The last tower stands 0.3 from the void walker, close enough for a bind, so it can show
        // that a tower's own spot is checked before the walker. The others line up along y = 0,
        // away from it.
        t.position = i == 5 ? sim::Vec2{5.0f, 5.3f} : sim::Vec2{float(i), 0.0f};
        battle.towers.push_back(t);
    }
    sim::SimEnemy void_walker;
    void_walker.enemy_type = 0;
    void_walker.position = {5.0f, 5.0f};
    void_walker.health = 10.0f;
    battle.enemies.push_back(void_walker);
    return battle;
}

TEST(SimEventSounds, EventToSoundTable) {
    const sim::Sim battle = sounding_battle();
    struct Case {
        E event;
        std::optional<SfxKind> sound;
    };
    // Some cases point past the end on purpose: tower 999 does not exist, projectile type 6
    // follows the last of six towers and ability 2 follows the last of two. Each must give no
    // sound. The disabling cases at 5.5 and 5.65 lie 0.5 and 0.65 from the walker, so the reach of
    // a bind ends between those distances.
    const Case cases[] = {
        {E{E::WaveStarted{}}, SfxKind::wave_horn},
        {E{E::EnemySpawned{}}, std::nullopt},
        {E{E::EnemyKilled{}}, SfxKind::enemy_death},
        {E{E::EnemyLeaked{}}, SfxKind::leak},
        {E{E::TowerFired{100, 1}}, SfxKind::arrow},
        {E{E::TowerFired{101, 1}}, SfxKind::catapult},
        {E{E::TowerFired{102, 1}}, SfxKind::ballista},
        {E{E::TowerFired{103, 1}}, SfxKind::arcane_cast},
        {E{E::TowerFired{104, 1}}, SfxKind::frost_cast},
        {E{E::TowerFired{105, 1}}, SfxKind::mortar},
        {E{E::TowerFired{999, 1}}, std::nullopt}, // sold in the same frame
        {E{E::ProjectileHit{1, 0.0f, {}, 0}}, SfxKind::arrow_hit},
        {E{E::ProjectileHit{1, 0.0f, {}, 1}}, SfxKind::stone_impact},
        {E{E::ProjectileHit{1, 0.0f, {}, 2}}, SfxKind::arrow_hit}, // skyhunter bolts land as arrows
        {E{E::ProjectileHit{1, 0.0f, {}, 3}}, SfxKind::magic_hit},
        {E{E::ProjectileHit{1, 0.0f, {}, 4}}, SfxKind::ice_hit},
        {E{E::ProjectileHit{1, 0.0f, {}, 5}}, SfxKind::vial_shatter},
        {E{E::ProjectileHit{1, 0.0f, {}, 6}}, std::nullopt},
        {E{E::AbilityUsed{0, {}}}, SfxKind::meteor_fall},
        {E{E::AbilityUsed{1, {}}}, std::nullopt}, // the strikes sound one by one
        {E{E::AbilityUsed{2, {}}}, std::nullopt},
        {E{E::HolyStrike{}}, SfxKind::holy_strike},
        {E{E::MeteorImpact{}}, SfxKind::meteor_impact},
        {E{E::EnemyEnraged{}}, SfxKind::rage},
        {E{E::BossPhaseReached{}}, SfxKind::boss_phase},
        {E{E::ShieldPulse{}}, SfxKind::shield_pulse},
        {E{E::DeathBlast{}}, SfxKind::blast},
        {E{E::Eruption{}}, SfxKind::blast},
        {E{E::BarricadeFallen{}}, SfxKind::barricade_break},
        {E{E::BarricadeRaised{}}, std::nullopt},
        {E{E::ChainArc{}}, std::nullopt},
        // Disabled towers: from its own spot a smash, even beside a void walker; by a void
        // walker a bind; by nobody a freeze.
        {E{E::TowerDisabled{105, 1.0f, {5.0f, 5.3f}}}, SfxKind::tower_smash},
        {E{E::TowerDisabled{100, 1.0f, {5.0f, 5.5f}}}, SfxKind::tower_bind},
        {E{E::TowerDisabled{100, 1.0f, {5.0f, 5.65f}}}, SfxKind::tower_frozen},
        {E{E::TowerDisabled{100, 1.0f, {0.0f, 0.0f}}}, SfxKind::tower_smash},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sound_for_event(c.event, battle), c.sound) << "event kind " << int(c.event.kind());
}

TEST(SimEventSounds, AuraDecidesTheDisablingSound) {
    sim::Sim battle = sounding_battle();
    // A working copy, because the battle shares its config as const and it cannot be edited in
    // place.
    sim::GameConfig config = *battle.config;
    struct Case {
        std::optional<std::string> aura;
        SfxKind sound;
    };
    // An enemy without an aura gives the same sound as one with frost, so freezing is the
    // fallback.
    const Case cases[] = {{"boss_fire", SfxKind::tower_smash},
                          {"frost", SfxKind::tower_frozen},
                          {std::nullopt, SfxKind::tower_frozen}};
    for (const Case& c : cases) {
        config.enemies[0].aura = c.aura;
        battle.config = std::make_shared<const sim::GameConfig>(config);
        // Tower 100 stands at (0, 0) while the disabling comes from the enemy's exact position.
        // That rules out the own-spot smash, so the aura alone decides.
        EXPECT_EQ(sound_for_event(E{E::TowerDisabled{100, 1.0f, {5.0f, 5.0f}}}, battle), c.sound);
    }
}

} // namespace
} // namespace ew

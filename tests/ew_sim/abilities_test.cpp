/*
 * Checks what each ability effect does to a battle, by calling apply_ability_effect directly and
 * so going round the command checks and cooldowns. Some effects act at once (holy strike, time
 * rift), while meteors and barricades are stored in the Sim and resolved by later calls to step.
 * The events gathered in the Sim are drained after the set-up, so that the later comparisons see
 * just what the ability caused.
 */
#include <gtest/gtest.h>

#include "fixtures.hpp"

namespace ew::sim {
namespace {

using namespace testing;

// Standing enemies of 1000 health on the straight path along row 2 (x = distance - 4.5, z = -1.5).
Sim field(std::size_t enemies_at_start = 0) {
    // Both enemy types get speed 0, so their distances stay as spawned while the tests step the
    // battle. Type 0 is the plain target and type 1 the one that burrows.
    GameConfig c = basic_config();
    c.enemies = {make_enemy("dummy", 1000.0f, 0.0f)};
    EnemyConfig mole = make_enemy("mole", 1000.0f, 0.0f);
    mole.burrow = Burrow{0.0f, 1.0f};
    c.enemies.push_back(mole);
    Sim sim = make_sim(c);
    // The enemies stand at distances 1, 2, 3 and so on, in the same order as their indices in
    // sim.enemies.
    for (std::size_t i = 0; i < enemies_at_start; ++i)
        sim.spawn_enemy(0, 0, 0, 1.0f + static_cast<float>(i));
    sim.drain_events();
    return sim;
}

Vec2 on_path(float distance) {
    return {distance - 4.5f, -1.5f};
}

float lost(const SimEnemy& e) {
    return 1000.0f - e.health;
}

TEST(Meteor, LandsWhenItsDelayRunsOutWithFalloff) {
    Sim sim = field();
    sim.spawn_enemy(0, 0, 0, 4.0f); // centre
    sim.spawn_enemy(0, 0, 0, 5.0f); // half the radius
    sim.spawn_enemy(0, 0, 0, 6.0f); // on the rim
    sim.spawn_enemy(0, 0, 0, 6.01f);
    sim.drain_events();
    sim.apply_ability_effect(AbilityEffect{AbilityEffect::Meteor{100.0f, 2.0f, 1.0f}}, on_path(4.0f));
    sim.apply_ability_effect(AbilityEffect{AbilityEffect::Meteor{10.0f, 0.5f, 1.0f}}, on_path(4.0f));
    // Steps of 0.25 add up to the delay of 1.0 without rounding error, so three steps leave both
    // meteors pending and the fourth lands them.
    for (int i = 0; i < 3; ++i)
        sim.step(0.25f);
    EXPECT_EQ(sim.pending_meteors.size(), 2u);
    EXPECT_TRUE(sim.drain_events().empty());
    sim.step(0.25f);
    EXPECT_TRUE(sim.pending_meteors.empty());
    // The centre takes both meteors in full, 100 + 10. The second enemy is 1.0 away: half of the
    // big radius, so 50, but outside the small radius of 0.5. The rim still takes 30, so the
    // falloff does not run down to zero at the edge.
    EXPECT_FLOAT_EQ(lost(sim.enemies[0]), 110.0f);
    EXPECT_FLOAT_EQ(lost(sim.enemies[1]), 50.0f);
    EXPECT_FLOAT_EQ(lost(sim.enemies[2]), 30.0f);
    EXPECT_EQ(lost(sim.enemies[3]), 0.0f);
    EXPECT_FLOAT_EQ(sim.stats.ability_damage, 190.0f);
    auto events = sim.drain_events();
    std::vector<SimEventKind> kinds;
    for (const auto& e : events)
        kinds.push_back(e.kind());
    using K = SimEventKind;
    // Meteors land in the order they were called, and each one reports its impact before the
    // damage it deals.
    EXPECT_EQ(kinds, (std::vector<K>{K::MeteorImpact, K::EnemyDamaged, K::EnemyDamaged, K::EnemyDamaged,
                                     K::MeteorImpact, K::EnemyDamaged}));
    EXPECT_TRUE(events_of<SimEvent::EnemyDamaged>(events)[0].area);
}

TEST(Meteor, ZeroDelayLandsInTheNextStepEvenOnAnEmptyField) {
    Sim sim = field();
    sim.apply_ability_effect(AbilityEffect{AbilityEffect::Meteor{100.0f, 2.0f, 0.0f}}, {1.0f, 1.0f});
    EXPECT_TRUE(sim.events.empty());
    sim.step(sixtieth);
    EXPECT_EQ(sim.drain_events(),
              (std::vector<SimEvent>{SimEvent{SimEvent::MeteorImpact{2.0f, {1.0f, 1.0f}}}}));
}

TEST(Barricade, RaisedOnTheNearestPathPointAndFalls) {
    Sim sim = field();
    sim.apply_ability_effect(AbilityEffect{AbilityEffect::Barricade{100.0f, 1.0f}}, {0.0f, 3.0f});
    ASSERT_EQ(sim.barricades.size(), 1u);
    // A copy, because the barricade is gone from the list by the time its id and position are
    // compared with the falling event.
    const Barricade b = sim.barricades[0];
    EXPECT_EQ(b.path, 0u);
    // The path runs along z = -1.5 with x = distance - 4.5, so the point nearest to x = 0 lies at
    // distance 4.5.
    EXPECT_EQ(b.distance, 4.5f);
    EXPECT_EQ(b.position, (Vec2{0.0f, -1.5f}));
    EXPECT_EQ(b.health, 100.0f);
    EXPECT_EQ(b.max_health, 100.0f);
    EXPECT_EQ(sim.drain_events(),
              (std::vector<SimEvent>{SimEvent{SimEvent::BarricadeRaised{b.id, b.position}}}));
    sim.step(0.5f);
    EXPECT_EQ(sim.barricades.size(), 1u);
    sim.step(0.5f);
    EXPECT_TRUE(sim.barricades.empty());
    EXPECT_EQ(sim.drain_events(),
              (std::vector<SimEvent>{SimEvent{SimEvent::BarricadeFallen{b.id, b.position}}}));
}

TEST(Barricade, BeatenDownFallsInTheNextStep) {
    Sim sim = field();
    sim.apply_ability_effect(AbilityEffect{AbilityEffect::Barricade{10.0f, 100.0f}}, on_path(4.0f));
    sim.spawn_enemy(0, 0, 0, 3.1f);
    // The type stands still, so this one enemy is given a speed to walk into the barricade.
    sim.enemies[0].speed = 1.0f;
    sim.drain_events();
    sim.step(0.5f); // held, 12.5 off the barricade: at -2.5 it still blocks this step
    EXPECT_EQ(sim.barricades.size(), 1u);
    // Unhindered it would reach 3.6; the barricade at 4.0 holds it 0.85 short, at 3.15.
    EXPECT_EQ(sim.enemies[0].distance, 4.0f - 0.85f);
    sim.step(0.5f); // removed in phase 6, the enemy walks on in phase 11
    EXPECT_TRUE(sim.barricades.empty());
    EXPECT_EQ(sim.enemies[0].distance, 4.0f - 0.85f + 0.5f);
}

TEST(HolyStrike, StrikesDifferentVisibleEnemiesOnly) {
    Sim sim = field(2);
    sim.spawn_enemy(1, 0, 0, 5.0f); // burrowed
    sim.step(sixtieth);             // phase 8 sets the burrow
    sim.drain_events();
    std::uint64_t rng = sim.rng;
    // Five strikes meet two visible enemies, and no enemy is struck twice, so three strikes are
    // dropped: 2 x 80 = 160 damage.
    sim.apply_ability_effect(AbilityEffect{AbilityEffect::HolyStrike{5, 80.0f}}, {});
    EXPECT_EQ(lost(sim.enemies[0]), 80.0f);
    EXPECT_EQ(lost(sim.enemies[1]), 80.0f);
    EXPECT_EQ(lost(sim.enemies[2]), 0.0f);
    EXPECT_NE(sim.rng, rng);
    auto strikes = events_of<SimEvent::HolyStrike>(sim.events);
    EXPECT_EQ(strikes.size(), 2u);
    EXPECT_EQ(events_of<SimEvent::EnemyDamaged>(sim.events).size(), 2u);
    EXPECT_EQ(sim.stats.ability_damage, 160.0f);

    sim.drain_events();
    rng = sim.rng;
    sim.apply_ability_effect(AbilityEffect{AbilityEffect::HolyStrike{0, 80.0f}}, {});
    EXPECT_TRUE(sim.events.empty());
    // With no strikes to place, the generator must stay where it was, or later random results of
    // the battle would shift.
    EXPECT_EQ(sim.rng, rng);
}

TEST(HolyStrike, PicksByTheBattlesGenerator) {
    Sim sim = field(4);
    // Level 0's first draw is 0.638...: of four candidates, index 2.
    sim.apply_ability_effect(AbilityEffect{AbilityEffect::HolyStrike{1, 50.0f}}, {});
    EXPECT_EQ(lost(sim.enemies[2]), 50.0f);
    EXPECT_EQ(events_of<SimEvent::HolyStrike>(sim.events)[0].point, sim.enemies[2].position);
}

TEST(TimeRift, StunsInRangeAndNeverShortens) {
    GameConfig c = basic_config();
    c.enemies[0].immune = {Immunity::Stun}; // immunity does not apply to the rift
    Sim sim = make_sim(c);
    sim.spawn_enemy(0, 0, 0, 1.0f);
    sim.spawn_enemy(0, 0, 0, 2.0f);
    sim.spawn_enemy(0, 0, 0, 8.0f);
    sim.enemies[1].stun_timer = 9.0f;
    // The first two enemies are 0.5 from the centre and the third is 6.5 away, outside the radius
    // of 2. A running stun of 9 outlasts the new 3 and is kept.
    sim.apply_ability_effect(AbilityEffect{AbilityEffect::TimeRift{2.0f, 3.0f}}, on_path(1.5f));
    EXPECT_EQ(sim.enemies[0].stun_timer, 3.0f);
    EXPECT_EQ(sim.enemies[1].stun_timer, 9.0f);
    EXPECT_EQ(sim.enemies[2].stun_timer, 0.0f);
}

TEST(GlobalAbilities, ReplaceAndRunDown) {
    Sim sim = field();
    sim.apply_ability_effect(AbilityEffect{AbilityEffect::WarHorn{1.5f, 4.0f}}, {});
    // Unlike the rift's stun, a second horn replaces the first even though it is weaker and
    // shorter.
    sim.apply_ability_effect(AbilityEffect{AbilityEffect::WarHorn{1.2f, 1.0f}}, {});
    EXPECT_EQ(sim.war_horn_mult, 1.2f);
    EXPECT_EQ(sim.war_horn_timer, 1.0f);
    sim.apply_ability_effect(AbilityEffect{AbilityEffect::Blizzard{0.5f, 2.0f}}, {});
    sim.apply_ability_effect(AbilityEffect{AbilityEffect::GoldRush{2.0f, 0.5f}}, {});
    sim.ability_cooldowns = {0.1f};
    // One step takes 0.75 off each timer: 1.0 becomes 0.25 and 2.0 becomes 1.25, while 0.5 and the
    // cooldown of 0.1 stop at 0 and do not go negative.
    sim.step(0.75f);
    EXPECT_EQ(sim.war_horn_timer, 0.25f);
    EXPECT_EQ(sim.blizzard_timer, 1.25f);
    EXPECT_EQ(sim.gold_rush_timer, 0.0f);
    EXPECT_EQ(sim.gold_rush_mult, 2.0f); // kept, unused
    EXPECT_EQ(sim.ability_cooldowns, std::vector<float>{0.0f});
}

} // namespace
} // namespace ew::sim

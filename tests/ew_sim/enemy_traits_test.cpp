/*
 * Checks the abilities that enemies carry: auras, enrage, broods, boss phases, ethereal and
 * burrowed states, tower silencing, regeneration and burns. Each test adds traits to a
 * configuration, builds the battle from it, spawns enemies at chosen distances along the path and
 * then steps time by amounts that make the results easy to work out. Most enemies have zero speed,
 * so their distances and the gaps between them hold during the steps. Health and timers are
 * written directly where a state is needed that would otherwise take a fight to reach.
 */
#include <gtest/gtest.h>

#include "fixtures.hpp"

namespace ew::sim {
namespace {

using namespace testing;

// Enemies that stand still unless a test gives them speed.
GameConfig standing_config() {
    GameConfig c = basic_config();
    c.enemies = {make_enemy("grunt", 100.0f, 0.0f)};
    return c;
}

// Returns the index of the added type, which is what spawn_enemy takes. Types have to be added
// before make_sim is given the configuration.
std::uint64_t add_type(GameConfig& c, EnemyConfig e) {
    c.enemies.push_back(std::move(e));
    return c.enemies.size() - 1;
}

TEST(HealAura, HealsOthersNeverItselfAndNeverPastMaximum) {
    GameConfig c = standing_config();
    EnemyConfig healer = make_enemy("healer", 100.0f, 0.0f);
    // Radius 2 and 10 health per second, so a step of half a second heals 5 per healer in reach.
    healer.heal_aura = HealAura{2.0f, 10.0f};
    auto h = add_type(c, healer);
    Sim sim = make_sim(c);
    sim.spawn_enemy(h, 0, 0, 1.0f);
    sim.spawn_enemy(h, 0, 0, 1.0f);
    sim.spawn_enemy(0, 0, 0, 1.0f);
    sim.spawn_enemy(0, 0, 0, 8.0f); // out of reach
    for (auto& e : sim.enemies)
        e.health = 50.0f;
    sim.step(0.5f);
    EXPECT_EQ(sim.enemies[0].health, 55.0f); // only the other healer
    EXPECT_EQ(sim.enemies[1].health, 55.0f);
    EXPECT_EQ(sim.enemies[2].health, 60.0f); // both healers add up
    EXPECT_EQ(sim.enemies[3].health, 50.0f);
    // Two healers would bring 98 to 108, which has to stop at the maximum of 100.
    sim.enemies[2].health = 98.0f;
    sim.step(0.5f);
    EXPECT_EQ(sim.enemies[2].health, 100.0f);
}

// The enemy at distance 2 is in reach of both auras and gets the larger factor, 1.5, not the
// product or the last one seen. A factor below 1 has no effect, since 1 is the lower bound.
TEST(HasteAura, TakesTheLargestFactorAndNeverSlows) {
    GameConfig c = standing_config();
    EnemyConfig fast = make_enemy("drummer", 100.0f, 0.0f);
    fast.haste_aura = HasteAura{3.0f, 1.5f};
    EnemyConfig slow = make_enemy("dirge", 100.0f, 0.0f);
    slow.haste_aura = HasteAura{3.0f, 0.5f};
    auto f = add_type(c, fast);
    auto s = add_type(c, slow);
    Sim sim = make_sim(c);
    sim.spawn_enemy(f, 0, 0, 1.0f);
    sim.spawn_enemy(s, 0, 0, 1.0f);
    sim.spawn_enemy(0, 0, 0, 2.0f);
    sim.spawn_enemy(0, 0, 0, 8.0f);
    sim.step(sixtieth);
    EXPECT_EQ(sim.enemies[0].haste, 1.0f); // its own aura does not count; the other's 0.5 never slows
    EXPECT_EQ(sim.enemies[1].haste, 1.5f);
    EXPECT_EQ(sim.enemies[2].haste, 1.5f);
    EXPECT_EQ(sim.enemies[3].haste, 1.0f);
}

TEST(ShieldAura, PulsesAreCappedAndReported) {
    GameConfig c = standing_config();
    EnemyConfig warden = make_enemy("warden", 100.0f, 0.0f);
    // Radius 3, a shield of 30 and an interval of 1 second. The first pulse comes after a full
    // interval, which is why the first half step gives nothing.
    warden.shield_aura = ShieldAura{3.0f, 30.0f, 1.0f};
    auto w = add_type(c, warden);
    Sim sim = make_sim(c);
    sim.spawn_enemy(w, 0, 0, 1.0f);
    sim.spawn_enemy(0, 0, 0, 1.0f);
    sim.step(0.5f);
    EXPECT_EQ(sim.enemies[1].shield, 0.0f);
    sim.step(0.5f); // one full interval after spawn
    EXPECT_EQ(sim.enemies[1].shield, 30.0f);
    EXPECT_EQ(sim.enemies[1].max_shield, 30.0f);
    // The warden does not shield itself.
    EXPECT_EQ(sim.enemies[0].shield, 0.0f);
    // A pulse on a remaining shield of 20 would make 50 if it simply added up. The cap is the
    // aura's own amount, so the shield only returns to 30.
    sim.enemies[1].shield = 20.0f;
    sim.step(1.0f);
    EXPECT_EQ(sim.enemies[1].shield, 30.0f);
    auto pulses = events_of<SimEvent::ShieldPulse>(sim.drain_events());
    ASSERT_EQ(pulses.size(), 2u);
    EXPECT_EQ(pulses[0], (SimEvent::ShieldPulse{3.0f, sim.enemies[0].position}));
}

TEST(Enrage, OnceBelowItsThreshold) {
    GameConfig c = standing_config();
    // Enrage multiplies the speed, and a standing enemy would show no change.
    c.enemies[0].speed = 1.0f;
    c.enemies[0].enrage = Enrage{0.5f, 2.0f};
    Sim sim = make_sim(c);
    sim.spawn_enemy(0, 0, 0, 0.0f);
    sim.enemies[0].health = 50.0f; // not below half
    sim.step(sixtieth);
    EXPECT_FALSE(sim.enemies[0].enraged);
    sim.enemies[0].health = 40.0f;
    sim.step(sixtieth);
    // A second step below the threshold must not multiply again: the speed stays at 1 * 2 = 2 and
    // only one event is raised.
    sim.enemies[0].health = 10.0f;
    sim.step(sixtieth);
    EXPECT_TRUE(sim.enemies[0].enraged);
    EXPECT_EQ(sim.enemies[0].speed, 2.0f);
    EXPECT_EQ(events_of<SimEvent::EnemyEnraged>(sim.drain_events()).size(), 1u);
}

TEST(Brood, ChildrenStandBehindTheParent) {
    GameConfig c = standing_config();
    EnemyConfig mother = make_enemy("mother", 100.0f, 0.0f);
    // One brood of 3 every second. After two steps of 0.75 the timer has reached 1.5, which pays
    // for one brood and leaves 0.5.
    mother.brood = Brood{"grunt", 1.0f, 3};
    EnemyConfig barren = make_enemy("barren", 100.0f, 0.0f);
    // No type has this name, so the brood produces nobody, yet its timer runs as usual.
    barren.brood = Brood{"nobody", 1.0f, 3};
    auto m = add_type(c, mother);
    auto b = add_type(c, barren);
    Sim sim = make_sim(c);
    sim.spawn_enemy(m, 0, 0, 0.5f);
    sim.spawn_enemy(b, 0, 0, 0.5f);
    sim.step(0.75f);
    EXPECT_EQ(sim.enemies.size(), 2u);
    sim.step(0.75f); // one brood, and 0.5 s carried toward the next
    ASSERT_EQ(sim.enemies.size(), 5u);
    // The first child stands 0.3 behind the mother at 0.5. The others would fall before the start
    // of the path and are placed at 0.
    EXPECT_EQ(sim.enemies[2].distance, 0.5f - 0.3f);
    EXPECT_EQ(sim.enemies[3].distance, 0.0f);
    EXPECT_EQ(sim.enemies[4].distance, 0.0f);
    EXPECT_EQ(sim.enemies[0].brood_timer, 0.5f);
    EXPECT_EQ(sim.enemies[1].brood_timer, 0.5f); // an unknown child still uses up the interval
}

TEST(BossPhases, TwoPhasesInOneStep) {
    GameConfig c = standing_config();
    EnemyConfig boss = make_enemy("tyrant", 1000.0f, 1.0f);
    // Each phase has a health fraction, a speed factor, a shield as a fraction of maximum health
    // and optional spawns. At 100 of 1000 health the boss is below 0.75 and 0.5 but not 0.05, so
    // two phases start in one step. The factors multiply to 1 * 2 * 1.5 = 3, and the first phase
    // gives a shield of 0.5 * 1000 = 500 that the second leaves alone.
    boss.boss = BossConfig{"The Tyrant",
                           {BossPhase{0.75f, 2.0f, 0.5f, DeathSpawn{"grunt", 2}},
                            BossPhase{0.5f, 1.5f, 0.0f, std::nullopt}, BossPhase{0.05f, 3.0f, 0.0f, {}}}};
    auto t = add_type(c, boss);
    Sim sim = make_sim(c);
    sim.spawn_enemy(t, 0, 0, 2.0f);
    sim.drain_events();
    sim.enemies[0].health = 100.0f;
    sim.step(sixtieth);
    const SimEnemy& e = sim.enemies[0];
    EXPECT_EQ(e.boss_phase, 2u);
    EXPECT_EQ(e.speed, 3.0f);
    EXPECT_EQ(e.shield, 500.0f);
    EXPECT_EQ(e.max_shield, 500.0f);
    auto events = sim.drain_events();
    auto phases = events_of<SimEvent::BossPhaseReached>(events);
    ASSERT_EQ(phases.size(), 2u);
    EXPECT_EQ(phases[0].phase, 1u);
    EXPECT_EQ(phases[1].phase, 2u);
    ASSERT_EQ(sim.enemies.size(), 3u);
    // The spawned grunts are placed 0.4 apart behind the boss's distance of 2, before it moves in
    // this step. They have no speed, so the values can be compared exactly.
    EXPECT_EQ(sim.enemies[1].distance, 2.0f - 0.4f);
    EXPECT_EQ(sim.enemies[2].distance, 2.0f - 0.8f);
}

TEST(BossPhases, APhaseStartsStrictlyBelowItsFraction) {
    struct Case {
        float health;
        std::uint64_t phase;
    };
    // 1000 health with its one phase below half.
    const Case cases[] = {{501.0f, 0}, {500.0f, 0}, {499.0f, 1}};
    // Exactly 500 of 1000 health is a fraction of 0.5, which is not below the threshold, so only
    // 499 starts the phase.
    for (const Case& c : cases) {
        GameConfig config = standing_config();
        EnemyConfig boss = make_enemy("tyrant", 1000.0f, 0.0f);
        boss.boss = BossConfig{"The Tyrant", {BossPhase{0.5f, 2.0f, 0.0f, std::nullopt}}};
        auto t = add_type(config, boss);
        Sim sim = make_sim(config);
        sim.spawn_enemy(t, 0, 0, 2.0f);
        sim.enemies[0].health = c.health;
        sim.step(sixtieth);
        EXPECT_EQ(sim.enemies[0].boss_phase, c.phase) << c.health;
    }
}

TEST(Ethereal, CycleAndShortPeriods) {
    GameConfig c = standing_config();
    c.enemies[0].ethereal = Ethereal{2.0f, 0.5f};
    EnemyConfig blur = make_enemy("blur", 100.0f, 0.0f);
    // The period of 0.05 is shorter than the ethereal part of 0.1, so the age within the period is
    // below 0.1 at any time and the enemy stays ethereal.
    blur.ethereal = Ethereal{0.05f, 0.1f};
    auto b = add_type(c, blur);
    Sim sim = make_sim(c);
    sim.spawn_enemy(0, 0, 0, 0.0f);
    sim.spawn_enemy(b, 0, 0, 0.0f);
    std::vector<bool> cycle;
    for (int i = 0; i < 8; ++i) {
        // Steps of 0.25 add up exactly in binary floating point. The ages 0.5 and 2.0 therefore
        // hit their limits precisely: 0.5 is already solid, and 2.0 wraps to 0 and is ethereal
        // again.
        sim.step(0.25f);
        cycle.push_back(sim.enemies[0].ethereal);
        EXPECT_TRUE(sim.enemies[1].ethereal);
    }
    // Ages 0.25 .. 2.0: ethereal while age mod 2 is below 0.5.
    EXPECT_EQ(cycle, (std::vector<bool>{true, false, false, false, false, false, false, true}));
}

TEST(Burrow, UndergroundBetweenItsFractionsInclusive) {
    GameConfig c = standing_config();
    // On a path of length 9 the fractions give 2.25 and 4.5. Enemies at exactly those distances
    // are underground; those at 2.0 and 4.6 are not.
    c.enemies[0].burrow = Burrow{0.25f, 0.5f};
    Sim sim = make_sim(c);
    for (float d : {2.0f, 2.25f, 4.5f, 4.6f})
        sim.spawn_enemy(0, 0, 0, d); // path length 9
    sim.step(sixtieth);
    EXPECT_FALSE(sim.enemies[0].burrowed);
    EXPECT_TRUE(sim.enemies[1].burrowed);
    EXPECT_TRUE(sim.enemies[2].burrowed);
    EXPECT_FALSE(sim.enemies[3].burrowed);
}

TEST(TowerDisable, SilencesTheNearestIdleTower) {
    GameConfig c = standing_config();
    // Radius 3, a silence of 4 seconds and an interval of 1 second, so the single step of 1 second
    // triggers it once.
    c.enemies[0].tower_disable = TowerDisable{3.0f, 4.0f, 1.0f};
    Sim sim = make_sim(c);
    sim.spawn_enemy(0, 0, 0, 4.5f); // at (0, -1.5)
    auto tower_at = [&](std::uint32_t id, Vec2 p, float disabled) {
        SimTower t;
        t.id = id;
        t.position = p;
        t.disabled_timer = disabled;
        sim.towers.push_back(t);
    };
    tower_at(10, {0.0f, 0.5f}, 5.0f); // nearest, but already disabled
    tower_at(11, {1.0f, -1.5f}, 0.0f);
    // Towers 11 and 12 are both 1 away from the enemy. The tie goes to the one earlier in the
    // list.
    tower_at(12, {-1.0f, -1.5f}, 0.0f); // as near as 11, built later
    sim.step(1.0f);
    EXPECT_EQ(sim.towers[1].disabled_timer, 4.0f - 1.0f); // phase 12 of the same step runs it down
    EXPECT_EQ(sim.towers[2].disabled_timer, 0.0f);
    auto events = events_of<SimEvent::TowerDisabled>(sim.drain_events());
    ASSERT_EQ(events.size(), 1u);
    // The event carries the full 4 seconds, although the tower's timer has already dropped to 3 by
    // the end of the step.
    EXPECT_EQ(events[0], (SimEvent::TowerDisabled{11, 4.0f, sim.enemies[0].position}));
}

TEST(RegenAndBurn, RegenPausesWhileBurning) {
    GameConfig c = standing_config();
    c.enemies[0].regen = 10.0f;
    Sim sim = make_sim(c);
    sim.spawn_enemy(0, 0, 0, 0.0f);
    sim.drain_events();
    // This reference serves only to set up the state. After stepping, the enemy is looked up
    // again, since a step may change the list and leave a reference dangling.
    SimEnemy& e = sim.enemies[0];
    e.health = 50.0f;
    e.burn_dps = 4.0f;
    e.burn_timer = 0.5f;
    e.burn_source = 0;
    // Shorter than the step, so the timer must stop at 0 instead of going to -0.2.
    e.stun_timer = 0.3f;
    sim.step(0.5f); // the burn's last tick is dealt as its timer runs out
    // The burn takes 4 * 0.5 = 2 and no regeneration is added, although the burn ends in this very
    // step. The next step has no burn and regains 10 * 0.5 = 5, giving 53.
    EXPECT_EQ(sim.enemies[0].health, 48.0f);
    EXPECT_EQ(sim.enemies[0].stun_timer, 0.0f);
    EXPECT_EQ(sim.stats.damage_by_tower[0], 2.0f);
    sim.step(0.5f);
    EXPECT_EQ(sim.enemies[0].health, 53.0f);
    EXPECT_TRUE(sim.events.empty()); // burns report no damage numbers
}

} // namespace
} // namespace ew::sim

/*
 * Checks what follows once a shot arrives: damage, splash, chains and pools, then deaths with
 * their rewards and effects, and finally the outcome of the battle. Most tests spawn motionless
 * enemies at known distances, push a projectile or pool straight into the battle or set an enemy's
 * health to zero, and let one short step resolve it. No tower has to fire, so each figure comes
 * from the object under test. Event lists are compared in order, because that order shows the
 * sequence of the phases.
 */
#include <gtest/gtest.h>

#include "fixtures.hpp"

namespace ew::sim {
namespace {

using namespace testing;

// Standing enemies of 1000 health on the straight path along row 2 (world x = distance - 4.5,
// z = -1.5).
GameConfig field() {
    GameConfig c = basic_config();
    c.enemies = {make_enemy("dummy", 1000.0f, 0.0f)};
    return c;
}

// Returns an index into sim.enemies, not an id. It holds only until an enemy in front of it is
// removed; projectiles need the id, taken through sim.enemies[index].id.
std::size_t spawn_at(Sim& sim, float distance, std::uint64_t type = 0) {
    sim.spawn_enemy(type, 0, 0, distance);
    return sim.enemies.size() - 1;
}

Vec2 on_path(float distance) {
    return {distance - 4.5f, -1.5f};
}

// A projectile already at its target's position, so that it arrives in the next step.
SimProjectile arriving(Sim& sim, std::uint32_t target_id, Vec2 at, float damage) {
    SimProjectile p;
    p.id = sim.take_id();
    p.target_id = target_id;
    p.target_pos = at;
    p.position = at;
    p.origin = at;
    p.damage = damage;
    p.speed = 10.0f;
    return p;
}

// Valid only for enemies that started with 1000 health.
float lost(const SimEnemy& e) {
    return 1000.0f - e.health;
}

TEST(Projectiles, HomeOnTheirTargetAndArrive) {
    Sim sim = make_sim(field());
    std::size_t e = spawn_at(sim, 4.0f);
    // The stored target position is deliberately stale: the target stands at 4. The first step
    // must refresh it and then fly 2 units towards it; the second covers the remaining 2 and hits.
    SimProjectile p = arriving(sim, sim.enemies[e].id, on_path(0.0f), 30.0f);
    p.position = on_path(0.0f);
    p.speed = 2.0f;
    sim.projectiles.push_back(p);
    sim.drain_events();
    sim.step(1.0f);
    ASSERT_EQ(sim.projectiles.size(), 1u);
    EXPECT_EQ(sim.projectiles[0].position, on_path(2.0f));
    EXPECT_EQ(sim.projectiles[0].target_pos, on_path(4.0f));
    sim.step(1.0f);
    EXPECT_TRUE(sim.projectiles.empty());
    EXPECT_EQ(lost(sim.enemies[e]), 30.0f);
    auto events = sim.drain_events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (SimEvent{SimEvent::ProjectileHit{p.id, 0.0f, on_path(4.0f), 0}}));
    EXPECT_EQ(events[1],
              (SimEvent{SimEvent::EnemyDamaged{false, sim.enemies[e].id, 30.0f, DamageSource::tower(0)}}));
}

// The values fit a share of 1 - distance / radius with a floor of 0.3. At 2 of 4 units it is 0.5.
// At the rim it would be 0 and is raised to 0.3. The rim itself still counts, 4.01 units does not.
TEST(Projectiles, SplashFallsOffToThirtyPercentAtTheRim) {
    Sim sim = make_sim(field());
    std::size_t centre = spawn_at(sim, 1.0f);
    std::size_t half = spawn_at(sim, 3.0f);
    std::size_t rim = spawn_at(sim, 5.0f);
    std::size_t outside = spawn_at(sim, 5.01f);
    SimProjectile p = arriving(sim, 999, on_path(1.0f), 100.0f); // its target is gone: splash still lands
    p.splash_radius = 4.0f;
    sim.projectiles.push_back(p);
    sim.step(sixtieth);
    EXPECT_FLOAT_EQ(lost(sim.enemies[centre]), 100.0f);
    EXPECT_FLOAT_EQ(lost(sim.enemies[half]), 50.0f);
    EXPECT_FLOAT_EQ(lost(sim.enemies[rim]), 30.0f);
    EXPECT_EQ(lost(sim.enemies[outside]), 0.0f);
    for (const auto& d : events_of<SimEvent::EnemyDamaged>(sim.events))
        EXPECT_TRUE(d.area);
}

TEST(Projectiles, SplashOnFlyersNeedsAnAirTowerAndUsesTheAirFactor) {
    GameConfig c = field();
    EnemyConfig bat = make_enemy("bat", 1000.0f, 0.0f);
    bat.is_flying = true;
    c.enemies.push_back(bat);
    c.towers[0].air_damage_mult = 2.0f;
    for (bool hits_flying : {false, true}) {
        Sim sim = make_sim(c);
        std::size_t b = spawn_at(sim, 1.0f, 1);
        SimProjectile p = arriving(sim, 999, on_path(1.0f), 10.0f);
        p.splash_radius = 2.0f;
        p.hits_flying = hits_flying;
        // The first bonus gives 10 * 2 * 1.5 = 30. The second entry must leave that unchanged;
        // multiplying it in as well would give 15.
        p.specials = {Special{Special::BonusVsAir{1.5f}}, Special{Special::BonusVsAir{0.5f}}};
        sim.projectiles.push_back(p);
        sim.step(sixtieth);
        EXPECT_EQ(lost(sim.enemies[b]), hits_flying ? 30.0f : 0.0f);
    }
}

// The shot's damage goes to nobody, but its pool takes 0.5 * 100 = 50 damage per second from it.
// The other specials travel with the pool instead of being applied by the hit.
TEST(Projectiles, TargetGoneWithoutSplashOnlyReportsAndLaysItsPool) {
    Sim sim = make_sim(field());
    std::size_t e = spawn_at(sim, 1.0f);
    SimProjectile p = arriving(sim, 999, on_path(1.0f), 100.0f);
    p.specials = {Special{Special::Pool{0.5f, 1.0f, 2.0f}}, Special{Special::ArmorShred{3.0f, 4.0f}},
                  Special{Special::Contagion{}}};
    sim.projectiles.push_back(p);
    sim.drain_events();
    sim.step(sixtieth);
    ASSERT_EQ(sim.pools.size(), 1u);
    const ActivePool& pool = sim.pools[0];
    EXPECT_EQ(pool.dps, 50.0f);
    EXPECT_EQ(pool.armor_shred, (PoolShred{3.0f, 4.0f}));
    EXPECT_TRUE(pool.contagion);
    auto events = sim.drain_events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind(), SimEventKind::ProjectileHit);
    EXPECT_EQ(events[1], (SimEvent{SimEvent::PoolCreated{pool.id, 1.0f, 2.0f, on_path(1.0f), 0}}));
    // The pool itself burns the enemy standing in it in the same step, without reports.
    EXPECT_NEAR(lost(sim.enemies[e]), 50.0f * sixtieth, 1e-3f);
    EXPECT_EQ(sim.enemies[e].shred, 3.0f);
    // The mark already holds the values of the next pool: three quarters of the radius, the same
    // damage per second and 0.6 of the duration.
    EXPECT_EQ(sim.enemies[e].contagion_mark, (ContagionMark{0.75f, 50.0f, 2.0f * 0.6f, 0}));
}

TEST(Projectiles, ChainJumpsToNewEnemiesWithFalloff) {
    Sim sim = make_sim(field());
    std::size_t first = spawn_at(sim, 1.0f);
    std::size_t second = spawn_at(sim, 2.5f);
    std::size_t third = spawn_at(sim, 3.5f);
    std::size_t fourth = spawn_at(sim, 5.0f);
    std::size_t far = spawn_at(sim, 8.0f);
    SimProjectile p = arriving(sim, sim.enemies[first].id, on_path(1.0f), 80.0f);
    // Three jumps, each with half the damage of the one before and at most 2 units long: 80, then
    // 40, 20 and 10. The third enemy is 2.5 from the first, so it can only be reached through the
    // second. The last is 3 from the fourth, and the jumps are used up by then.
    p.specials = {Special{Special::Chain{3, 0.5f, 2.0f}}};
    sim.projectiles.push_back(p);
    sim.drain_events();
    sim.step(sixtieth);
    EXPECT_EQ(lost(sim.enemies[first]), 80.0f);
    EXPECT_EQ(lost(sim.enemies[second]), 40.0f);
    EXPECT_EQ(lost(sim.enemies[third]), 20.0f);
    EXPECT_EQ(lost(sim.enemies[fourth]), 10.0f);
    EXPECT_EQ(lost(sim.enemies[far]), 0.0f);
    auto arcs = events_of<SimEvent::ChainArc>(sim.drain_events());
    ASSERT_EQ(arcs.size(), 3u);
    EXPECT_EQ(arcs[0], (SimEvent::ChainArc{on_path(1.0f), on_path(2.5f), 0}));
}

TEST(Projectiles, ChainNeverReturnsToAnEnemyItHit) {
    Sim sim = make_sim(field());
    std::size_t first = spawn_at(sim, 1.0f);
    std::size_t second = spawn_at(sim, 2.0f);
    SimProjectile p = arriving(sim, sim.enemies[first].id, on_path(1.0f), 80.0f);
    // Five jumps are allowed but only one new enemy is near. The chain must end there; jumping
    // back would cost the first enemy another 20.
    p.specials = {Special{Special::Chain{5, 0.5f, 2.0f}}};
    sim.projectiles.push_back(p);
    sim.step(sixtieth);
    EXPECT_EQ(lost(sim.enemies[first]), 80.0f);
    EXPECT_EQ(lost(sim.enemies[second]), 40.0f);
}

TEST(Projectiles, EvasionDrawsOnlyAboveZero) {
    GameConfig c = field();
    EnemyConfig nimble = make_enemy("nimble", 1000.0f, 0.0f);
    nimble.evasion = 0.9f;
    c.enemies.push_back(nimble);
    Sim sim = make_sim(c);
    std::size_t plain = spawn_at(sim, 1.0f);
    std::uint64_t rng = sim.rng;
    sim.projectiles.push_back(arriving(sim, sim.enemies[plain].id, on_path(1.0f), 10.0f));
    sim.step(sixtieth);
    // An enemy without evasion must not use up a random number. The fixed draws expected below
    // depend on this, as an extra draw here would shift them.
    EXPECT_EQ(sim.rng, rng);
    EXPECT_EQ(lost(sim.enemies[plain]), 10.0f);

    // Level 0's first draws are 0.638 and 0.502: both below 0.9, so two dodges.
    std::size_t dodger = spawn_at(sim, 3.0f, 1);
    sim.drain_events();
    for (int i = 0; i < 2; ++i) {
        sim.projectiles.push_back(arriving(sim, sim.enemies[dodger].id, on_path(3.0f), 10.0f));
        sim.step(sixtieth);
    }
    EXPECT_NE(sim.rng, rng);
    EXPECT_EQ(lost(sim.enemies[dodger]), 0.0f);
    EXPECT_EQ(events_of<SimEvent::EnemyDodged>(sim.drain_events()).size(), 2u);
}

TEST(Pools, ArmourShredContagionAndExpiry) {
    Sim sim = make_sim(field());
    std::size_t inside = spawn_at(sim, 1.0f);
    ActivePool pool;
    pool.id = sim.take_id();
    pool.position = on_path(1.0f);
    pool.radius = 1.0f;
    pool.dps = 60.0f;
    pool.time_left = 0.5f;
    pool.duration = 0.5f;
    sim.pools.push_back(pool);
    // 60 damage per second for a quarter of a second is 15.
    sim.step(0.25f);
    EXPECT_EQ(lost(sim.enemies[inside]), 15.0f);
    sim.step(0.25f); // runs out, still deals this step's damage
    EXPECT_EQ(lost(sim.enemies[inside]), 30.0f);
    EXPECT_TRUE(sim.pools.empty());
}

// Marking has to come before burning within a step. The enemy has 1 health and takes 600 / 60 =
// 10, so it would otherwise die unmarked and leave no pool behind.
TEST(Pools, ContagionSpreadsInShrinkingGenerations) {
    GameConfig c = field();
    c.enemies[0].health = 1.0f;
    Sim sim = make_sim(c);
    spawn_at(sim, 1.0f);
    ActivePool pool;
    pool.id = sim.take_id();
    pool.position = on_path(1.0f);
    pool.radius = 2.0f;
    pool.dps = 600.0f;
    pool.time_left = 5.0f;
    pool.duration = 5.0f;
    pool.tower_type = 0;
    pool.contagion = true;
    sim.pools.push_back(pool);
    sim.drain_events();
    sim.step(sixtieth); // the enemy is marked, takes 10 damage and dies
    EXPECT_TRUE(sim.enemies.empty());
    ASSERT_EQ(sim.pools.size(), 2u);
    const ActivePool& child = sim.pools[1];
    // Radius 2 * 0.75 = 1.5 and duration 5 * 0.6 = 3, with the damage per second unchanged.
    EXPECT_EQ(child.radius, 1.5f);
    EXPECT_EQ(child.duration, 3.0f);
    // Still the full duration: a pool born from a death in this step has not been aged yet.
    EXPECT_EQ(child.time_left, 3.0f);
    EXPECT_EQ(child.dps, 600.0f);
    EXPECT_TRUE(child.contagion);
    EXPECT_FALSE(child.armor_shred);
}

TEST(Deaths, RewardWithGoldRushAndScore) {
    GameConfig c = field();
    c.enemies[0].gold_reward = 7;
    Sim sim = make_sim(c);
    spawn_at(sim, 1.0f);
    spawn_at(sim, 2.0f);
    sim.gold_rush_mult = 1.5f;
    sim.gold_rush_timer = 2.0f;
    sim.enemies[0].health = 0.0f;
    sim.drain_events();
    sim.step(sixtieth);
    // 7 * 1.5 = 10.5 gold is paid as 11.
    EXPECT_EQ(sim.gold, 150 + 11);
    EXPECT_EQ(sim.score, 110);
    EXPECT_EQ(sim.stats.kill_gold, 11);
    EXPECT_EQ(sim.stats.killed[0], 1u);
    EXPECT_EQ(events_of<SimEvent::EnemyKilled>(sim.drain_events()).size(), 1u);
    sim.gold_rush_timer = 0.0f;
    // The survivor has moved up to index 0. With the gold rush timer at 0 the multiplier is
    // ignored although it is still set, and the plain 7 is paid.
    sim.enemies[0].health = -5.0f;
    sim.step(sixtieth);
    EXPECT_EQ(sim.gold, 150 + 11 + 7);
}

// Each child stands 0.35 behind the one before: 0.5, then 0.15. The third would be at -0.2 and is
// held at the start of the path.
TEST(Deaths, DeathSpawnsStandBehind) {
    GameConfig c = field();
    EnemyConfig sack = make_enemy("sack", 1000.0f, 0.0f);
    sack.on_death_spawn = DeathSpawn{"dummy", 3};
    c.enemies.push_back(sack);
    Sim sim = make_sim(c);
    spawn_at(sim, 0.5f, 1);
    sim.enemies[0].health = 0.0f;
    sim.step(sixtieth);
    ASSERT_EQ(sim.enemies.size(), 3u);
    EXPECT_EQ(sim.enemies[0].distance, 0.5f);
    EXPECT_FLOAT_EQ(sim.enemies[1].distance, 0.15f);
    EXPECT_EQ(sim.enemies[2].distance, 0.0f);
}

// Every husk dies at once and leaves another. Only enemies present when deaths are handled count
// in that step, which leaves exactly one kill and one waiting child.
TEST(Deaths, BornDeadChildrenWaitForTheNextStep) {
    GameConfig c = field();
    EnemyConfig husk = make_enemy("husk", 0.0f, 0.0f);
    husk.on_death_spawn = DeathSpawn{"husk", 1};
    c.enemies.push_back(husk);
    Sim sim = make_sim(c);
    spawn_at(sim, 1.0f, 1);
    sim.step(sixtieth); // would otherwise never end
    EXPECT_EQ(sim.enemies.size(), 1u);
    EXPECT_EQ(sim.stats.killed[1], 1u);
}

TEST(Deaths, EffectsOnTowersAndDeathBlast) {
    GameConfig c = field();
    EnemyConfig frost = make_enemy("frost", 1000.0f, 0.0f);
    frost.death_effect = DeathEffect{DeathEffect::FreezeTowers{2.0f, 4.0f}};
    EnemyConfig ember = make_enemy("ember", 1000.0f, 0.0f);
    ember.death_effect = DeathEffect{DeathEffect::Embers{2.0f, 3.0f, 0.5f}};
    c.enemies.push_back(frost);
    c.enemies.push_back(ember);
    // Two towers at 100 each cost more than the 150 gold of the normal difficulty.
    c.difficulties.normal.starting_gold = 1000;
    c.towers[0].range = 0.1f; // towers that never fire, to keep the event list short
    Sim sim = make_sim(c);
    build(sim, 0, {4, 3}); // (-0.5, -0.5)
    build(sim, 0, {8, 5}); // far from both
    // Frost dies 1 unit and ember about 1.12 units from the first tower, both within their effect
    // radius of 2. The other enemy is 0.5 from ember and so inside its blast radius of 1.
    std::size_t f = spawn_at(sim, 4.0f, 1);
    std::size_t e = spawn_at(sim, 4.5f, 2);
    std::size_t victim = spawn_at(sim, 5.0f);
    sim.enemies[f].health = 0.0f;
    sim.enemies[e].health = 0.0f;
    sim.enemies[e].death_blast_mark = DeathBlastMark{1.0f, 0.1f, 0};
    sim.drain_events();
    sim.step(sixtieth);
    // The full 4 seconds remain, so tower timers must already have run when deaths are handled in
    // the step.
    EXPECT_EQ(sim.towers[0].disabled_timer, 4.0f);
    EXPECT_EQ(sim.towers[0].embers_timer, 3.0f);
    EXPECT_EQ(sim.towers[0].embers_mult, 0.5f);
    EXPECT_EQ(sim.towers[1].disabled_timer, 0.0f);
    ASSERT_EQ(sim.enemies.size(), 1u);
    EXPECT_EQ(lost(sim.enemies[0]), 100.0f); // a tenth of the dying enemy's maximum health
    auto events = sim.drain_events();
    std::vector<SimEventKind> kinds;
    for (const auto& ev : events)
        kinds.push_back(ev.kind());
    // Each death is settled completely, kill report first and effects next, before the following
    // enemy's turn. The blast is reported ahead of the damage it does.
    EXPECT_EQ(kinds, (std::vector<SimEventKind>{SimEventKind::EnemyKilled, SimEventKind::TowerDisabled,
                                                SimEventKind::EnemyKilled, SimEventKind::TowerEmbered,
                                                SimEventKind::DeathBlast, SimEventKind::EnemyDamaged}));
    (void)victim;
}

// Both endings are due in the same step: no lives are left, and the only wave is empty while the
// last enemy dies.
TEST(Outcome, DefeatIsTestedBeforeVictory) {
    GameConfig c = field();
    c.levels[0].waves = {wave_of({})};
    Sim sim = make_sim(c);
    sim.start_wave(0);
    spawn_at(sim, 1.0f);
    sim.enemies[0].health = 0.0f;
    sim.lives = 0;
    sim.drain_events();
    sim.step(sixtieth);
    EXPECT_EQ(sim.outcome, BattleOutcome::Defeat);
    auto events = sim.drain_events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind(), SimEventKind::Defeat);
    sim.step(sixtieth);
    EXPECT_TRUE(sim.drain_events().empty());
    // No tower with id 1 was built, so the expected error also shows that the state of the battle
    // is checked before the command's contents.
    EXPECT_EQ(sim.apply_command({SimCommand::SetTargeting{1, TargetMode::First}}),
              CommandResult::refused(CommandError::NotRunning));
}

TEST(Outcome, VictoryAfterTheLastKill) {
    GameConfig c = field();
    c.levels[0].waves = {wave_of({})};
    Sim sim = make_sim(c);
    sim.start_wave(0);
    spawn_at(sim, 1.0f);
    sim.step(sixtieth);
    // The last wave has started and has nothing to spawn, but one living enemy is enough to hold
    // back victory.
    EXPECT_EQ(sim.outcome, BattleOutcome::Running);
    sim.enemies[0].health = 0.0f;
    sim.drain_events();
    sim.step(sixtieth);
    EXPECT_EQ(sim.outcome, BattleOutcome::Victory);
    auto events = sim.drain_events();
    // The kill is reported before the victory that it brings about in the same step.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind(), SimEventKind::EnemyKilled);
    EXPECT_EQ(events[1].kind(), SimEventKind::Victory);
}

} // namespace
} // namespace ew::sim

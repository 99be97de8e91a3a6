/*
 * Checks how towers choose what to attack, what their shots carry, how buffs reach them and how
 * beams deal damage. Each test builds a GameConfig, changes the few fields it cares about, makes a
 * Sim, places towers and enemies, and reads the state after one or more steps. Targets,
 * multipliers and reveal flags are worked out inside step, so the checks on them come after it.
 * The second argument of build picks the tower type, while sim.towers keeps build order, so the
 * two indices can differ.
 */
#include <gtest/gtest.h>

#include "fixtures.hpp"

namespace ew::sim {
namespace {

using namespace testing;

// Standing enemies of a great deal of health on the 9-unit straight path along row 2 (world
// z = -1.5, x = distance - 4.5), and plenty of gold.
GameConfig targeting_field() {
    GameConfig c = basic_config();
    // Speed 0 keeps each enemy at the distance it was spawned at, so the expected geometry holds
    // however many steps run.
    c.enemies = {make_enemy("dummy", 1e6f, 0.0f)};
    c.difficulties.normal.starting_gold = 100000;
    return c;
}

// Returns the id and not the index, because a tower remembers its target by id. Reading back()
// needs the spawn to have succeeded, which takes a level with a main path.
std::uint32_t spawn_target_at(Sim& sim, float distance) {
    sim.spawn_enemy(0, 0, 0, distance);
    return sim.enemies.back().id;
}

// First and Strongest give a tie to the later enemy, Nearest to the earlier. In the Nearest tie,
// distances 5 and 3 give x = 0.5 and -1.5, both one unit sideways of the tower at x = -0.5, so
// index 0 wins.
TEST(Targeting, ModesAndTheirTies) {
    struct Case {
        const char* name;
        TargetMode mode;
        std::vector<float> distances;
        // Left empty, the configured health stays; otherwise one entry for each distance.
        std::vector<float> healths;
        std::size_t chosen;
    };
    // The tower stands on cell (4, 3), centre (-0.5, -0.5), range 3.
    const Case cases[] = {
        {"first: furthest along", TargetMode::First, {3.0f, 5.0f, 4.0f}, {}, 1},
        {"first: tie goes to the later", TargetMode::First, {5.0f, 5.0f, 2.0f}, {}, 1},
        {"nearest: closest to the tower", TargetMode::Nearest, {2.0f, 4.5f, 6.0f}, {}, 1},
        {"nearest: tie goes to the earlier", TargetMode::Nearest, {5.0f, 3.0f, 2.0f}, {}, 0},
        {"strongest: most health", TargetMode::Strongest, {3, 4, 5}, {10, 30, 20}, 1},
        {"strongest: tie goes to the later", TargetMode::Strongest, {3, 4, 5}, {30, 30, 20}, 1},
    };
    for (const auto& c : cases) {
        Sim sim = make_sim(targeting_field());
        std::uint32_t tower = build(sim, 0, {4, 3});
        ASSERT_TRUE(sim.apply_command({SimCommand::SetTargeting{tower, c.mode}}).ok());
        std::vector<std::uint32_t> ids;
        for (std::size_t i = 0; i < c.distances.size(); ++i) {
            ids.push_back(spawn_target_at(sim, c.distances[i]));
            // Health is changed after the spawn, so Strongest has to look at the current health
            // and not at the configured value.
            if (!c.healths.empty())
                sim.enemies.back().health = c.healths[i];
        }
        sim.step(sixtieth);
        EXPECT_EQ(sim.towers[0].target, ids[c.chosen]) << c.name;
    }
}

// The positions are multiples of a half, which floats hold exactly, so the first case truly
// compares 1.0 with 1.0. Distance 4.5 puts the enemy at x = 0, about 1.118 from the tower, and so
// outside a range of 1.
TEST(Targeting, AnEnemyAtExactlyTheReachIsInRange) {
    struct Case {
        float range;
        float distance; // along the path; 4.0 stands 1 unit from the tower, 4.5 a little more
        bool targeted;
    };
    const Case cases[] = {{1.0f, 4.0f, true}, {0.999f, 4.0f, false}, {1.0f, 4.5f, false}, {2.0f, 4.0f, true}};
    for (const Case& c : cases) {
        GameConfig config = targeting_field();
        config.towers[0].range = c.range;
        Sim sim = make_sim(config);
        build(sim, 0, {4, 3});
        spawn_target_at(sim, c.distance);
        sim.step(sixtieth);
        EXPECT_EQ(sim.towers[0].target.has_value(), c.targeted) << c.range << " at " << c.distance;
    }
}

// The first tower may attack neither enemy, the second only the flyer. Being able to hit flyers
// gives no reach to burrowed enemies.
TEST(Targeting, FlyersAndBurrowersNeedTheRightTower) {
    GameConfig c = targeting_field();
    EnemyConfig bat = make_enemy("bat", 1e6f, 0.0f);
    bat.is_flying = true;
    c.enemies.push_back(bat);
    EnemyConfig mole = make_enemy("mole", 1e6f, 0.0f);
    mole.burrow = Burrow{0.0f, 1.0f};
    c.enemies.push_back(mole);
    c.towers.push_back(make_tower("skyhunter"));
    c.towers[1].can_target_flying = true;
    Sim sim = make_sim(c);
    build(sim, 0, {4, 3});
    build(sim, 1, {5, 3});
    sim.spawn_enemy(1, 0, 0, 4.5f);
    // The mole is a little further along than the bat, so a tower that wrongly accepted it would
    // prefer it in the default mode.
    sim.spawn_enemy(2, 0, 0, 4.6f);
    sim.step(sixtieth);
    EXPECT_FALSE(sim.towers[0].target);
    EXPECT_EQ(sim.towers[1].target, sim.enemies[0].id);
}

TEST(Targeting, CooldownFloorAndFirstShot) {
    GameConfig c = targeting_field();
    // A rate of 0 has no finite interval between shots. The cooldown expected below is 100, the
    // same as for a rate of 0.01.
    c.towers[0].fire_rate = 0.0f;
    Sim sim = make_sim(c);
    build(sim, 0, {4, 3});
    for (int i = 0; i < 10; ++i)
        sim.step(sixtieth); // nobody in range: the cooldown waits at 0
    EXPECT_EQ(sim.towers[0].cooldown, 0.0f);
    spawn_target_at(sim, 4.0f);
    sim.drain_events();
    sim.step(sixtieth);
    // The enemy is shot in the first step it can be reached, since the cooldown had stopped at 0
    // and not gone negative. The new cooldown is still whole: this step's time is not taken off
    // it.
    EXPECT_EQ(sim.towers[0].cooldown, 100.0f);
    auto fired = events_of<SimEvent::TowerFired>(sim.drain_events());
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].tower_id, sim.towers[0].id);
}

// A projectile takes a copy of what its tower can do when fired, with the synergy's share already
// worked in, so each field set here must turn up on it.
TEST(Targeting, ProjectileCarriesTheTowersNumbers) {
    GameConfig c = targeting_field();
    c.towers[0].specials = {Special{Special::Stun{0.5f}}};
    c.towers[0].splash_radius = 1.5f;
    c.towers[0].slow_factor = 0.25f;
    c.towers[0].damage_type = DamageType::Magic;
    // The synergy pairs the arbalest with itself, so it takes two arbalests standing close
    // together to switch it on.
    c.synergies = {SynergyConfig{
        "self", "", "", "arbalest", "arbalest", 2, 2.0f, 1.0f, 1.0f, {Special{Special::Reveal{}}}, false}};
    Sim sim = make_sim(c);
    build(sim, 0, {4, 3});
    build(sim, 0, {3, 3});
    spawn_target_at(sim, 4.0f);
    sim.step(sixtieth);
    ASSERT_EQ(sim.projectiles.size(), 2u);
    const SimProjectile& p = sim.projectiles[0];
    EXPECT_EQ(p.damage, 20.0f); // damage times the synergy's factor
    // The tower's own specials come first and the synergy's are appended; the comparison depends
    // on that order.
    EXPECT_EQ(p.specials, (std::vector<Special>{Special{Special::Stun{0.5f}}, Special{Special::Reveal{}}}));
    EXPECT_EQ(p.splash_radius, 1.5f);
    EXPECT_EQ(p.slow_factor, 0.25f);
    EXPECT_EQ(p.damage_type, DamageType::Magic);
    EXPECT_EQ(p.origin, sim.towers[0].position);
    // Towers, enemies and projectiles draw ids from one counter. The enemy takes the last tower's
    // id + 1, so the first projectile gets + 2.
    EXPECT_EQ(p.id, sim.towers.back().id + 2); // ids in tower order after the enemy's
}

// Each factor is settled on its own: the strongest aura in reach wins and auras do not multiply.
// The arbalest gets damage 1.5 from the drum, not 1.2 x 1.5 = 1.8, yet its range and fire rate
// come from the banner.
TEST(TowerBuffs, SupportAurasTakeTheStrongestAndNeverTheirOwn) {
    GameConfig c = targeting_field();
    TowerConfig weak = make_tower("banner", 10, 3.0f);
    weak.attack = AttackKind{AttackKind::Support{1.2f, 1.1f, 1.3f}};
    TowerConfig strong = make_tower("drum", 10, 3.0f);
    strong.attack = AttackKind{AttackKind::Support{1.5f, 1.0f, 1.0f}};
    c.towers.push_back(weak);
    c.towers.push_back(strong);
    Sim sim = make_sim(c);
    build(sim, 1, {4, 4});
    build(sim, 2, {5, 4});
    // Type 0 is built last, so the arbalest is towers[2] below, the banner towers[0] and the drum
    // towers[1].
    build(sim, 0, {4, 5});
    sim.step(sixtieth);
    EXPECT_EQ(sim.towers[0].damage_mult, 1.5f); // from the drum only
    EXPECT_EQ(sim.towers[0].fire_rate_mult, 1.0f);
    EXPECT_EQ(sim.towers[1].damage_mult, 1.2f); // from the banner only
    EXPECT_EQ(sim.towers[1].fire_rate_mult, 1.3f);
    EXPECT_EQ(sim.towers[2].damage_mult, 1.5f);
    EXPECT_EQ(sim.towers[2].range_mult, 1.1f);
    EXPECT_EQ(sim.towers[2].fire_rate_mult, 1.3f);
    EXPECT_FALSE(sim.towers[0].target); // supports attack nothing

    sim.towers[1].disabled_timer = sixtieth / 2.0f; // runs out during the phase, still no aura
    sim.step(sixtieth);
    // With the drum silent the arbalest falls back to the banner's 1.2, which shows that the
    // factors are worked out afresh in each step.
    EXPECT_EQ(sim.towers[2].damage_mult, 1.2f);
}

TEST(TowerBuffs, LevelRangeShrinesWarHornAndEmbers) {
    GameConfig c = targeting_field();
    c.levels[0].map.shrines = {{4, 5}};
    // Range modifiers multiply, 0.5 x 0.8 = 0.4, while shrine modifiers do not: the result is 1.5
    // and 2.0, not the products 1.65 and 2.4. An empty list lets a modifier count here, and the
    // entry limited to 3 must stay out.
    c.levels[0].modifiers = {{{}, {ModifierKind::TowerRange{0.5f}}},
                             {{}, {ModifierKind::TowerRange{0.8f}}},
                             {{}, {ModifierKind::Shrines{1.1f, 1.2f}}},
                             {{}, {ModifierKind::Shrines{1.5f, 2.0f}}},
                             {{3}, {ModifierKind::Shrines{9.0f, 9.0f}}}};
    Sim sim = make_sim(c);
    build(sim, 0, {4, 5});
    // This tower stands off the shrine and shows what the level alone does.
    build(sim, 0, {6, 5});
    // Both timers are longer than the step, so the horn and the embers are still running when the
    // factors are worked out.
    sim.war_horn_mult = 1.5f;
    sim.war_horn_timer = 1.0f;
    sim.towers[1].embers_mult = 0.5f;
    sim.towers[1].embers_timer = 1.0f;
    sim.step(sixtieth);
    EXPECT_EQ(sim.towers[0].damage_mult, 1.5f);
    // Compared with a tolerance, since 0.8 has no exact float and the order of the multiplications
    // may change the last bit.
    EXPECT_FLOAT_EQ(sim.towers[0].range_mult, 0.4f * 2.0f);
    EXPECT_EQ(sim.towers[0].fire_rate_mult, 1.5f);
    EXPECT_EQ(sim.towers[1].damage_mult, 1.0f);
    EXPECT_FLOAT_EQ(sim.towers[1].range_mult, 0.4f);
    // Horn and embers multiply: 1.5 x 0.5 = 0.75. The embers belong to one tower, so the other
    // keeps the full 1.5.
    EXPECT_EQ(sim.towers[1].fire_rate_mult, 0.75f);
}

TEST(Reveal, UncoversBurrowedEnemiesInRange) {
    GameConfig c = targeting_field();
    c.enemies[0].burrow = Burrow{0.0f, 1.0f};
    c.towers.push_back(make_tower("seer", 10, 2.0f));
    c.towers[1].specials = {Special{Special::Reveal{}}};
    Sim sim = make_sim(c);
    build(sim, 0, {4, 3});
    build(sim, 1, {4, 1});
    spawn_target_at(sim, 4.0f); // in both towers' reach
    spawn_target_at(sim, 7.5f); // outside the seer's
    sim.step(sixtieth);
    EXPECT_TRUE(sim.enemies[0].revealed);
    EXPECT_FALSE(sim.enemies[1].revealed);
    // The seer comes after this tower in the list, yet its reveal already counts in the same step.
    // Revealing must therefore be finished for all towers before any of them picks a target.
    EXPECT_EQ(sim.towers[0].target, sim.enemies[0].id);
    // The flag does not stick: once the seer is disabled, the next step hides the enemy again and
    // the arbalest loses its target.
    sim.towers[1].disabled_timer = 5.0f;
    sim.step(sixtieth);
    EXPECT_FALSE(sim.enemies[0].revealed);
    EXPECT_FALSE(sim.towers[0].target);
}

// A range of 10 covers the whole path, so the choice of targets never depends on reach. The beam
// gains 0.5 a second up to a factor of 3.
GameConfig beam_field(std::uint32_t splits) {
    GameConfig c = targeting_field();
    c.towers[0].attack = AttackKind{AttackKind::Beam{0.5f, 3.0f}};
    c.towers[0].range = 10.0f;
    c.towers[0].damage = 4.0f;
    // The splits are spread over two specials to show that they add up. The test for zero also
    // keeps the unsigned splits - 1 from wrapping round.
    if (splits)
        c.towers[0].specials = {Special{Special::Split{splits - 1}}, Special{Special::Split{1}}};
    return c;
}

TEST(Beam, RampsOnOneTargetAndRestartsOnANewOne) {
    Sim sim = make_sim(beam_field(0));
    build(sim, 0, {4, 3});
    spawn_target_at(sim, 6.0f);
    // 16 steps of 0.25 s make 4 s, and 1 + 4 x 0.5 = 3 reaches the cap exactly.
    for (int i = 0; i < 16; ++i)
        sim.step(0.25f);
    EXPECT_EQ(sim.towers[0].beam_mult, 3.0f);
    EXPECT_EQ(sim.towers[0].beam_time, 4.0f);
    spawn_target_at(sim, 7.0f); // further along: the tower switches
    sim.step(0.25f);
    // The time is reset and then advanced by this step before the factor is taken, so a new target
    // starts at 1.125 and not at 1.
    EXPECT_EQ(sim.towers[0].beam_mult, 1.0f + 0.25f * 0.5f);
    // With nobody left the beam must forget its targets and its ramp, or the next enemy would be
    // hit at an old factor.
    sim.enemies.clear();
    sim.step(0.25f);
    EXPECT_EQ(sim.towers[0].beam_mult, 1.0f);
    EXPECT_TRUE(sim.towers[0].beam_targets.empty());
}

TEST(Beam, SplitStrikesThoseNearestTheTargetAndReportsTwiceASecond) {
    Sim sim = make_sim(beam_field(2));
    // From here the enemy at distance 1 is the nearest to the tower but the furthest from the
    // target, so measuring from the wrong one would show.
    build(sim, 0, {0, 3}); // at the start of the path
    std::uint32_t target = spawn_target_at(sim, 6.0f);
    std::uint32_t far_from_target = spawn_target_at(sim, 1.0f);
    std::uint32_t next_to = spawn_target_at(sim, 5.0f);
    std::uint32_t close = spawn_target_at(sim, 4.0f);
    sim.drain_events();
    sim.step(0.25f);
    // The target leads, then the two extra ones by their distance from it: 1 for the enemy at 5, 2
    // for the one at 4. The enemy at 1 is 5 away and is left out.
    EXPECT_EQ(sim.towers[0].beam_targets, (std::vector<std::uint32_t>{target, next_to, close}));
    // Health falls in each step, but the damage event waits until half a second has gathered.
    EXPECT_TRUE(events_of<SimEvent::EnemyDamaged>(sim.drain_events()).empty());
    // The first step deals 4 x 1.125 x 0.25 = 1.125 to each target.
    const float dealt = 4.0f * (1.0f + 0.25f * 0.5f) * 0.25f;
    // Floats just under 1e6 lie 0.0625 apart, so the result is exact and can be compared for
    // equality.
    EXPECT_EQ(sim.enemies[0].health, 1e6f - dealt);
    EXPECT_EQ(sim.enemies[1].health, 1e6f);
    EXPECT_EQ(sim.stats.damage_by_tower[0], 3 * dealt);
    sim.step(0.25f);
    auto reports = events_of<SimEvent::EnemyDamaged>(sim.drain_events());
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].id, target);
    // The report is the present rate times half a second, 4 x 1.25 x 0.5 = 2.5. It is not the sum
    // of the two steps, which is 1.125 + 1.25 = 2.375.
    EXPECT_EQ(reports[0].amount, 4.0f * (1.0f + 0.5f * 0.5f) * 0.5f);
    EXPECT_FALSE(reports[0].area);
    (void)far_from_target;
}

// The synergy is the only source of the death blast here, so the mark shows that synergy specials
// travel with a beam as they do with a projectile. One step is enough, as a beam has no flight
// time.
TEST(Beam, DeathBlastMarkFromTheBeam) {
    GameConfig c = beam_field(0);
    c.synergies = {SynergyConfig{"self",
                                 "",
                                 "",
                                 "arbalest",
                                 "arbalest",
                                 2,
                                 1.0f,
                                 1.0f,
                                 1.0f,
                                 {Special{Special::DeathBlast{2.0f, 0.25f}}},
                                 false}};
    Sim sim = make_sim(c);
    build(sim, 0, {4, 3});
    build(sim, 0, {5, 3});
    spawn_target_at(sim, 4.0f);
    sim.step(sixtieth);
    EXPECT_EQ(sim.enemies[0].death_blast_mark, (DeathBlastMark{2.0f, 0.25f, 0}));
}

} // namespace
} // namespace ew::sim

/*
 * Checks how a hit turns into lost health, shield, statistics and events, and which statuses it
 * leaves on its target. The tests put an enemy into the wanted state by writing its fields, call
 * damage_enemy or apply_hit_effects directly, and read the result from the battle. No test here
 * steps the simulation, so timers keep the values they were given and nothing else touches the
 * enemy between setup and check. Damage and hit effects are separate calls: the amount passed to
 * apply_hit_effects only scales effects such as burn. The last test covers comparison and lookup
 * of specials without a battle.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ew/sim/sim/tower_trait_effects.hpp"
#include "fixtures.hpp"

namespace ew::sim {
namespace {

using namespace testing;

// A battle with one enemy of 100 health standing on the path, and a tower type whose ground
// damage factor is 0.5.
Sim one_enemy() {
    GameConfig c = basic_config();
    c.towers[0].ground_damage_mult = 0.5f;
    // This becomes tower type 1, which leaves damage unscaled, while type 0 halves it against
    // ground enemies. The order matters: the tests pick their source by index, and damage_by_tower
    // is expected to have exactly these two entries.
    c.towers.push_back(make_tower("plain"));
    // Stun immunity on the shared type is what SpecialsLeaveTheirStatus relies on. A test that
    // needs a stun to land has to build its own battle from basic_config.
    c.enemies[0].immune = {Immunity::Stun};
    Sim sim = make_sim(c);
    sim.spawn_enemy(0, 0, 0, 1.0f);
    // Drops whatever spawning queued, so that the events found later come from the call under
    // test. The checks for an empty event list depend on this.
    sim.drain_events();
    return sim;
}

// One hit and its outcome. `setup` changes the fresh enemy before the hit; `health` and `shield`
// are what remains afterwards, `credited` is the total booked to the source, and `reported` is the
// amount in the event. The last two can differ, since credit stops at what the enemy had left.
struct DamageCase {
    const char* name;
    std::function<void(SimEnemy&)> setup;
    float amount;
    DamageType type;
    bool pierce;
    DamageSource source;
    float health;
    float shield;
    float credited;
    std::optional<float> reported; // absent: no event
};

// Each row isolates one rule of the damage calculation, or the order of two. Hits that are refused
// outright, such as a zero amount, a dead target or a hidden burrowed enemy, leave no event,
// whereas a hit resisted down to zero still reports 0.
TEST(DamageEnemy, Pipeline) {
    const auto none = [](SimEnemy&) {};
    const auto physical = DamageType::Physical;
    const auto magic = DamageType::Magic;
    const auto halving = DamageSource::tower(0);
    const auto plain = DamageSource::tower(1);
    const auto ability = DamageSource::ability();
    // Some rows traced: 12 physical against armour 10 would leave 2, but at least 20 % of the hit
    // passes, so 2.4 is dealt and 97.6 health remains. At 30 the subtraction leaves 20, well above
    // the floor of 6.
    const DamageCase cases[] = {
        {"zero amount does nothing", none, 0.0f, physical, false, plain, 100, 0, 0, {}},
        {"negative amount does nothing", none, -5.0f, magic, false, plain, 100, 0, 0, {}},
        {"dead enemy takes nothing",
         [](SimEnemy& e) { e.health = 0.0f; },
         10,
         magic,
         false,
         plain,
         0,
         0,
         0,
         {}},
        {"plain hit", none, 20, physical, false, plain, 80, 0, 20, 20.0f},
        {"ground factor on a ground enemy", none, 20, physical, false, halving, 90, 0, 10, 10.0f},
        {"ground factor skips flyers", [](SimEnemy& e) { e.flying = true; }, 20, physical, false, halving, 80,
         0, 20, 20.0f},
        {"vulnerable while its timer runs",
         [](SimEnemy& e) {
             // The multiplier and its timer must both be set, because the multiplier counts only
             // while the timer is above zero: 20 * 1.5 = 30 here, but plain 20 in the next row.
             e.vulnerable_mult = 1.5f;
             e.vulnerable_timer = 1.0f;
         },
         20, magic, false, plain, 70, 0, 30, 30.0f},
        {"vulnerable ignored after its timer", [](SimEnemy& e) { e.vulnerable_mult = 1.5f; }, 20, magic,
         false, plain, 80, 0, 20, 20.0f},
        {"armour floor keeps 20 %", [](SimEnemy& e) { e.armor = 10.0f; }, 12, physical, false, plain, 97.6f,
         0, 2.4f, 2.4f},
        {"armour subtracts", [](SimEnemy& e) { e.armor = 10.0f; }, 30, physical, false, plain, 80, 0, 20,
         20.0f},
        {"shred cancels armour",
         [](SimEnemy& e) {
             // Shred of 12 exceeds the armour of 10. Effective armour stops at zero, so the hit
             // deals 30 and not 32.
             e.armor = 10.0f;
             e.shred = 12.0f;
         },
         30, physical, false, plain, 70, 0, 30, 30.0f},
        {"magic skips armour", [](SimEnemy& e) { e.armor = 10.0f; }, 30, magic, false, plain, 70, 0, 30,
         30.0f},
        {"armour pierce skips armour", [](SimEnemy& e) { e.armor = 10.0f; }, 30, physical, true, plain, 70, 0,
         30, 30.0f},
        {"full resist still reports", [](SimEnemy& e) { e.resists[0] = 1.0f; }, 30, physical, false, plain,
         100, 0, 0, 0.0f},
        {"magic resist", [](SimEnemy& e) { e.resists[1] = 0.25f; }, 40, magic, false, plain, 70, 0, 30,
         30.0f},
        {"shield first, overkill not credited",
         [](SimEnemy& e) {
             // Of the 50 damage the shield takes 20 and the other 30 reach 10 health, leaving -20.
             // Credit is 20 + 10 = 30, but the event still reports the full 50.
             e.shield = 20.0f;
             e.health = 10.0f;
         },
         50, magic, false, plain, -20, 0, 30, 50.0f},
        {"shield soaks a small hit", [](SimEnemy& e) { e.shield = 20.0f; }, 15, magic, false, plain, 100, 5,
         15, 15.0f},
        {"burrowed and hidden",
         [](SimEnemy& e) { e.burrowed = true; },
         30,
         magic,
         false,
         plain,
         100,
         0,
         0,
         {}},
        {"burrowed but revealed",
         [](SimEnemy& e) {
             e.burrowed = true;
             // Being revealed lifts the protection of burrowing, so the same hit that did nothing
             // in the row before now lands in full.
             e.revealed = true;
         },
         30, physical, false, plain, 70, 0, 30, 30.0f},
        {"ethereal shrugs off physical",
         [](SimEnemy& e) { e.ethereal = true; },
         30,
         physical,
         false,
         plain,
         100,
         0,
         0,
         {}},
        {"ethereal takes magic", [](SimEnemy& e) { e.ethereal = true; }, 30, magic, false, plain, 70, 0, 30,
         30.0f},
        {"ethereal revealed takes physical",
         [](SimEnemy& e) {
             e.ethereal = true;
             e.revealed = true;
         },
         30, physical, false, plain, 70, 0, 30, 30.0f},
        {"ability damage", none, 25, magic, false, ability, 75, 0, 25, 25.0f},
    };
    for (const auto& c : cases) {
        // A new battle for every row keeps health, statistics and events from adding up across
        // rows.
        Sim sim = one_enemy();
        c.setup(sim.enemies[0]);
        sim.damage_enemy(0, c.amount, c.type, c.pierce, c.source, true, true);
        const SimEnemy& e = sim.enemies[0];
        EXPECT_FLOAT_EQ(e.health, c.health) << c.name;
        EXPECT_FLOAT_EQ(e.shield, c.shield) << c.name;
        // Ability damage has a total of its own. Its source names no tower type, so it must not be
        // used as an index into damage_by_tower.
        float credited = c.source.kind == DamageSourceKind::Ability
                             ? sim.stats.ability_damage
                             : sim.stats.damage_by_tower[c.source.tower_type];
        EXPECT_FLOAT_EQ(credited, c.credited) << c.name;
        auto events = events_of<SimEvent::EnemyDamaged>(sim.events);
        // This tests whether a value is present, not whether it is nonzero: the full resist row
        // holds 0.0f and still requires an event.
        if (c.reported) {
            // ASSERT rather than EXPECT, because the lines below index events[0] and must not run
            // on an empty list.
            ASSERT_EQ(events.size(), 1u) << c.name;
            EXPECT_FLOAT_EQ(events[0].amount, *c.reported) << c.name;
            EXPECT_TRUE(events[0].area);
            EXPECT_EQ(events[0].source, c.source);
        } else {
            EXPECT_TRUE(events.empty()) << c.name;
        }
    }
}

// A type index of 99 lies beyond the two configured towers. The enemy still loses the full 10
// health, but there is no factor to apply and no entry to credit, and the statistics must not grow
// to make room.
TEST(DamageEnemy, UnknownTowerTypeIsNeitherScaledNorCredited) {
    Sim sim = one_enemy();
    sim.damage_enemy(0, 10.0f, DamageType::Magic, false, DamageSource::tower(99), false, false);
    EXPECT_EQ(sim.enemies[0].health, 90.0f);
    EXPECT_EQ(sim.stats.damage_by_tower, (std::vector<float>{0.0f, 0.0f}));
    EXPECT_EQ(sim.stats.ability_damage, 0.0f);
    EXPECT_TRUE(sim.events.empty());
}

// Builds a bare projectile from tower type 1. That index is what later shows up as burn_source and
// in the death blast mark.
SimProjectile hit_with(std::vector<Special> specials, float slow = 0.0f) {
    SimProjectile p;
    p.tower_type = 1;
    p.slow_factor = slow;
    p.specials = std::move(specials);
    return p;
}

TEST(HitEffects, SlowKeepsTheLargestAndRestartsItsTimer) {
    Sim sim = one_enemy();
    SimEnemy& e = sim.enemies[0];
    sim.apply_hit_effects(0, hit_with({}, 0.5f), 10.0f);
    EXPECT_EQ(e.slow, 0.5f);
    EXPECT_EQ(e.slow_timer, 3.0f);
    // Running the timer down by hand makes the restart visible: the weaker 0.2 slow leaves the
    // factor at 0.5 but sets the timer back to 3.
    e.slow_timer = 1.0f;
    sim.apply_hit_effects(0, hit_with({}, 0.2f), 10.0f);
    EXPECT_EQ(e.slow, 0.5f);
    EXPECT_EQ(e.slow_timer, 3.0f);
}

TEST(HitEffects, StunKeepsTheLongerOfItsTimerAndTheNewDuration) {
    struct Case {
        float timer;
        float stun;
        float after;
    };
    const Case cases[] = {{0.0f, 3.0f, 3.0f}, {0.5f, 3.0f, 3.0f}, {5.0f, 3.0f, 5.0f}, {3.0f, 3.0f, 3.0f}};
    for (const Case& c : cases) {
        // Uses basic_config because the type made by one_enemy is immune to stuns. The new timer
        // is the larger of the two values, so 5 stays 5 and 0.5 becomes 3; they are not added.
        GameConfig config = basic_config();
        Sim sim = make_sim(config);
        sim.spawn_enemy(0, 0, 0, 1.0f);
        sim.enemies[0].stun_timer = c.timer;
        sim.apply_hit_effects(0, hit_with({Special{Special::Stun{c.stun}}}), 20.0f);
        EXPECT_EQ(sim.enemies[0].stun_timer, c.after) << c.timer << " then " << c.stun;
    }
}

TEST(HitEffects, SpecialsLeaveTheirStatus) {
    Sim sim = one_enemy();
    SimEnemy& e = sim.enemies[0];
    // The enemy starts with older statuses so that replacing and keeping can be told apart. The
    // burn is overwritten, while the stronger shred keeps both its amount and its timer.
    e.burn_dps = 1.0f;
    e.burn_timer = 9.0f;
    e.stun_timer = 0.5f;
    e.shred = 4.0f;
    e.shred_timer = 6.0f;
    sim.apply_hit_effects(
        0,
        hit_with({Special{Special::Burn{0.25f, 2.0f}}, Special{Special::Stun{3.0f}},
                  Special{Special::Vulnerable{1.5f, 4.0f}}, Special{Special::ArmorShred{2.0f, 1.0f}},
                  Special{Special::DeathBlast{3.0f, 0.1f}}, Special{Special::Reveal{}}}),
        20.0f);
    // The fraction applies to the hit's damage: 0.25 * 20 = 5 per second.
    EXPECT_EQ(e.burn_dps, 5.0f);
    EXPECT_EQ(e.burn_timer, 2.0f); // a shorter burn shortens the burn
    EXPECT_EQ(e.burn_source, 1u);
    EXPECT_EQ(e.stun_timer, 0.5f); // this type is stun-immune
    EXPECT_EQ(e.vulnerable_mult, 1.5f);
    EXPECT_EQ(e.vulnerable_timer, 4.0f);
    EXPECT_EQ(e.shred, 4.0f);
    EXPECT_EQ(e.shred_timer, 6.0f);
    EXPECT_EQ(e.death_blast_mark, (DeathBlastMark{3.0f, 0.1f, 1}));
}

TEST(HitEffects, ImmunitiesBlockBurnSlowAndStunOnly) {
    GameConfig c = basic_config();
    // Only these three immunities are set, and the vulnerable and shred specials in the same hit
    // still take effect.
    c.enemies[0].immune = {Immunity::Burn, Immunity::Slow, Immunity::Stun};
    Sim sim = make_sim(c);
    sim.spawn_enemy(0, 0, 0, 0.0f);
    sim.apply_hit_effects(
        0,
        hit_with({Special{Special::Burn{1.0f, 2.0f}}, Special{Special::Stun{3.0f}},
                  Special{Special::Vulnerable{2.0f, 4.0f}}, Special{Special::ArmorShred{2.0f, 1.0f}}},
                 0.5f),
        20.0f);
    const SimEnemy& e = sim.enemies[0];
    EXPECT_EQ(e.burn_timer, 0.0f);
    EXPECT_EQ(e.slow_timer, 0.0f);
    EXPECT_EQ(e.stun_timer, 0.0f);
    EXPECT_EQ(e.vulnerable_timer, 4.0f);
    EXPECT_EQ(e.shred, 2.0f);
}

TEST(HitEffects, KillingHitLeavesNothing) {
    Sim sim = one_enemy();
    // A target already below zero health stands for one killed by the hit itself. The effects must
    // then be skipped as a whole, including the death blast mark.
    sim.enemies[0].health = -1.0f;
    sim.apply_hit_effects(
        0, hit_with({Special{Special::Stun{3.0f}}, Special{Special::DeathBlast{3.0f, 0.1f}}}, 0.5f), 20.0f);
    EXPECT_EQ(sim.enemies[0].slow, 0.0f);
    EXPECT_FALSE(sim.enemies[0].death_blast_mark);
}

// Equality looks at the alternative and its fields. A bonus_vs_air of 2 therefore differs from a
// vs_slowed of 2, and a NaN duration makes a special unequal even to a copy of itself, as usual
// for floats.
TEST(Specials, EqualityAndLookups) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ((Special{Special::Chain{2, 0.5f, 3.0f}}), (Special{Special::Chain{2, 0.5f, 3.0f}}));
    EXPECT_NE((Special{Special::Chain{2, 0.5f, 3.0f}}), (Special{Special::Chain{3, 0.5f, 3.0f}}));
    EXPECT_NE((Special{Special::Stun{nan}}), (Special{Special::Stun{nan}}));
    EXPECT_NE((Special{Special::BonusVsAir{2.0f}}), (Special{Special::VsSlowed{2.0f}}));
    SimTower t;
    // Only the synergy list is filled. specials_any_eq finds the entry there, while
    // specials_contain sees just the list it is handed and finds nothing.
    t.synergy_specials = {Special{Special::Reveal{}}};
    EXPECT_TRUE(specials_any_eq(t, Special{Special::Reveal{}}));
    EXPECT_FALSE(specials_any_eq(t, Special{Special::ArmorPierce{}}));
    EXPECT_FALSE(specials_contain(t.specials, Special{Special::Reveal{}}));
}

} // namespace
} // namespace ew::sim

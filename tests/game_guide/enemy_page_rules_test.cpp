// The enemy page's numbers: health for the level, speed words, bounty rounding, and the tower
// verdicts with their order.

#include <gtest/gtest.h>

#include <cmath>

#include "ui/guide/enemy_page_rules.hpp"

namespace {

// Calls the enemy page's rule functions directly with small hand-made inputs and compares the
// text, number or order they return; no game or window is needed. The speed, bounty and health
// tests pass plain values, with a small level for the health range. The tower tests build
// configurations through one helper, check the verdict for a single tower, then the filtering and
// sorting of a whole list. The tests share no state, so they can run in any order.
TEST(EnemyPage, SpeedWordsAtTheirBoundaries) {
    struct Case {
        float speed;
        float mult;
        const char* text;
    };
    // The word follows the product of speed and multiplier: 2.0 x 1.2 = 2.4 is Fast. Upper bounds
    // are inclusive, so 1.5 is still Slow and 3 still Fast.
    const Case cases[] = {{1.5f, 1.0f, "Slow (1.5)"},      {1.6f, 1.0f, "Steady (1.6)"},
                          {2.0f, 1.2f, "Fast (2.4)"},      {3.0f, 1.0f, "Fast (3)"},
                          {3.5f, 1.0f, "Very fast (3.5)"}, {4.0f, 1.0f, "Very fast (4)"}};
    for (const Case& c : cases)
        EXPECT_EQ(ew::guide_speed_text(c.speed, c.mult), c.text) << c.speed << " x " << c.mult;
}

TEST(EnemyPage, BountyRoundsHalfAwayFromZeroAndSaturates) {
    // 8.75 becomes 9 and 2.5 becomes 3; rounding halves to even would give 2 for the second.
    EXPECT_EQ(ew::guide_bounty(7, 1.25f), 9);
    EXPECT_EQ(ew::guide_bounty(5, 0.5f), 3);
    EXPECT_EQ(ew::guide_bounty(-5, 0.5f), -3);
    // The product, 4000000000, does not fit a 32-bit int, so the result stops at the largest one.
    EXPECT_EQ(ew::guide_bounty(2000000000, 2.0f), 2147483647);
    EXPECT_EQ(ew::guide_bounty(10, std::nanf("")), 0);
}

TEST(EnemyPage, HealthIsOneNumberOrARangeOverItsWaves) {
    ew::sim::LevelConfig flat;
    flat.waves.resize(6);
    ew::GuideEntry entry;
    // Each pair is a wave number counted from 1 and an enemy count. wave_hp_mult counts from 0, so
    // waves 2 and 5 become arguments 1 and 4 below.
    entry.appearances = {{2, 3}, {5, 4}};
    EXPECT_EQ(ew::guide_health_text(100.0f, 1.2f, flat, entry), "120");
    ew::sim::LevelConfig ramp = flat;
    ramp.hp_ramp = 0.1f;
    const float lo = 120.0f * ramp.wave_hp_mult(1);
    const float hi = 120.0f * ramp.wave_hp_mult(4);
    // Without a real difference the range would shrink to one number and the next check would
    // prove nothing.
    ASSERT_GT(hi, lo);
    EXPECT_EQ(ew::guide_health_text(100.0f, 1.2f, ramp, entry),
              std::to_string(int(std::nearbyint(lo))) + " to " + std::to_string(int(std::nearbyint(hi))));
    // Released only: the base health, no wave factor.
    EXPECT_EQ(ew::guide_health_text(100.0f, 1.2f, ramp, ew::GuideEntry{}), "120");
}

ew::sim::TowerConfig tower(const char* id, std::uint64_t unlock) {
    ew::sim::TowerConfig t;
    t.id = id;
    t.name = id;
    t.unlock_level = unlock;
    t.damage = 10.0f;
    return t;
}

TEST(EnemyPage, VerdictThresholds) {
    ew::sim::TowerConfig ground = tower("a", 0);
    ew::sim::TowerConfig air = ground;
    air.can_target_flying = true;
    struct Case {
        const ew::sim::TowerConfig* tower;
        float e;
        bool flying;
        const char* text;
        float green; // identifies the colour: red 0.36, gold 0.77, green 0.8
    };
    // Effectiveness does not matter when the tower cannot reach a flyer. 0.001 already reads as
    // immune, and 0.6 is the lowest gold value tested, with 0.59 red.
    const Case cases[] = {
        {&ground, 1.0f, true, "cannot hit it", 0.36f}, {&air, 0.001f, false, "immune", 0.36f},
        {&air, 0.95f, true, "full damage", 0.8f},      {&air, 0.6f, false, "60% damage", 0.77f},
        {&air, 0.59f, false, "59% damage", 0.36f},
    };
    for (const Case& c : cases) {
        const ew::Verdict v = ew::tower_verdict({c.tower, c.e}, c.flying);
        EXPECT_EQ(v.text, c.text) << c.e;
        EXPECT_FLOAT_EQ(v.colour.g, c.green) << c.e;
    }
}

TEST(EnemyPage, BuildableTowersBestFirstEqualsInConfigurationOrder) {
    // The list is collected for level 2, so the tower unlocked at 3 drops out, as does the support
    // tower.
    std::vector<ew::sim::TowerConfig> towers = {tower("plain1", 0), tower("late", 3), tower("support", 0),
                                                tower("magic", 0), tower("plain2", 0)};
    towers[2].attack.value = ew::sim::AttackKind::Support{};
    towers[3].damage_type = ew::sim::DamageType::Magic;
    ew::sim::EnemyConfig plated;
    // Halves physical damage only, which lifts the magic tower above the two plain ones; those tie
    // and keep their listed order.
    plated.physical_resist = 0.5f;
    const auto ratings = ew::collect_buildable_towers(towers, 2, plated);
    std::vector<std::string> order;
    for (const auto& r : ratings)
        order.push_back(r.tower->id);
    EXPECT_EQ(order, (std::vector<std::string>{"magic", "plain1", "plain2"}));
    EXPECT_GT(ratings[0].effectiveness, ratings[1].effectiveness);
    EXPECT_EQ(ratings[1].effectiveness, ratings[2].effectiveness);
}

} // namespace

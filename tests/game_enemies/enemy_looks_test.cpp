/*
 * Pins down the small functions that turn an enemy's numbers into its look: heights, health bar,
 * phase, camera shake, side offset and hit flash. They work on plain values, so no world is
 * needed, and a stepped value is carried by passing the last result back in.
 */
#include "battle/enemy_looks.hpp"

#include <gtest/gtest.h>

namespace ew {
namespace {

// In the last row the set values replace the flyer's defaults: 0.5 plus the lift of 0.18 puts the
// model at 0.68, and 2.0 above that puts the bar at 2.68.
TEST(EnemyLooks, HeightsComeFromTheFlyingFlagUnlessTheKindSetsThem) {
    struct Case {
        bool flying;
        std::optional<float> y_offset, bar_y;
        float model_at, bar_at;
    } cases[] = {
        {false, {}, {}, 0.18f, 1.28f},
        {true, {}, {}, 2.38f, 3.28f},
        {true, 0.5f, 2.0f, 0.68f, 2.68f},
    };
    for (const Case& c : cases) {
        const EnemyHeights h = enemy_heights(c.flying, c.y_offset, c.bar_y);
        EXPECT_FLOAT_EQ(h.y_offset + enemy_ground_lift, c.model_at);
        EXPECT_FLOAT_EQ(h.y_offset + enemy_ground_lift + h.bar_height, c.bar_at);
    }
}

TEST(EnemyLooks, BarWidthGrowsWithTheTenfoldOfHealthWithinItsLimits) {
    const std::pair<float, float> cases[] = {{40.0f, 0.9f},   {60.0f, 0.9f},     {600.0f, 1.25f},
                                             {6000.0f, 1.6f}, {100000.0f, 1.8f}, {0.0f, 0.9f}};
    for (const auto& [health, width] : cases)
        EXPECT_NEAR(enemy_bar_width(health), width, 1e-6f) << health;
}

TEST(EnemyLooks, PhaseIsAFixedHashOfTheId) {
    EXPECT_NEAR(enemy_phase(1), 0.1538f, 1e-6f);
    EXPECT_NEAR(enemy_phase(2), -0.1516f, 1e-6f);
    EXPECT_EQ(enemy_phase(0), -1.0f);
    // The range is half open, and the largest id checks that rounding does not lift the result to
    // 1.
    for (std::uint32_t id : {3u, 128u, 1000u, 0xFFFFFFFFu}) {
        EXPECT_GE(enemy_phase(id), -1.0f);
        EXPECT_LT(enemy_phase(id), 1.0f);
    }
}

// Each point of damage adds 0.22 to the shake already there, capped at 1: 3 gives 0.66, 6 would
// give 1.32, and 0.9 plus one point would give 1.12.
TEST(EnemyLooks, LeaksShakeByTheirDamageUpToFull) {
    EXPECT_NEAR(leak_trauma(0.0f, 3), 0.66f, 1e-6f);
    EXPECT_EQ(leak_trauma(0.0f, 6), 1.0f);
    EXPECT_EQ(leak_trauma(0.9f, 1), 1.0f);
}

TEST(EnemyLooks, TheSideOffsetEasesTowardItsPlaceBesideThePath) {
    glm::vec3 off{0.0f};
    for (int i = 0; i < 600; ++i)
        off = step_lateral_offset(off, 0.5f, false, 1.0f, 0.0f, 1.0f / 60.0f);
    EXPECT_NEAR(off.x, 0.0f, 1e-6f);
    EXPECT_NEAR(off.z, 0.19f, 1e-5f);
    // A turn to +y moves it toward (-0.19, 0, 0) by b = 5 dt of the way.
    const glm::vec3 turned = step_lateral_offset(off, 0.5f, false, 0.0f, 1.0f, 0.02f);
    EXPECT_NEAR(turned.x, -0.19f * 0.1f, 1e-6f);
    EXPECT_NEAR(turned.z, off.z * 0.9f, 1e-6f);
    // A long frame snaps, flyers spread wider, and a stray height decays to zero.
    const glm::vec3 snapped = step_lateral_offset({3.0f, 1.0f, 3.0f}, 0.5f, true, 1.0f, 0.0f, 0.2f);
    // 5 x 0.2 = 1 covers the whole way in one step, and the flyer's place is 0.5 x 0.9 = 0.45 to
    // the side.
    EXPECT_EQ(snapped, glm::vec3(0.0f, 0.0f, 0.45f));
}

TEST(EnemyLooks, AHitFlashWearsOffInASeventhOfASecond) {
    EXPECT_EQ(decay_hit_flash(1.0f, 0.0f), 1.0f);
    EXPECT_NEAR(decay_hit_flash(1.0f, 1.0f / 14.0f), 0.5f, 1e-6f);
    EXPECT_EQ(decay_hit_flash(1.0f, 1.0f / 7.0f), 0.0f);
    EXPECT_EQ(decay_hit_flash(0.0f, 0.1f), 0.0f);
}

// A limit belongs to the lower tier: exactly 60 % is already tier 1 and exactly 30 % tier 2.
// Burrowing hides the bar but leaves its tier as it was.
TEST(EnemyLooks, BarsFillByHealthInThreeColoursAndHideWhenFullOrBurrowed) {
    struct Case {
        float health;
        bool burrowed;
        std::uint8_t tier;
        bool hidden;
    } cases[] = {
        {100.0f, false, 0, true}, {99.95f, false, 0, true}, {99.8f, false, 0, false},
        {61.0f, false, 0, false}, {60.0f, false, 1, false}, {50.0f, false, 1, false},
        {30.0f, false, 2, false}, {0.0f, false, 2, false},  {-5.0f, false, 2, false},
        {50.0f, true, 1, true},
    };
    for (const Case& c : cases) {
        const BarFill f = bar_fill(c.health, 100.0f, 1.2f, c.burrowed);
        EXPECT_EQ(f.tier, c.tier) << c.health;
        EXPECT_EQ(f.hidden, c.hidden) << c.health;
    }
    const BarFill half = bar_fill(50.0f, 100.0f, 1.2f, false);
    EXPECT_FLOAT_EQ(half.fill_width, 0.6f);
    EXPECT_FLOAT_EQ(half.shift, 0.255f * 1.2f);
    // Negative health is clamped, so the fill never gets a negative width.
    EXPECT_EQ(bar_fill(-5.0f, 100.0f, 1.0f, false).fill_width, 0.0f);
    EXPECT_TRUE(bar_fill(0.0f, 0.0f, 1.0f, false).hidden) << "no maximum shows as full, not NaN";
}

} // namespace
} // namespace ew

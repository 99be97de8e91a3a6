/*
 * Plays each ability effect into a recorder and checks what it leaves behind: particle bursts in
 * log, in the order they were emitted, and lights, debris, trails, beams, glows and shake in vfx.
 * Most checks index into the log, so reordering the bursts of an effect breaks them even when the
 * picture stays the same. Results pile up in a recorder, so separate effects get separate ones.
 * Effects that run every frame take a time step, and a step of zero must give no random bursts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "preset_recorder.hpp"
#include "visuals/vfx/presets/ability_effects.hpp"

namespace ew {
namespace {

const glm::vec3 ground(4.0f, 0.18f, -3.0f);

// The glyph outlives the delay by 0.15 s, so 0.4 gives 0.55, and it is still showing when the
// meteor lands. The motes' longest life is the larger of 0.6 and the delay: 0.4 gives 0.6, while
// 2.0 gives 2.0.
TEST(AbilityEffects, MeteorWarningLastsAtLeastItsDelay) {
    struct Case {
        float delay;
        float glyph_life;
        float mote_life;
    };
    const Case cases[] = {{0.0f, 0.15f, 0.6f}, {0.4f, 0.55f, 0.6f}, {2.0f, 2.15f, 2.0f}};
    for (const Case& c : cases) {
        RecordingVfx r;
        vfx_meteor_warning(r.vfx, ground, 2.0f, c.delay);
        ASSERT_EQ(r.log.size(), 3u);
        EXPECT_FLOAT_EQ(r.log[0].spec.life[0], c.glyph_life) << c.delay;
        EXPECT_FLOAT_EQ(r.log[0].spec.size[0], 2.4f);
        // Lifted 0.05 above the ground height of 0.18.
        EXPECT_FLOAT_EQ(r.log[0].origin.y, 0.23f);
        EXPECT_FLOAT_EQ(r.log[2].spec.life[0], 0.5f);
        EXPECT_FLOAT_EQ(r.log[2].spec.life[1], c.mote_life) << c.delay;
        EXPECT_EQ(r.log[2].spec.shape, EmitShape::FlatRing);
    }
}

TEST(AbilityEffects, MeteorImpactIsTheBiggestBang) {
    RecordingVfx r;
    r.vfx.density = 0.5f;
    vfx_meteor_impact(r.vfx, glm::vec3(1.0f, 0.48f, 1.0f), 2.0f);
    ASSERT_EQ(r.vfx.lights.size(), 1u);
    EXPECT_FLOAT_EQ(r.vfx.lights[0].range, 10.0f);
    EXPECT_FLOAT_EQ(r.vfx.lights[0].pos.y, 1.71f);
    ASSERT_EQ(r.vfx.debris.size(), 1u);
    EXPECT_EQ(r.vfx.debris[0].count, 8u);
    EXPECT_FLOAT_EQ(r.vfx.shake, 0.5f);
    // flash pair, two ground shocks, flames, smoke, dust, embers, two scorches, licks, pool
    ASSERT_EQ(r.sprites(), (std::vector<std::uint8_t>{1, 0, 3, 3, 6, 4, 12, 2, 14, 10, 6, 0}));
    // In the order listed above, entries 8 and 9 are the two scorches.
    EXPECT_FLOAT_EQ(r.log[8].spec.size[0], 2.56f);
    EXPECT_FLOAT_EQ(r.log[9].spec.size[1], 4.8f);
    EXPECT_FLOAT_EQ(r.log[9].spec.life[0], 9.0f);
}

// The bolt is two trails, a wide one and a thin one, each with 11 points from 16 units up down to
// the target. Both ends are exact; only the points between may be jagged. The trails are already
// not alive when the call returns, as nothing will extend them.
TEST(AbilityEffects, HolyStrikeFallsFromAboveOntoThePoint) {
    const glm::vec3 p(2.0f, 0.78f, 5.0f);
    RecordingVfx r;
    vfx_holy_strike(r.vfx, p);
    ASSERT_EQ(r.vfx.trails.size(), 2u);
    for (const auto& [id, trail] : r.vfx.trails) {
        EXPECT_FALSE(trail.alive);
        ASSERT_EQ(trail.points.size(), 11u) << id;
        EXPECT_EQ(trail.points.front().pos, p + glm::vec3(0.6f, 16.0f, -0.4f));
        EXPECT_EQ(trail.points.back().pos, p);
    }
    EXPECT_FLOAT_EQ(r.vfx.trails.at(0).style.width, 0.32f);
    EXPECT_FLOAT_EQ(r.vfx.trails.at(1).style.width, 0.07f);
    // Both strands trace the same jagged line.
    for (std::size_t i = 0; i < 11; ++i)
        EXPECT_EQ(r.vfx.trails.at(0).points[i].pos, r.vfx.trails.at(1).points[i].pos);
    EXPECT_FLOAT_EQ(r.vfx.shake, 0.05f);
    EXPECT_EQ(r.vfx.lights.at(0).pos, p + glm::vec3(0.0f, 1.0f, 0.0f));
}

TEST(AbilityEffects, WarHornBurstAndAura) {
    RecordingVfx r;
    vfx_war_horn(r.vfx, ground, glm::vec3(4.0f, 2.3f, -3.0f));
    ASSERT_EQ(r.log.size(), 4u);
    EXPECT_EQ(r.log[0].origin, glm::vec3(4.0f, 2.3f, -3.0f));
    EXPECT_EQ(r.log[2].origin, glm::vec3(4.0f, 0.21f, -3.0f));
    // The glow is drawn on each call, the sparks by chance from the time step. A step of 0 gives
    // none, while 0.1 makes the chance 1.2, above one, so exactly one burst joins the still empty
    // log.
    RecordingVfx aura;
    vfx_war_horn_aura(aura.vfx, glm::vec3(0.0f, 2.0f, 0.0f), 0.0f);
    EXPECT_EQ(aura.vfx.frame_glow.size(), 1u);
    EXPECT_TRUE(aura.log.empty());
    vfx_war_horn_aura(aura.vfx, glm::vec3(0.0f, 2.0f, 0.0f), 0.1f); // 12 x 0.1: certain
    EXPECT_EQ(aura.log.size(), 1u);
}

TEST(AbilityEffects, GoldRushPerEnemyAndGlints) {
    RecordingVfx none;
    vfx_gold_rush(none.vfx, {});
    EXPECT_TRUE(none.silent());
    // With no enemies not even a random number is drawn: the generator still holds its starting
    // seed.
    EXPECT_EQ(none.vfx.rng, 0x5EEDu);

    const std::vector<glm::vec3> anchors = {glm::vec3(1.0f), glm::vec3(2.0f), glm::vec3(3.0f)};
    RecordingVfx r;
    vfx_gold_rush(r.vfx, anchors);
    // Four bursts for each of the three enemies, so entry 6 is the third burst of the second enemy
    // and entry 11 the last of the third. The kill burst below has more coins in that same third
    // place, 14 against 6.
    ASSERT_EQ(r.log.size(), 12u);
    EXPECT_EQ(r.log[6].spec.count, 6u);
    EXPECT_EQ(r.log[11].origin, glm::vec3(3.0f));
    EXPECT_FLOAT_EQ(r.log[2].spec.bounce, 0.4f);

    RecordingVfx kill;
    vfx_gold_coin_burst(kill.vfx, glm::vec3(1.0f));
    EXPECT_EQ(kill.log[2].spec.count, 14u);
    EXPECT_EQ(kill.log[3].spec.count, 7u);

    RecordingVfx glint;
    vfx_gold_rush_glint(glint.vfx, glm::vec3(1.0f), 0.0f, 0.0f, 0.0f);
    ASSERT_EQ(glint.vfx.frame_glow.size(), 2u);
    EXPECT_TRUE(glint.log.empty());
    EXPECT_FLOAT_EQ(glint.vfx.frame_glow[0].size, 0.55f * 0.75f);
    vfx_gold_rush_glint(glint.vfx, glm::vec3(1.0f), 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(glint.log.size(), 1u);
}

TEST(AbilityEffects, TimeRiftLayersLiveTheRiftsDuration) {
    RecordingVfx r;
    vfx_time_rift(r.vfx, ground, 2.0f, 4.0f);
    ASSERT_EQ(r.log.size(), 9u);
    // These six layers have equal shortest and longest life, so none fades before the rift ends,
    // and a top speed of zero, so they stay in place. Entries 4 to 6 are left out of this check.
    for (const std::size_t i : {0u, 1u, 2u, 3u, 7u, 8u}) {
        EXPECT_FLOAT_EQ(r.log[i].spec.life[0], 4.0f) << i;
        EXPECT_FLOAT_EQ(r.log[i].spec.life[1], 4.0f) << i;
        EXPECT_EQ(r.log[i].spec.speed[1], 0.0f) << i;
    }
    EXPECT_FLOAT_EQ(r.log[1].spec.spin, -0.9f);
    EXPECT_FLOAT_EQ(r.log[3].origin.y, 0.38f);
    EXPECT_FLOAT_EQ(r.log[6].spec.size_end, 1.4f * 2.0f / 0.3f);
    EXPECT_EQ(r.log[7].spec.count, 48u);
    EXPECT_FLOAT_EQ(r.log[7].spec.radius, 1.7f);
}

// Breaking shakes the view harder than raising, 0.15 against 0.08. The break and the hit run at
// half density, so their debris counts are the reduced ones.
TEST(AbilityEffects, BarricadeRaiseBreakAndHit) {
    RecordingVfx raise;
    vfx_barricade_raise(raise.vfx, ground);
    EXPECT_FLOAT_EQ(raise.vfx.shake, 0.08f);
    EXPECT_EQ(raise.vfx.debris.at(0).count, 5u);
    RecordingVfx broken;
    broken.vfx.density = 0.5f;
    vfx_barricade_break(broken.vfx, ground);
    EXPECT_EQ(broken.vfx.debris.at(0).count, 7u);
    EXPECT_FLOAT_EQ(broken.vfx.debris[0].pos.y, 0.71f);
    EXPECT_FLOAT_EQ(broken.vfx.shake, 0.15f);
    RecordingVfx hit;
    hit.vfx.density = 0.5f;
    vfx_barricade_hit(hit.vfx, glm::vec3(1.0f, 0.7f, 1.0f));
    EXPECT_EQ(hit.vfx.debris.at(0).count, 1u);
    EXPECT_EQ(hit.log.size(), 1u);
}

// The phase counts in whole periods: 0.25 at time 0 gives the same peak as a quarter period,
// 0.3125 s, at phase 0. At 0.8 s the cycle stands at 0.8 / 1.25 = 0.64, past the half, so the
// pulse rests at 0.35 and the link never goes dark.
TEST(AbilityEffects, SupportLinkPulseIsClippedHalfThePeriod) {
    // Period 1.25 s; the second half of each has a negative sine and keeps 0.35.
    struct Case {
        float time;
        float phase;
        float want;
    };
    const Case cases[] = {
        {0.3125f, 0.0f, 1.0f}, // quarter period: sine 1
        {0.0f, 0.25f, 1.0f},   // the phase shifts it
        {0.8f, 0.0f, 0.35f},   {0.9375f, 0.0f, 0.35f}, {1.2f, 0.0f, 0.35f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(support_link_pulse(c.time, c.phase), c.want, 1e-5f) << c.time;
    RecordingVfx r;
    vfx_support_link(r.vfx, 21, glm::vec3(0.0f), glm::vec3(1.0f), 0.8f, 0.0f);
    ASSERT_EQ(r.vfx.beams.size(), 2u);
    // The pulse scales all four channels, alpha included.
    EXPECT_EQ(r.vfx.beams[0].color, 0.35f * glm::vec4(0.72f, 1.2f, 1.6f, 0.5f));
    EXPECT_FLOAT_EQ(r.vfx.beams[1].width, 0.1f);
    EXPECT_EQ(r.vfx.frame_glow.at(0).pos, glm::vec3(1.0f));
}

TEST(AbilityEffects, RandomPointsFillTheDisc) {
    Vfx vfx;
    float farthest = 0.0f;
    for (int i = 0; i < 500; ++i) {
        const glm::vec3 p = vfx.random_in_disc(3.0f);
        EXPECT_EQ(p.y, 0.0f);
        farthest = std::max(farthest, std::hypot(p.x, p.z));
    }
    EXPECT_LE(farthest, 3.0f);
    // About 13 percent of evenly spread points lie beyond 2.8 of 3, so 500 draws must come near
    // the rim.
    EXPECT_GT(farthest, 2.8f);
}

} // namespace
} // namespace ew

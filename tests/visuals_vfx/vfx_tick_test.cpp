/*
 * Checks the per-frame upkeep of effects: moving and expiring particles, thinning out trails, and
 * turning the frame's shake request into lasting trauma while the one-frame lists are emptied. The
 * tests build their own small state, step it once or a few times and look at what remains. Checks
 * made right at a limit use steps such as 0.25, which floats hold exactly, so rounding can't
 * decide the outcome.
 */
#include <gtest/gtest.h>

#include "visuals/vfx/vfx_tick.hpp"

namespace ew {
namespace {

// Sets a ground height only when the bounce is positive; otherwise the particle keeps its default
// `ground`, which the last case of the bounce test relies on.
VfxParticle falling(float y, float vy, float bounce) {
    VfxParticle p;
    p.pos = glm::vec3(0.0f, y, 0.0f);
    p.vel = glm::vec3(2.0f, vy, -1.0f);
    p.life = 10.0f;
    p.bounce = bounce;
    if (bounce > 0.0f)
        p.ground = 0.2f;
    return p;
}

TEST(StepParticles, BouncesOnlyFallingParticlesWithAGround) {
    const float dt = 0.01f;
    {
        // The step would reach 0.21 - 0.04 = 0.17, below the ground at 0.2, so the height is set
        // to the ground. The vertical speed turns into 4 * 0.5 = 2 upward, and the horizontal
        // speeds shrink to 0.6 of their value.
        std::vector<VfxParticle> list{falling(0.21f, -4.0f, 0.5f)};
        step_particles(list, dt);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].pos.y, 0.2f);
        EXPECT_FLOAT_EQ(list[0].vel.y, 2.0f);
        EXPECT_FLOAT_EQ(list[0].vel.x, 1.2f);
        EXPECT_FLOAT_EQ(list[0].vel.z, -0.6f);
    }
    {
        // This particle is below the ground but already rising, so it moves freely, 0.1 + 0.03 =
        // 0.13. Bouncing it again would pull it back to the ground and cut its speed.
        std::vector<VfxParticle> list{falling(0.1f, 3.0f, 0.5f)};
        step_particles(list, dt);
        EXPECT_FLOAT_EQ(list[0].pos.y, 0.13f);
        EXPECT_EQ(list[0].vel.y, 3.0f);
    }
    {
        std::vector<VfxParticle> list{falling(0.21f, -4.0f, 0.0f)};
        step_particles(list, dt);
        EXPECT_LT(list[0].pos.y, 0.2f);
    }
}

TEST(StepParticles, ExpiresBeforeMovingAndKeepsTheOrder) {
    std::vector<VfxParticle> list(3);
    for (int i = 0; i < 3; ++i) {
        list[i].life = 1.0f;
        // 0.75 + 0.25 is exactly the life of 1, so a particle goes when its age reaches its life,
        // not one step later. The sizes 0, 1 and 2 serve as labels: finding 0 then 2 rules out
        // filling the gap from the end in a longer list's usual swap.
        list[i].age = i == 1 ? 0.75f : 0.0f;
        list[i].size = static_cast<float>(i);
    }
    step_particles(list, 0.25f);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].size, 0.0f);
    EXPECT_EQ(list[1].size, 2.0f);
}

TEST(StepParticles, DragOfOneOrMoreStopsTheParticle) {
    // Drag times the step is 1 and 2 here. An unclamped factor of 1 - 2 = -1 would throw the
    // particle backwards; clamped to 0 it also cancels this step's gravity, so the position
    // doesn't change.
    for (const float drag : {10.0f, 20.0f}) {
        VfxParticle p;
        p.life = 5.0f;
        p.vel = glm::vec3(3.0f, 1.0f, 0.0f);
        p.accel = glm::vec3(0.0f, -9.8f, 0.0f);
        p.drag = drag;
        std::vector<VfxParticle> list{p};
        step_particles(list, 0.1f);
        EXPECT_EQ(list[0].vel, glm::vec3(0.0f));
        EXPECT_EQ(list[0].pos, glm::vec3(0.0f));
    }
}

TEST(AgeTrails, ALiveTrailKeepsItsNewestPointAndAnEndedOneGoes) {
    Vfx vfx;
    const std::uint32_t id =
        vfx.start_trail(TrailStyle{glm::vec4(1), glm::vec4(0), 0.2f, 0.1f, false}, glm::vec3(0.0f));
    // Fifty steps add up to 2.5 s, far beyond the 0.1 s point age in the style, yet a live trail
    // must keep one point to grow from.
    for (int i = 0; i < 50; ++i)
        age_trails(vfx, 0.05f);
    ASSERT_EQ(vfx.trails.count(id), 1u);
    EXPECT_EQ(vfx.trails[id].points.size(), 1u);
    vfx.end_trail(id);
    // Once the trail has ended, a step of zero is enough to remove it.
    age_trails(vfx, 0.0f);
    EXPECT_EQ(vfx.trails.count(id), 0u);
}

TEST(AgeTrails, OnlyPointsStrictlyOlderThanTheirAgeFallAway) {
    Vfx vfx;
    const std::uint32_t id =
        vfx.start_trail(TrailStyle{glm::vec4(1), glm::vec4(0), 0.2f, 0.5f, false}, glm::vec3(0.0f));
    vfx.push_trail_point(id, glm::vec3(1.0f, 0, 0));
    vfx.trails[id].points.front().age = 0.25f;
    // The front point goes from 0.25 to exactly 0.5, the style's limit, and stays; the next 0.01 s
    // takes it over.
    age_trails(vfx, 0.25f);
    EXPECT_EQ(vfx.trails[id].points.size(), 2u);
    age_trails(vfx, 0.01f);
    EXPECT_EQ(vfx.trails[id].points.size(), 1u);
}

TEST(TickVfx, ShakeIsCappedPerFrameAndInTotal) {
    struct Case {
        float start;
        std::vector<float> frames;
        float want;
    };
    // One frame adds at most 0.6, and the total stops at 1: 0.5 + 0.6 is held to 1.0. The last
    // case shows that the tick itself doesn't let trauma decay.
    const Case cases[] = {
        {0.0f, {1.5f}, 0.6f},
        {0.5f, {0.6f, 0.6f}, 1.0f},
        {0.2f, {0.1f}, 0.3f},
        {0.3f, {0.0f}, 0.3f},
    };
    for (const Case& c : cases) {
        Vfx vfx;
        float trauma = c.start;
        for (float s : c.frames) {
            vfx.shake = s;
            tick_vfx_state(vfx, 0.016f, true, trauma);
            // The request is used up by the tick, so it can't be counted again in the next frame.
            EXPECT_EQ(vfx.shake, 0.0f);
        }
        EXPECT_FLOAT_EQ(trauma, c.want);
    }
}

TEST(TickVfx, EmptiesTheOneFrameListsAndSetsTheDensity) {
    Vfx vfx;
    vfx.frame_glow.resize(40);
    vfx.frame_smoke.resize(3);
    vfx.beams.resize(5);
    vfx.lights.resize(2);
    vfx.debris.resize(1);
    const std::size_t capacity = vfx.frame_glow.capacity();
    float trauma = 0.0f;
    tick_vfx_state(vfx, 0.016f, false, trauma);
    EXPECT_TRUE(vfx.frame_glow.empty() && vfx.frame_smoke.empty() && vfx.beams.empty());
    // Emptying the list keeps its memory, so refilling it next frame up to the same size needs no
    // new allocation.
    EXPECT_EQ(vfx.frame_glow.capacity(), capacity);
    // Lights and debris must survive this tick, so their removal is left to other code.
    EXPECT_EQ(vfx.lights.size(), 2u);
    EXPECT_EQ(vfx.debris.size(), 1u);
    EXPECT_EQ(vfx.density, 0.5f);
    tick_vfx_state(vfx, 0.016f, true, trauma);
    EXPECT_EQ(vfx.density, 1.0f);
}

} // namespace
} // namespace ew

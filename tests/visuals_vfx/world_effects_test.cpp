/*
 * Checks the effects that belong to the world and not to one tower: the show at the end of a game,
 * fireworks, level mist and the link between towers. The finale tests step the show at 60 frames
 * per second with a FinaleClock that must be kept from call to call, and the return value tells in
 * which frames something was fired. Random places and gaps are checked by bounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/vec3.hpp>

#include "preset_recorder.hpp"
#include "visuals/vfx/presets/world_effects.hpp"

namespace ew {
namespace {

const glm::vec3 keep(10.0f, 0.3f, -4.0f);

TEST(WorldEffects, VictoryFireworksStartAfterAThirdOfASecondAndStopAtNine) {
    RecordingVfx r;
    FinaleClock clock;
    const float dt = 1.0f / 60.0f;
    std::vector<float> shots;
    std::vector<glm::vec3> where;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        // Nothing clears the lights during this test, so the count before the step is the index of
        // the first light the step adds.
        const std::size_t lights = r.vfx.lights.size();
        if (step_finale_show(r.vfx, clock, true, keep, dt)) {
            shots.push_back(clock.time);
            where.push_back(r.vfx.lights.at(lights).pos);
        }
    }
    ASSERT_GT(shots.size(), 10u);
    EXPECT_GE(shots.front(), 0.3f);
    // The first shot falls in the first frame at or past 0.3 s, hence less than one frame late.
    EXPECT_LT(shots.front(), 0.3f + dt);
    EXPECT_LT(shots.back(), 9.0f);
    for (std::size_t i = 1; i < shots.size(); ++i) {
        const float gap = shots[i] - shots[i - 1];
        EXPECT_GE(gap, 0.35f - 1e-4f) << i;
        // A shot waits for the frame that reaches its delay, so a gap can exceed 0.67 s by up to
        // one frame, about 0.687 s in all. The 1e-4 covers rounding summed up in the clock.
        EXPECT_LE(gap, 0.67f + dt + 1e-4f) << i;
    }
    for (const glm::vec3& p : where) {
        EXPECT_LE(std::fabs(p.x - keep.x), 3.0f);
        EXPECT_GE(p.y - keep.y, 5.0f);
        EXPECT_LE(p.y - keep.y, 7.0f);
    }
}

TEST(WorldEffects, DefeatBurnsTheKeepEveryQuarterSecondForAsLongAsItLasts) {
    RecordingVfx r;
    FinaleClock clock;
    int shows = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        const std::size_t before = r.log.size();
        if (step_finale_show(r.vfx, clock, false, keep, 1.0f / 60.0f)) {
            ++shows;
            // One show logs three emitters, with the smoke first, which is why `before` indexes
            // it.
            ASSERT_EQ(r.log.size() - before, 3u);
            const glm::vec3 smoke = r.log[before].origin;
            EXPECT_LE(std::fabs(smoke.x - keep.x), 0.9f);
            EXPECT_LE(std::fabs(smoke.z - keep.z), 0.9f);
            EXPECT_FLOAT_EQ(smoke.y, keep.y + 1.6f);
        }
    }
    // 0.3 s in, then every 0.25 s (whole frames): about four a second for twenty seconds.
    EXPECT_GE(shows, 70);
    // A quarter of a second is 15 frames, which gives about 79 shows in 20 s. If rounding in the
    // clock delays a show by a frame, 16 frames still give about 74, so both fit the bounds.
    EXPECT_LE(shows, 80);
}

TEST(WorldEffects, FireworkColoursCycleThroughFour) {
    // The index wraps at four: 5 gives the second colour and 10 the third.
    EXPECT_EQ(firework_color(0), glm::vec3(6.0f, 4.5f, 1.8f));
    EXPECT_EQ(firework_color(5), glm::vec3(6.0f, 1.8f, 1.32f));
    EXPECT_EQ(firework_color(10), glm::vec3(2.7f, 4.2f, 6.0f));
    EXPECT_EQ(firework_color(3), glm::vec3(3.0f, 5.0f, 2.5f));
    RecordingVfx r;
    vfx_firework(r.vfx, keep, 0);
    ASSERT_EQ(r.log.size(), 4u);
    EXPECT_EQ(r.log[0].spec.count, 70u);
    // The colour falls to half, 6 to 3, while alpha goes to 0.
    EXPECT_EQ(r.log[0].spec.ramp.end, glm::vec4(3.0f, 2.25f, 0.9f, 0.0f));
    EXPECT_EQ(r.log[2].spec.ramp.start, glm::vec4(6.0f, 4.5f, 1.8f, 1.0f)); // 4 x c / 4
    ASSERT_EQ(r.vfx.lights.size(), 1u);
    EXPECT_EQ(r.vfx.lights[0].color, eng::Color::linear(0.15f * 6.0f, 0.15f * 4.5f, 0.15f * 1.8f, 0.15f));
}

TEST(WorldEffects, MistSheetsFollowTheirRate) {
    // A rate of zero must never emit, however many steps are made.
    RecordingVfx never;
    for (int i = 0; i < 200; ++i)
        vfx_level_ambient(never.vfx, 0.1f, 0.0f, 0.0f, 0.0f, glm::vec4(1.0f));
    EXPECT_TRUE(never.log.empty());
    RecordingVfx always;
    const glm::vec4 mist = level_mist("graveyard")->color;
    // Rate 2 times a step of 0.5 s makes the chance 1, so 100 calls must give exactly 100 sheets.
    for (int i = 0; i < 100; ++i)
        vfx_level_ambient(always.vfx, 0.5f, 3.0f, -2.0f, 2.0f, mist);
    ASSERT_EQ(always.log.size(), 100u);
    for (const EmitCall& call : always.log) {
        // The sheets are spread over a disc of radius 20 around the x and z passed in, not around
        // the origin.
        EXPECT_LE(std::hypot(call.origin.x - 3.0f, call.origin.z + 2.0f), 20.0f * 1.0001f);
        EXPECT_GE(call.origin.y, 0.35f);
        EXPECT_LE(call.origin.y, 0.6f);
        EXPECT_FLOAT_EQ(call.spec.ramp.mid.a, 0.25f);
        // Alpha starts at 0 and reaches 0.25 midway, so a sheet fades in and doesn't pop up.
        EXPECT_EQ(call.spec.ramp.start.a, 0.0f);
    }
    EXPECT_FALSE(level_mist("sky").has_value());
    EXPECT_FLOAT_EQ(level_mist("swamp")->rate, 3.0f);
}

TEST(WorldEffects, SynergyLinkBurstsAboveTheFirstTower) {
    RecordingVfx r;
    const glm::vec3 p(1.0f, 0.3f, 2.0f);
    vfx_synergy_link(r.vfx, p, synergy_link_height);
    // ground shock, glyph, sparks, flash pair
    ASSERT_EQ(r.sprites(), (std::vector<std::uint8_t>{3, 9, 2, 1, 0}));
    const glm::vec3 c(0.507f, 0.3575f, 0.65f);
    // The flash core starts at 4 times the link colour and drops to 2.8 times, 0.7 of that, with
    // its alpha unchanged until the fade at the end.
    EXPECT_EQ(r.log[3].spec.ramp.start, glm::vec4(4.0f * c, 0.9f));
    EXPECT_EQ(r.log[3].spec.ramp.mid, glm::vec4(2.8f * c, 0.9f));
    EXPECT_EQ(r.log[3].spec.ramp.end.a, 0.0f);
    // The second flash layer starts at a quarter of the core's alpha: 0.9 / 4 = 0.225.
    EXPECT_FLOAT_EQ(r.log[4].spec.ramp.start.a, 0.225f);
    EXPECT_EQ(r.log[3].origin, p + glm::vec3(0.0f, 2.2f, 0.0f));
    EXPECT_EQ(r.vfx.lights.at(0).pos, p + glm::vec3(0.0f, 2.2f, 0.0f));
}

} // namespace
} // namespace ew

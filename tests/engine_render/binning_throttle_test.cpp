// The fences that keep the frame loop from binning far ahead of software GL's rasteriser: one
// every so many corners, the first of a frame early and each step twice the last, never more
// than the limit left open, none when off.

#include <utility>

#include <gtest/gtest.h>

#include "binning_throttle.hpp"
#include "gl_fixture.hpp"

using namespace eng;

TEST_F(GlTest, BinningThrottlePlacesAFenceEverySoManyCornersAndKeepsFewOpen) {
    BinningThrottle throttle;
    throttle.limit(1000, 2);
    EXPECT_TRUE(throttle.enabled());
    throttle.drew(600);
    EXPECT_EQ(throttle.open_fences(), 0u) << "not yet a thousand corners";
    throttle.drew(600);
    EXPECT_EQ(throttle.open_fences(), 1u);
    for (int i = 0; i < 20; ++i) {
        // Real work between the fences, for the rasteriser to be behind on.
        glClearColor(0.1f * static_cast<float>(i % 10), 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        throttle.drew(1000);
        EXPECT_LE(throttle.open_fences(), 2u) << "draw " << i;
    }
    EXPECT_EQ(throttle.open_fences(), 2u);
    glFinish();
}

TEST_F(GlTest, BinningThrottleStartsEachFrameWithAShortStepAndDoublesItUpToTheFullOne) {
    BinningThrottle throttle;
    throttle.limit(1000, 16, 125);
    // Corners drawn, then the fences expected open: steps of 125, 250, 500, then 1000 each.
    const std::pair<std::uint64_t, std::size_t> draws[] = {
        {124, 0}, {1, 1}, {249, 1}, {1, 2}, {500, 3}, {999, 3}, {1, 4}, {1000, 5}, {999, 5}, {1, 6},
    };
    for (const auto& [corners, open] : draws) {
        throttle.drew(corners);
        EXPECT_EQ(throttle.open_fences(), open) << "after " << corners;
    }
    throttle.begin_frame();
    throttle.drew(124);
    EXPECT_EQ(throttle.open_fences(), 6u) << "a new frame starts counting afresh";
    throttle.drew(1);
    EXPECT_EQ(throttle.open_fences(), 7u) << "and with the short step again";
    glFinish();
}

TEST_F(GlTest, BinningThrottleWithoutAShortFirstStepFencesAtTheFullStep) {
    for (const std::uint64_t first : {std::uint64_t{0}, std::uint64_t{1000}, std::uint64_t{5000}}) {
        BinningThrottle throttle;
        throttle.limit(1000, 16, first);
        throttle.drew(999);
        EXPECT_EQ(throttle.open_fences(), 0u) << "first step " << first;
        throttle.drew(1);
        EXPECT_EQ(throttle.open_fences(), 1u) << "first step " << first;
        throttle.begin_frame();
        throttle.drew(999);
        EXPECT_EQ(throttle.open_fences(), 1u) << "first step " << first;
    }
    glFinish();
}

TEST_F(GlTest, BinningThrottleOffPlacesNoFence) {
    BinningThrottle throttle;
    EXPECT_FALSE(throttle.enabled());
    for (int i = 0; i < 10; ++i)
        throttle.drew(1'000'000);
    EXPECT_EQ(throttle.open_fences(), 0u);
    EXPECT_EQ(throttle.waits(), 0u);
}

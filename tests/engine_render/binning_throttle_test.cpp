// The fences that keep the frame loop from binning far ahead of software GL's rasteriser: one
// every so many corners, never more than the limit left open, none when off.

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

TEST_F(GlTest, BinningThrottleOffPlacesNoFence) {
    BinningThrottle throttle;
    EXPECT_FALSE(throttle.enabled());
    for (int i = 0; i < 10; ++i)
        throttle.drew(1'000'000);
    EXPECT_EQ(throttle.open_fences(), 0u);
    EXPECT_EQ(throttle.waits(), 0u);
}

/*
 * Checks the light flicker and the sway angles against worked values at time zero, then against
 * their ranges over about 26 seconds at several phases. Time and phase are the only inputs passed,
 * and repeating a flicker call must repeat its result.
 */
#include <gtest/gtest.h>

#include "visuals/landmarks/flicker_and_sway.hpp"

namespace ew::visuals::landmarks {
namespace {

TEST(FlickerAndSway, AtTimeZero) {
    EXPECT_FLOAT_EQ(flicker_factor(0.0f, 0.0f), 0.82f);
    EXPECT_FLOAT_EQ(sway_yaw(0.0f, 0.0f), 0.4f);
    EXPECT_EQ(sway_tilt(0.0f), 0.0f);
    const glm::quat q = sway_rotation(0.0f, 0.0f);
    // The tilt is 0 at time zero, so the whole rotation angle is the yaw.
    EXPECT_NEAR(glm::angle(q), 0.4f, 1e-6f);
}

TEST(FlickerAndSway, StaysWithinItsBoundsAndPhasesDecorrelate) {
    bool differ = false;
    for (int i = 0; i < 2000; ++i) {
        const float t = 0.013f * float(i);
        for (const float phase : {0.0f, 1.7f, 4.2f}) {
            const float f = flicker_factor(t, phase);
            EXPECT_GE(f, 0.64f - 1e-6f);
            EXPECT_LE(f, 1.0f + 1e-6f);
            const float yaw = sway_yaw(t, phase);
            EXPECT_GE(yaw, 0.05f - 1e-6f);
            EXPECT_LE(yaw, 0.75f + 1e-6f);
        }
        EXPECT_LE(std::abs(sway_tilt(t)), 0.06f);
        EXPECT_EQ(flicker_factor(t, 1.7f), flicker_factor(t, 1.7f));
        // One moment with a gap above 0.05 is enough to show that the phase shifts the curve.
        differ = differ || std::abs(flicker_factor(t, 0.0f) - flicker_factor(t, 1.7f)) > 0.05f;
    }
    EXPECT_TRUE(differ);
}

} // namespace
} // namespace ew::visuals::landmarks

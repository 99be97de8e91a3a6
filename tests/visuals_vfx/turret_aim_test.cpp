/*
 * Checks that a turret turns about the vertical axis toward a horizontal offset by a limited angle
 * per call, ends exactly on its target, and stays put when the offset is zero.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "visuals/vfx/turret_aim.hpp"

namespace ew {
namespace {

int frames_to_turn(const char* tower, float dx, float dz) {
    glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat target = glm::angleAxis(std::atan2(dx, dz), glm::vec3(0, 1, 0));
    for (int frame = 1; frame <= 100; ++frame) {
        q = turn_turret(q, dx, dz, turret_turn_rate(tower), 1.0f / 60.0f);
        // Exact equality is reached only if the last, partial step returns the target itself and
        // not a close interpolation.
        if (q == target)
            return frame;
    }
    return -1;
}

TEST(TurretAim, QuarterTurnTakesFramesByTurnRate) {
    // 90 degrees: a catapult (7 rad/s) needs 14 frames at 60 per second, an arbalest (16) 6.
    EXPECT_EQ(frames_to_turn("catapult", 1.0f, 0.0f), 14);
    EXPECT_EQ(frames_to_turn("arbalest", 1.0f, 0.0f), 6);
    EXPECT_EQ(turret_turn_rate("skyhunter"), 10.0f);
}

TEST(TurretAim, NeverTurnsMoreThanRateTimesDt) {
    const glm::quat start(1.0f, 0.0f, 0.0f, 0.0f);
    // The target is 135 degrees away, about 2.36 rad, so the limit of 16 / 60 = 0.267 rad decides
    // the step.
    const glm::quat q = turn_turret(start, -1.0f, -1.0f, 16.0f, 1.0f / 60.0f);
    // A quaternion and its negative are the same rotation, hence fabs; min keeps rounding from
    // pushing acos out of its domain.
    const float turned = 2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(start, q))));
    EXPECT_NEAR(turned, 16.0f / 60.0f, 1e-4f);
}

TEST(TurretAim, TargetStraightAboveLeavesItAlone) {
    const glm::quat q = glm::angleAxis(0.3f, glm::vec3(0, 1, 0));
    EXPECT_EQ(turn_turret(q, 0.0f, 0.0f, 16.0f, 0.1f), q);
}

} // namespace
} // namespace ew

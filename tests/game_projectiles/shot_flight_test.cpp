// The flight arithmetic of shots: heights, lobs, muzzle order, directions and the trail and
// light of each style.

#include <cmath>

#include <gtest/gtest.h>

#include "projectiles/projectile_looks.hpp"
#include "projectiles/shot_flight.hpp"

namespace {

using ew::sim::Vec2;

// The arc is 0.35 of the distance, held to the range 1 to 4. A distance of 10 gives 3.5, 2 gives
// 0.7 and is raised to 1, and 20 gives 7 and is cut to 4.
TEST(ShotFlight, LobArcAtMidFlightIsHeldBetweenOneAndFour) {
    struct Case {
        float distance;
        float arc;
    };
    for (const Case c : {Case{10.0f, 3.5f}, Case{2.0f, 1.0f}, Case{20.0f, 4.0f}}) {
        const Vec2 start{0.0f, 0.0f};
        const Vec2 target{c.distance, 0.0f};
        const Vec2 middle{c.distance / 2.0f, 0.0f};
        const ew::FlightShare share = ew::flight_share(start, middle, target);
        EXPECT_FLOAT_EQ(share.done, 0.5f);
        // Straight line at mid-flight: halfway between 1 and 1.
        EXPECT_FLOAT_EQ(ew::flight_height(1.0f, 1.0f, share, true), 1.0f + c.arc) << c.distance;
        // Without the lob the same share gives just the straight line.
        EXPECT_FLOAT_EQ(ew::flight_height(1.0f, 1.0f, share, false), 1.0f) << c.distance;
    }
}

// The arc adds nothing at either end, so the shot neither jumps at launch nor misses the aim
// height on arrival. The path is 10 long, from sides 6 and 8.
TEST(ShotFlight, LobbedStoneStartsAtTheMuzzleAndEndsAtTheAimHeight) {
    const Vec2 start{0.0f, 0.0f};
    const Vec2 target{6.0f, 8.0f};
    const float muzzle = 2.4f;
    const float aim = ew::shot_aim_height(false);
    EXPECT_FLOAT_EQ(ew::flight_height(muzzle, aim, ew::flight_share(start, start, target), true), muzzle);
    EXPECT_FLOAT_EQ(ew::flight_height(muzzle, aim, ew::flight_share(start, target, target), true), aim);
    EXPECT_FLOAT_EQ(ew::shot_aim_height(true), 2.78f);
    EXPECT_FLOAT_EQ(aim, 0.78f);
}

TEST(ShotFlight, ShareOfADegenerateOrOvershotFlight) {
    // Start on the target: the length is held at 0.001 and the shot counts as arrived.
    const ew::FlightShare still = ew::flight_share({3, 3}, {3, 3}, {3, 3});
    EXPECT_FLOAT_EQ(still.total, 0.001f);
    EXPECT_FLOAT_EQ(still.done, 1.0f);
    // A homing shot further from its target than it started is held at the start.
    EXPECT_FLOAT_EQ(ew::flight_share({0, 0}, {-4, 0}, {2, 0}).done, 0.0f);
}

// One call picks the muzzle, sets its timer to zero, stores the interval it was given and moves
// the cursor on.
TEST(ShotFlight, MuzzlesTakeTurnsAndRestartTheirTimers) {
    ew::WeaponRig rig;
    rig.muzzles = {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}};
    rig.timers.assign(3, ew::never_fired);
    EXPECT_EQ(ew::fire_next_muzzle(rig, 0.5f), glm::vec3(-1, 0, 0));
    EXPECT_EQ(rig.timers[0], 0.0f);
    // The other muzzles keep their timers until their own turn comes.
    EXPECT_EQ(rig.timers[1], ew::never_fired);
    EXPECT_EQ(ew::fire_next_muzzle(rig, 0.5f), glm::vec3(0, 0, 0));
    EXPECT_EQ(rig.timers[1], 0.0f);
    EXPECT_EQ(ew::fire_next_muzzle(rig, 0.5f), glm::vec3(1, 0, 0));
    EXPECT_EQ(ew::fire_next_muzzle(rig, 0.25f), glm::vec3(-1, 0, 0)) << "the fourth shot starts over";
    EXPECT_EQ(rig.cursor, 1u);
    EXPECT_FLOAT_EQ(rig.interval, 0.25f);

    // More timers than offsets: the missing offsets fire from the rig's centre.
    ew::WeaponRig bare;
    bare.timers.assign(1, ew::never_fired);
    // The cursor may lie beyond the timers: 7 is reduced to index 0 by the single timer, and the
    // cursor then becomes 0 + 1.
    bare.cursor = 7;
    EXPECT_EQ(ew::fire_next_muzzle(bare, 1.0f), glm::vec3(0.0f));
    EXPECT_EQ(bare.cursor, 1u);
    EXPECT_EQ(bare.timers[0], 0.0f);
}

// Two equal points have no direction, and an infinite distance can't be scaled to length one, so
// both give +z rather than NaN.
TEST(ShotFlight, DirectionFallsBackToPlusZ) {
    EXPECT_EQ(ew::shot_direction({1, 1, 1}, {1, 1, 1}), glm::vec3(0, 0, 1));
    EXPECT_EQ(ew::shot_direction({0, 0, 0}, {0, 0, INFINITY}), glm::vec3(0, 0, 1));
    // The offset (3, 0, 4) is 5 long, giving 0.6 and 0.8.
    const glm::vec3 d = ew::shot_direction({0, 0, 0}, {3, 0, 4});
    EXPECT_FLOAT_EQ(d.x, 0.6f);
    EXPECT_FLOAT_EQ(d.z, 0.8f);
}

// A model's nose is its +z axis, so turning +z by the result must give the flight direction.
TEST(ShotFlight, NosePointsAlongTheFlightAndKeepsStillWhenStraightUp) {
    const glm::quat turned = ew::nose_along(glm::quat(1, 0, 0, 0), glm::normalize(glm::vec3(1, 0.5f, -2)));
    const glm::vec3 nose = turned * glm::vec3(0, 0, 1);
    const glm::vec3 want = glm::normalize(glm::vec3(1, 0.5f, -2));
    EXPECT_NEAR(nose.x, want.x, 1e-5f);
    EXPECT_NEAR(nose.y, want.y, 1e-5f);
    EXPECT_NEAR(nose.z, want.z, 1e-5f);
    const glm::quat before = glm::angleAxis(0.3f, glm::vec3(0, 1, 0));
    // A direction without a horizontal part gives no heading to turn to, so the old rotation comes
    // back unchanged, which is why exact equality holds.
    EXPECT_EQ(ew::nose_along(before, {0, 2, 0}), before);
    EXPECT_EQ(ew::nose_along(before, {0, 0, 0}), before);
}

// The second coordinate of a battle position is the board's z. The target is 5 units toward -z, so
// the yaw is a half turn.
TEST(ShotFlight, YawTurnsPlusZTowardTheTarget) {
    const glm::vec3 ahead = ew::shot_yaw({1, 1}, {1, -4}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(ahead.z, -1.0f, 1e-6f);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-6f);
}

TEST(ProjectileLooks, TrailsAndLightsByStyle) {
    struct Case {
        std::uint8_t style;
        bool trail;
        float width;
        float lifetime;
        float alpha;
        bool light;
    };
    // Styles without a trail have zeros for width, lifetime and alpha, which are not compared. The
    // last two rows check that numbers without a look of their own give neither trail nor light.
    const Case cases[] = {
        {0, true, 0.07f, 0.09f, 1.0f, false}, {1, true, 0.13f, 0.16f, 1.0f, false},
        {2, true, 0.05f, 0.07f, 1.0f, false}, {3, false, 0, 0, 0, false},
        {4, true, 0.28f, 0.14f, 0.9f, true},  {5, false, 0, 0, 0, false},
        {8, true, 0.18f, 0.22f, 1.0f, false}, {11, true, 0.3f, 0.26f, 1.0f, true},
        {14, true, 0.15f, 0.28f, 1.0f, true}, {17, true, 0.1f, 0.2f, 0.8f, false},
        {18, false, 0, 0, 0, false},          {255, false, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        const auto trail = ew::projectile_trail(c.style);
        // Converted to int because a std::uint8_t would be printed as a character.
        ASSERT_EQ(trail.has_value(), c.trail) << int(c.style);
        // Checked before the skip below, so the light is tested for styles without a trail too.
        EXPECT_EQ(ew::projectile_light_colour(c.style).has_value(), c.light) << int(c.style);
        if (!trail)
            continue;
        EXPECT_FLOAT_EQ(trail->width, c.width) << int(c.style);
        EXPECT_FLOAT_EQ(trail->max_age, c.lifetime) << int(c.style);
        EXPECT_FLOAT_EQ(trail->head_color.a, c.alpha) << int(c.style);
        // Head and tail share their colour and differ in alpha, so the trail fades out without
        // changing hue.
        EXPECT_EQ(glm::vec3(trail->tail_color), glm::vec3(trail->head_color));
        EXPECT_EQ(trail->tail_color.a, 0.0f);
        EXPECT_FALSE(trail->blend);
    }
    const eng::PointLight fire = ew::projectile_light(*ew::projectile_light_colour(4));
    EXPECT_FLOAT_EQ(fire.intensity, 40000.0f);
    EXPECT_FLOAT_EQ(fire.range, 4.0f);
    EXPECT_FALSE(fire.shadows_enabled);
    EXPECT_EQ(fire.color, eng::Color::srgb(1.0f, 0.5f, 0.2f));
}

} // namespace

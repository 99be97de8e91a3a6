/*
 * Checks the rules behind short-lived lights and flying debris by calling the functions directly,
 * with no window or renderer. The flash tests cover how many may start and how bright one is at a
 * given age. The debris tests step one piece by hand, carrying its Debris state and Transform from
 * call to call, then draw random pieces from a Vfx and check their ranges.
 */
#include <gtest/gtest.h>

#include "visuals/vfx/effect_entities.hpp"

namespace ew {
namespace {

TEST(FlashCap, NeverMoreThanEightAndNoneWhenLightsAreOff) {
    struct Case {
        std::size_t alive, queued;
        bool disabled;
        std::size_t want;
    };
    // Only the room left under eight is filled: 6 alive with 5 queued gives 2. With 9 alive the
    // answer is still 0, so the unsigned subtraction must not wrap.
    const Case cases[] = {
        {0, 3, false, 3},  {8, 4, false, 0}, {6, 5, false, 2}, {7, 1, false, 1},
        {0, 20, false, 8}, {0, 3, true, 0},  {9, 1, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(flashes_to_spawn(c.alive, c.queued, c.disabled), c.want) << c.alive << "+" << c.queued;
}

TEST(FlashFade, QuadraticUntilItsLifeIsReached) {
    // Halfway through its life a flash has 0.5 left, and 1000 x 0.5 x 0.5 = 250.
    FlashLight f{0.09f, 0.18f, 1000.0f};
    float i = 0.0f;
    ASSERT_TRUE(flash_intensity(f, i));
    EXPECT_FLOAT_EQ(i, 250.0f);
    f.age = 0.18f;
    EXPECT_FALSE(flash_intensity(f, i));
}

TEST(DebrisStep, RisesThenBouncesAtThirtyPercent) {
    Debris d;
    d.velocity = glm::vec3(1.0f, 2.0f, 0.0f);
    d.life = 5.0f;
    d.ground = 0.2f;
    d.spin = 8.0f;
    eng::Transform t = eng::Transform::from_xyz(0.0f, 0.2f, 0.0f);
    ASSERT_TRUE(step_debris(d, t, 0.05f));
    EXPECT_GT(t.translation.y, 0.2f);
    float vy = 0.0f;
    for (int i = 0; i < 100 && t.translation.y > 0.2f; ++i) {
        // The speed after this step's gravity is worked out beforehand, because the landing step
        // overwrites it with the rebound. The last value kept is the landing speed.
        vy = d.velocity.y - 14.0f * 0.05f;
        ASSERT_TRUE(step_debris(d, t, 0.05f));
    }
    EXPECT_EQ(t.translation.y, 0.2f);
    EXPECT_FLOAT_EQ(d.velocity.y, -0.3f * vy);
    EXPECT_FLOAT_EQ(d.velocity.x, 0.5f);
    EXPECT_FLOAT_EQ(d.spin, 4.0f);
}

TEST(DebrisStep, ShrinksOverTheLastThirdAndGoesAtItsLife) {
    Debris d;
    d.life = 1.0f;
    d.ground = -100.0f;
    eng::Transform t;
    t.scale = glm::vec3(2.0f);
    ASSERT_TRUE(step_debris(d, t, 0.5f));
    EXPECT_FLOAT_EQ(t.scale.x, 2.0f);
    ASSERT_TRUE(step_debris(d, t, 0.335f)); // 0.165 left of the 0.33 tail: half size
    EXPECT_NEAR(t.scale.x, 1.0f, 1e-4f);
    EXPECT_FALSE(step_debris(d, t, 0.165f));
}

TEST(DebrisSpawn, LeavesUpwardWithTheKindsProportions) {
    Vfx vfx;
    for (std::uint8_t kind : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2}}) {
        const DebrisBurst burst{glm::vec3(1, 0.2f, 2), 1, 3.0f, 0.05f, 0.2f, kind};
        for (int i = 0; i < 50; ++i) {
            const DebrisSpawn s = draw_debris_piece(vfx, burst);
            EXPECT_GT(s.debris.velocity.y, 0.0f);
            EXPECT_GE(s.debris.spin, 6.0f);
            EXPECT_LT(s.debris.spin, 16.0f);
            EXPECT_GE(s.debris.life, 1.1f);
            EXPECT_LT(s.debris.life, 1.9f);
            // Dividing by x cancels the random overall size and leaves only the kind's
            // proportions.
            const glm::vec3 k = s.transform.scale / s.transform.scale.x;
            if (kind == 1)
                EXPECT_FLOAT_EQ(k.y, 1.6f / 0.6f);
            else if (kind == 2)
                EXPECT_FLOAT_EQ(k.z, 3.0f);
            else
                EXPECT_EQ(k, glm::vec3(1.0f));
        }
    }
}

} // namespace
} // namespace ew

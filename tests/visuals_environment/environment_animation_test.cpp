// The environment animation: the wind switch, the sway, the liquid drift, the glow pulse and the
// sky tint, each a function of the game clock alone.

#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "eng/app/app.hpp"
#include "eng/assets/assets.hpp"
#include "eng/render/render_components.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/transform.hpp"
#include "visuals/environment/environment_animation.hpp"
#include "visuals/environment/sky_dome.hpp"

namespace {

// Checks the wind, liquid and sky animation at two levels: the pure functions are called with
// chosen times, and the systems run in a small app whose clock is set by hand. In the app tests an
// update reads the clock, the wind variable or the clear colour and writes into transforms and
// materials, which are then read back. Nothing advances the clock by itself, so repeating an
// update at the same time shows whether a result depends on time alone.
TEST(WindSwitch, OnlyExactlyOffStopsTheWind) {
    struct Case {
        const char* value;
        bool off;
    };
    // The match is on the whole string and its case: "of" and "off " would catch a comparison of
    // prefixes, and null stands for an unset variable.
    const Case cases[] = {{nullptr, false}, {"off", true}, {"OFF", false}, {"off ", false},
                          {"0", false},     {"", false},   {"of", false}};
    for (const Case& c : cases)
        EXPECT_EQ(ew::wind_switched_off(c.value), c.off) << (c.value ? c.value : "(unset)");
}

TEST(WindSway, ZeroAmplitudeStaysAtRestAndPartsLeanDownwindOnly) {
    const glm::quat rest = glm::angleAxis(0.4f, glm::vec3(0, 1, 0));
    for (float t : {0.0f, 1.3f, 17.0f}) {
        const glm::quat still = ew::sway_rotation(ew::Sway{rest, 0.0f, 0.7f}, 2.0f, -3.0f, t);
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1 instead of comparing components.
        EXPECT_NEAR(std::fabs(glm::dot(still, rest)), 1.0f, 1e-6f) << t;
    }
    // The lean is about (0.45, 0, -0.89) and never changes sign: +y tips towards the wind, +x.
    for (float t = 0.0f; t < 20.0f; t += 0.37f) {
        const glm::quat q = ew::sway_rotation(ew::Sway{glm::quat(1, 0, 0, 0), 0.3f, 1.1f}, 0.0f, 0.0f, t);
        const glm::vec3 up = q * glm::vec3(0, 1, 0);
        // The axis crossed with +y is about (0.89, 0, 0.45), so up.x is 0.89 times the sine of the
        // lean angle and stays positive just as long as the angle does.
        EXPECT_GT(up.x, 0.0f) << t;
    }
}

TEST(LiquidDrift, StartsAtTheWobbleAndSlidesAtTheDriftRate) {
    // At time zero the drift adds nothing, so what is left is the wobble alone: 0 in x and its
    // full 0.01 in y.
    const glm::vec2 at0 = ew::liquid_offset({0.012f, 0.007f}, 0.0f);
    EXPECT_FLOAT_EQ(at0.x, 0.0f);
    EXPECT_FLOAT_EQ(at0.y, 0.01f);
    const glm::vec2 at100 = ew::liquid_offset({0.012f, 0.007f}, 100.0f);
    // The drift gives 0.012 × 100 = 1.2 and the wobble's phase is 0.3 × 100 = 30 radians, which
    // makes about 1.190.
    EXPECT_NEAR(at100.x, 1.2f + 0.01f * std::sin(30.0f), 1e-5f);
    EXPECT_NEAR(ew::glow_pulse(0.0f), 0.8771f, 1e-4f);
    // Samples 30 seconds in steps of 0.1 to check that the pulse keeps within its bounds, not just
    // at the start.
    for (float t = 0.0f; t < 30.0f; t += 0.1f) {
        EXPECT_GE(ew::glow_pulse(t), 0.6f);
        EXPECT_LE(ew::glow_pulse(t), 1.0f);
    }
}

struct AnimationApp {
    eng::App app;
    AnimationApp() {
        app.init_resource<eng::Assets<eng::StandardMaterial>>();
        app.init_resource<eng::Time>();
        app.insert_resource(eng::ClearColor{eng::Color::srgb(0.2f, 0.3f, 0.4f)});
        app.add_systems(eng::Update, ENG_SYSTEM(ew::wind_sway), ENG_SYSTEM(ew::drift_liquid_surfaces),
                        ENG_SYSTEM(ew::tint_sky_dome));
    }
    eng::World& world() { return app.world(); }
    // Sets the absolute elapsed time rather than stepping it, so a test can jump ahead or hold the
    // clock still over several updates.
    void at_time(double seconds) {
        auto& clock = world().resource<eng::Time>();
        clock.elapsed = eng::seconds_to_duration(seconds);
    }
    eng::Handle<eng::StandardMaterial> material() {
        return world().resource<eng::Assets<eng::StandardMaterial>>().add(eng::StandardMaterial{});
    }
    const eng::StandardMaterial& read(eng::Handle<eng::StandardMaterial> h) {
        return *world().resource<const eng::Assets<eng::StandardMaterial>>().get(h);
    }
};

TEST(EnvironmentAnimation, TheWindSwitchHoldsSwayingPartsWhereTheyWere) {
    AnimationApp a;
    const glm::quat rest = glm::angleAxis(0.2f, glm::vec3(0, 0, 1));
    const eng::Entity part = a.world().spawn(eng::Transform::from_rotation(rest), ew::Sway{rest, 0.4f, 0.0f});
    ::setenv("EW_BENCH_WIND", "off", 1);
    // The clock is away from zero, so if the switch were ignored the part would have a sway to
    // show.
    a.at_time(3.0);
    a.app.update();
    EXPECT_EQ(a.world().get<const eng::Transform>(part)->rotation, rest);
    ::setenv("EW_BENCH_WIND", "OFF", 1);
    // Same app and same clock, only the variable differs: it has to be read again on each update,
    // not once at startup.
    a.app.update();
    EXPECT_NE(a.world().get<const eng::Transform>(part)->rotation, rest);
    const glm::quat swayed = a.world().get<const eng::Transform>(part)->rotation;
    ::setenv("EW_BENCH_WIND", "off", 1);
    // A running sway would give another angle at 5 s. Comparing with the swayed rotation tells
    // holding still apart from snapping back to rest.
    a.at_time(5.0);
    a.app.update();
    // The variable belongs to the whole process and must not leak into later tests. EXPECT rather
    // than ASSERT lets a failure here still reach the unset below.
    EXPECT_EQ(a.world().get<const eng::Transform>(part)->rotation, swayed) << "kept its last rotation";
    ::unsetenv("EW_BENCH_WIND");
}

TEST(EnvironmentAnimation, LiquidsDriftWithTheClockAndStandStillWhenItDoes) {
    AnimationApp a;
    const auto water = a.material();
    a.world().spawn(eng::MeshMaterial3d{water}, ew::LiquidSurface{{0.012f, 0.007f}});
    a.at_time(0.0);
    a.app.update();
    // The matrix is stored by columns, so [2][0] and [2][1] are the translation in u and v.
    EXPECT_FLOAT_EQ(a.read(water).uv_transform[2][0], 0.0f);
    EXPECT_FLOAT_EQ(a.read(water).uv_transform[2][1], 0.01f);
    a.at_time(10.0);
    a.app.update();
    const float moved = a.read(water).uv_transform[2][0];
    // 0.012 × 10 = 0.12 of drift plus 0.01 × sin(0.3 × 10), about 0.1214 in all.
    EXPECT_NEAR(moved, 0.12f + 0.01f * std::sin(3.0f), 1e-5f);
    a.app.update(); // the clock did not move: neither does the water
    EXPECT_FLOAT_EQ(a.read(water).uv_transform[2][0], moved);
    // The scale on the diagonal holds the texture repeat, so the drift may replace only the
    // translation column.
    EXPECT_FLOAT_EQ(a.read(water).uv_transform[0][0], 1.0f) << "the repeat is kept";
}

TEST(EnvironmentAnimation, TheSkyDomeTakesTheClearColourOfItsFirstFrameAndEveryChange) {
    AnimationApp a;
    // This update runs before any dome exists and uses up the clear colour's first appearance. The
    // dome spawned next must therefore be coloured because it is new, not because the colour
    // changed.
    a.app.update();
    const auto dome_material = a.material();
    a.world().spawn(eng::MeshMaterial3d{dome_material}, ew::SkyDome{});
    a.app.update();
    EXPECT_EQ(a.read(dome_material).base_color, eng::Color::srgb(0.2f, 0.3f, 0.4f)) << "a new dome";
    a.world().insert_resource(eng::ClearColor{eng::Color::srgb(0.9f, 0.1f, 0.1f)});
    a.app.update();
    EXPECT_EQ(a.read(dome_material).base_color, eng::Color::srgb(0.9f, 0.1f, 0.1f))
        << "a changed clear colour";
}

} // namespace

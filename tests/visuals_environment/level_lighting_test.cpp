// The level lighting: the theme's values reach the sun, the ambient light and every camera with
// bloom; the shadow and occlusion switches follow the settings; a restart keeps the lighting.

#include <cmath>

#include <gtest/gtest.h>

#include "eng/app/app.hpp"
#include "eng/render/lights.hpp"
#include "eng/render/render_components.hpp"
#include "eng/transform/transform.hpp"
#include "environment_fixtures.hpp"
#include "save/save_data.hpp"
#include "state/battle_resources.hpp"
#include "visuals/environment/level_lighting.hpp"

namespace {

// Sets up a world with one sun and two cameras, of which only one has bloom, and runs the lighting
// system once. Tests therefore start with the theme of level 0 already applied, and need another
// update after each change they make.
struct LightingApp {
    eng::App app;
    eng::Entity sun, bloom_camera, plain_camera;

    explicit LightingApp(std::vector<std::string> themes) {
        // One level per theme name, in the given order, so LevelState::level picks the theme by
        // index.
        app.insert_resource(ew::ConfigResource{ew::testing::themed_levels(std::move(themes))});
        app.insert_resource(ew::LevelState{});
        app.insert_resource(ew::GameSettings{});
        sun = app.world().spawn(eng::DirectionalLight{}, eng::Transform::identity());
        eng::Camera3d with_bloom;
        with_bloom.camera.bloom = eng::Bloom{};
        bloom_camera = app.world().spawn(with_bloom);
        plain_camera = app.world().spawn(eng::Camera3d{});
        app.add_systems(eng::Update, ENG_SYSTEM(ew::apply_level_lighting));
        app.update();
    }
    eng::World& world() { return app.world(); }
    // The reference points at the live component. A test that wants to compare with an earlier
    // value has to copy it before the next update.
    const eng::DirectionalLight& light() { return *world().get<const eng::DirectionalLight>(sun); }
    const eng::Camera& camera(eng::Entity e) { return world().get<const eng::Camera3d>(e)->camera; }
    ew::GameSettings& settings() { return world().resource<ew::GameSettings>(); }
};

TEST(LevelLighting, VerdantGetsItsPaletteWithTheFixedFactors) {
    LightingApp a({"verdant"});
    // The palette's illuminance is multiplied by 1.15, the factor the desert and hell tests spell
    // out: 10500 × 1.15 = 12075.
    EXPECT_FLOAT_EQ(a.light().illuminance, 12075.0f);
    EXPECT_EQ(a.light().color, eng::Color::srgb(1.0f, 214.0f / 255.0f, 160.0f / 255.0f));
    EXPECT_FLOAT_EQ(a.world().resource<const eng::AmbientLight>().brightness, 240.0f);
    EXPECT_EQ(a.world().resource<const eng::ClearColor>().color,
              eng::Color::srgb(163.0f / 255.0f, 188.0f / 255.0f, 210.0f / 255.0f));
    // Yaw 0.7 then a pitch of -0.72 × 0.74 = -0.5328 about the yawed x axis.
    const glm::quat expected =
        glm::angleAxis(0.7f, glm::vec3(0, 1, 0)) * glm::angleAxis(-0.5328f, glm::vec3(1, 0, 0));
    const glm::quat got = a.world().get<const eng::Transform>(a.sun)->rotation;
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::fabs(glm::dot(got, expected)), 1.0f, 1e-6f);
    const glm::vec3 shines = got * glm::vec3(0, 0, -1);
    // The light shines along its local -z. Yaw does not change the height of that vector, so its y
    // is the sine of the pitch, about -0.508, and asin gives the pitch back.
    EXPECT_NEAR(std::asin(shines.y), -0.5328f, 1e-4f) << "the sun shines down by the pitch";

    const eng::Camera& view = a.camera(a.bloom_camera);
    EXPECT_FLOAT_EQ(view.bloom->intensity, 0.12f);
    ASSERT_TRUE(view.fog.has_value());
    EXPECT_FLOAT_EQ(view.fog->falloff.start, 45.0f);
    EXPECT_FLOAT_EQ(view.fog->falloff.end, 120.0f);
    EXPECT_FLOAT_EQ(view.fog->directional_light_exponent, 20.0f);
    EXPECT_FLOAT_EQ(view.fog->directional_light_color.a, 0.25f);
    // Fog and background share one colour, so distant ground fades into the backdrop without an
    // edge.
    EXPECT_EQ(view.fog->color, a.world().resource<const eng::ClearColor>().color);
}

// Bloom is what marks a camera for the level's lighting. One without it must not gain fog or
// occlusion, nor be given bloom.
TEST(LevelLighting, CamerasWithoutBloomAreNotTouched) {
    LightingApp a({"frost"});
    const eng::Camera& plain = a.camera(a.plain_camera);
    EXPECT_FALSE(plain.fog.has_value());
    EXPECT_FALSE(plain.ssao.has_value());
    EXPECT_FALSE(plain.bloom.has_value());
}

TEST(LevelLighting, ShadowAndOcclusionSwitchesFollowTheSettingsInTheSameFrame) {
    LightingApp a({"desert"});
    EXPECT_TRUE(a.light().shadows_enabled);
    ASSERT_TRUE(a.camera(a.bloom_camera).ssao.has_value());
    EXPECT_EQ(a.camera(a.bloom_camera).ssao->quality, eng::SsaoQuality::Medium);
    EXPECT_FLOAT_EQ(a.camera(a.bloom_camera).ssao->constant_object_thickness, 0.25f);

    // The two switches are turned off one after the other, with a frame between them, so that each
    // is seen to act on its own: this one on the sun's shadows, high_graphics on the camera's
    // occlusion.
    a.settings().nature_shadows_enabled = false;
    a.app.update();
    EXPECT_FALSE(a.light().shadows_enabled);
    a.settings().high_graphics = false;
    a.app.update();
    EXPECT_FALSE(a.camera(a.bloom_camera).ssao.has_value());

    a.settings().nature_shadows_enabled = true;
    a.settings().high_graphics = true;
    a.app.update();
    EXPECT_TRUE(a.light().shadows_enabled);
    EXPECT_TRUE(a.camera(a.bloom_camera).ssao.has_value());
    // The system has run several times by now. Each run has to start from the palette's value;
    // scaling the current light again would give 1.15 × 1.15 after two runs.
    EXPECT_FLOAT_EQ(a.light().illuminance, ew::terrain::theme_palette("desert").sun_illuminance * 1.15f);
}

TEST(LevelLighting, ALevelBeyondTheListUsesTheLastTheme) {
    LightingApp a({"verdant", "hell"});
    // Two themes have indices 0 and 1, so level 7 is pulled back to 1.
    a.world().resource<ew::LevelState>().level = 7;
    a.app.update();
    EXPECT_FLOAT_EQ(a.light().illuminance, ew::terrain::theme_palette("hell").sun_illuminance * 1.15f);
    EXPECT_FLOAT_EQ(a.camera(a.bloom_camera).bloom->intensity,
                    ew::terrain::theme_palette("hell").bloom_intensity);
}

TEST(LevelLighting, ARestartOfTheLevelKeepsItsLighting) {
    LightingApp a({"verdant", "storm"});
    a.world().resource<ew::LevelState>().level = 1;
    a.app.update();
    // Real copies, not references: the components are about to be changed, and a reference would
    // show the new values.
    const eng::DirectionalLight before = a.light();
    const eng::Camera camera_before = a.camera(a.bloom_camera);
    // A restart writes the level state again with the same level; something else changed the
    // sun meanwhile (a cinematic, say): the level's own light comes back.
    a.world().get<eng::DirectionalLight>(a.sun)->illuminance = 1.0f;
    // The level ends up at 1 as before. The write itself has to trigger the lighting; comparing
    // level numbers would see no difference and leave the sun at 1.0.
    a.world().insert_resource(ew::LevelState{});
    a.world().resource<ew::LevelState>().level = 1;
    a.app.update();
    EXPECT_FLOAT_EQ(a.light().illuminance, before.illuminance);
    EXPECT_EQ(a.light().color, before.color);
    EXPECT_FLOAT_EQ(a.camera(a.bloom_camera).fog->falloff.end, camera_before.fog->falloff.end);
    // Frames with nothing changed leave whatever is there.
    a.world().get<eng::DirectionalLight>(a.sun)->illuminance = 2.0f;
    a.app.update();
    // Proof that the system does not run its course every frame: if it did, the palette's
    // illuminance would be back.
    EXPECT_FLOAT_EQ(a.light().illuminance, 2.0f);
}

} // namespace

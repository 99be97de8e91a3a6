// The modifier atmosphere: the looks over the palette, the fades on the game clock, and the
// retint after the level lighting, so a restart or a settings change under a steady eclipse
// keeps the eclipse.

#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "eng/app/app.hpp"
#include "eng/render/camera.hpp"
#include "eng/render/lights.hpp"
#include "eng/render/render_components.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/transform.hpp"
#include "save/save_data.hpp"
#include "state/battle_resources.hpp"
#include "visuals/environment/level_fx.hpp"
#include "visuals/environment/level_lighting.hpp"
#include "visuals/scene_effects/modifier_atmosphere.hpp"

namespace {

using ew::sim::LevelModifier;
using ew::sim::ModifierKind;

// An empty wave list makes the twist active from the start. The 0.3 turns up in no expected value
// below: the full look depends on the blend alone.
LevelModifier eclipse(std::vector<std::uint64_t> waves = {}) {
    return LevelModifier{std::move(waves), ModifierKind{ModifierKind::Eclipse{0.3f}}};
}
// Waves are matched against the battle's wave number, which counts from zero, so {2, 3} means the
// third and fourth waves.
LevelModifier range_twist(std::vector<std::uint64_t> waves = {}) {
    return LevelModifier{std::move(waves), ModifierKind{ModifierKind::TowerRange{0.8f}}};
}

// The config is shared so that the config resource and the battle can hold the same one, as they
// do in AtmosphereApp.
std::shared_ptr<ew::sim::GameConfig> one_level(const std::string& theme,
                                               std::vector<LevelModifier> modifiers) {
    auto config = std::make_shared<ew::sim::GameConfig>();
    ew::sim::LevelConfig level;
    level.map.theme = theme;
    level.modifiers = std::move(modifiers);
    config->levels.push_back(level);
    return config;
}

// Exact equality is meant. The look is written over the level lighting, so a zero blend that
// rounded differently would shift a level that has no twist.
TEST(AtmosphereLook, WithoutBlendsItIsTheLevelLightingToTheBit) {
    for (const char* theme : {"verdant", "frost", "hell", "sky", "graveyard"}) {
        const auto palette = ew::terrain::theme_palette(theme);
        const ew::LevelLight light = ew::level_light(palette);
        const ew::AtmosphereLook look = ew::atmosphere_look(palette, 0.0f, 0.0f);
        EXPECT_EQ(look.sun_illuminance, light.sun_illuminance) << theme;
        EXPECT_EQ(look.sun_colour, light.sun_colour) << theme;
        EXPECT_EQ(look.ambient_brightness, light.ambient_brightness) << theme;
        EXPECT_EQ(look.ambient_colour, light.ambient_colour) << theme;
        EXPECT_EQ(look.clear_colour, light.clear_colour) << theme;
        EXPECT_EQ(look.fog_start, light.fog.falloff.start) << theme;
        EXPECT_EQ(look.fog_end, light.fog.falloff.end) << theme;
    }
}

TEST(AtmosphereLook, FullEclipseFullHazeAndBoth) {
    const auto p = ew::terrain::theme_palette("verdant");
    const ew::AtmosphereLook dark = ew::atmosphere_look(p, 1.0f, 0.0f);
    // The 1.15 is common to the three sun checks in this test, so the blends own only the 0.55 and
    // the 0.7. A full eclipse leaves 1.15 * 0.55 = 0.6325 of the palette's sun.
    EXPECT_FLOAT_EQ(dark.sun_illuminance, p.sun_illuminance * 1.15f * 0.55f);
    EXPECT_FLOAT_EQ(dark.ambient_brightness, p.ambient_brightness * 0.8f * 0.9f);
    // Sun 55 % of the way to the violet tint, sky half way to the night violet.
    const auto sun = dark.sun_colour.to_srgb();
    // Index 2 is blue, compared as sRGB because the palette's numbers are mixed there. A palette
    // blue of 0.5 would give 0.5 + 0.4 * 0.55 = 0.72. The tolerance covers the colour conversion.
    EXPECT_NEAR(sun[2], p.sun_color.b + (0.9f - p.sun_color.b) * 0.55f, 1e-5f);
    const auto sky = dark.clear_colour.to_srgb();
    EXPECT_NEAR(sky[0], p.sky_color.r + (0.1f - p.sky_color.r) * 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(dark.fog_start, p.fog_start) << "the eclipse leaves the fog's distances";

    const ew::AtmosphereLook dusty = ew::atmosphere_look(p, 0.0f, 1.0f);
    // Full haze sets the fog to fixed distances instead of scaling the palette's own, so the
    // desert test below expects the same 12 and 55.
    EXPECT_FLOAT_EQ(dusty.fog_start, 12.0f);
    EXPECT_FLOAT_EQ(dusty.fog_end, 55.0f);
    EXPECT_FLOAT_EQ(dusty.sun_illuminance, p.sun_illuminance * 1.15f * 0.7f);
    EXPECT_EQ(dusty.ambient_colour, ew::level_light(p).ambient_colour) << "the haze leaves the ambient light";

    const ew::AtmosphereLook both = ew::atmosphere_look(p, 1.0f, 1.0f);
    // The two dimmings multiply: 0.55 * 0.7 = 0.385 of the level's sun, darker than either look
    // alone.
    EXPECT_FLOAT_EQ(both.sun_illuminance, p.sun_illuminance * 1.15f * 0.55f * 0.7f);
    EXPECT_NE(both.sun_colour, dark.sun_colour);
    EXPECT_NE(both.sun_colour, dusty.sun_colour);
    EXPECT_NE(both.clear_colour, dark.clear_colour);
    EXPECT_NE(both.clear_colour, dusty.clear_colour);
    const auto both_sky = both.clear_colour.to_srgb();
    // Order matters here: the haze is mixed over the sky the eclipse has already tinted. With a
    // palette red of 0.5, the eclipse gives 0.3 and the haze then gives 0.3 + 0.52 * 0.55 = 0.586.
    // The reverse order would end at 0.388.
    const float eclipsed_r = p.sky_color.r + (0.1f - p.sky_color.r) * 0.5f;
    EXPECT_NEAR(both_sky[0], eclipsed_r + (0.82f - eclipsed_r) * 0.55f, 1e-5f);
}

TEST(AtmosphereBlend, FadesAtPointSixASecondWithinZeroAndOne) {
    struct Case {
        const char* name;
        float from;
        bool active;
        float dt;
        float to;
    };
    // The rate is 0.6 a second, so half a second moves the blend by 0.3. The two held cases would
    // overshoot to 1.5 and -0.5 and must stop at the ends. A step of zero seconds, as on a stopped
    // game clock, changes nothing.
    const Case cases[] = {
        {"fading in", 0.0f, true, 0.5f, 0.3f},   {"fading out", 1.0f, false, 0.5f, 0.7f},
        {"held at one", 0.9f, true, 1.0f, 1.0f}, {"held at zero", 0.1f, false, 1.0f, 0.0f},
        {"paused", 0.4f, true, 0.0f, 0.4f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ew::step_blend(c.from, c.active, c.dt), c.to) << c.name;
    // A full fade at 60 frames a second takes 101 frames (1.67 s).
    float b = 0.0f;
    int frames = 0;
    // Each frame adds about 0.01, and rounding leaves the sum just under one after 100 frames, so
    // one more is needed. The cap of 1000 ends the loop if the blend ever stops rising.
    while (b < 1.0f && frames < 1000) {
        b = ew::step_blend(b, true, 1.0f / 60.0f);
        ++frames;
    }
    EXPECT_EQ(frames, 101);
}

TEST(AtmosphereLooks, WhichTwistsCountThisWave) {
    ew::sim::Sim battle;
    battle.config = one_level("verdant", {eclipse(), range_twist({2, 3})});
    EXPECT_TRUE(ew::active_looks(battle).eclipse) << "no wave list: active from the start";
    EXPECT_FALSE(ew::active_looks(battle).haze) << "named waves wait for the first wave";
    battle.wave_started = true;
    battle.wave = 2;
    EXPECT_TRUE(ew::active_looks(battle).haze);
    // The battle is still started, so it is the wave's absence from the list that ends the haze.
    battle.wave = 4;
    EXPECT_FALSE(ew::active_looks(battle).haze);
    // A battle without a config has no level to look up and must give no looks instead of reading
    // through a null pointer.
    ew::sim::Sim without_config;
    EXPECT_FALSE(ew::active_looks(without_config).eclipse);
}

// A level with the lighting and the atmosphere in their registered order, one 1/60 s frame a step.
struct AtmosphereApp {
    eng::App app;
    eng::Entity sun, camera;

    AtmosphereApp(const std::string& theme, std::vector<LevelModifier> modifiers) {
        app.add_plugins(eng::CorePlugins{});
        // Time comes from this fixed step, not the wall clock, so a blend can be worked out from
        // the number of frames: about 0.01 each.
        app.world().insert_resource(eng::TimeSource::manual(std::chrono::microseconds(16667)));
        auto config = one_level(theme, std::move(modifiers));
        app.insert_resource(ew::ConfigResource{config});
        ew::sim::Sim battle;
        battle.config = config;
        app.insert_resource<ew::SimResource>(std::move(battle));
        app.insert_resource(ew::LevelState{});
        app.insert_resource(ew::GameSettings{});
        ew::LevelFx spots;
        // The theme is held here as well as in the config's level. A test that changes level has
        // to replace both, or the two would disagree.
        spots.theme = theme;
        app.insert_resource(std::move(spots));
        // The sun and the camera start with plain default light. The values the tests read come
        // from the systems, so run a frame before reading them.
        sun = app.world().spawn(eng::DirectionalLight{}, eng::Transform::identity());
        eng::Camera3d view;
        view.camera.bloom = eng::Bloom{};
        camera = app.world().spawn(view);
        // Registered atmosphere first: its order after the lighting must come from the ordering.
        ew::add_modifier_atmosphere(app);
        app.add_systems(eng::Update, ENG_SYSTEM(ew::apply_level_lighting));
    }
    eng::World& world() { return app.world(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            app.update();
    }
    float sun_lux() { return world().get<const eng::DirectionalLight>(sun)->illuminance; }
    eng::Color sky() { return world().resource<const eng::ClearColor>().color; }
    // The constructor gives the camera no fog. Call this only after a frame has run, since it
    // dereferences what the lighting puts there.
    const eng::DistanceFog& fog() { return *world().get<const eng::Camera3d>(camera)->camera.fog; }
    ew::sim::Sim& battle() { return world().resource<ew::SimResource>(); }
};

TEST(ModifierAtmosphere, ARangeTwistInWavesThreeAndFourHazesThemOnly) {
    AtmosphereApp a("desert", {range_twist({2, 3})});
    const auto p = ew::terrain::theme_palette("desert");
    // Had the haze been active, 30 frames would have brought its blend to about 0.3, so an
    // unchanged fog shows it was off.
    a.frames(30);
    EXPECT_FLOAT_EQ(a.fog().falloff.start, p.fog_start) << "no haze before its wave";
    a.battle().wave_started = true;
    a.battle().wave = 2;
    a.frames(50);
    // 50 frames of 0.01 make a blend of 0.5. The tolerance absorbs the step of 16667 microseconds,
    // which is not quite 1/60 s.
    EXPECT_NEAR(a.fog().falloff.start, p.fog_start + (12.0f - p.fog_start) * 0.5f, 0.05f)
        << "half way in after 50 frames";
    // That makes 110 frames in all, past the 101 of a full fade, so the blend sits at exactly one
    // and the distances can be compared closely.
    a.frames(60);
    EXPECT_FLOAT_EQ(a.fog().falloff.start, 12.0f);
    EXPECT_FLOAT_EQ(a.fog().falloff.end, 55.0f);
    a.battle().wave = 3;
    a.frames(10);
    EXPECT_FLOAT_EQ(a.fog().falloff.start, 12.0f) << "still hazy in the fourth wave";
    a.battle().wave = 4;
    // A full fade out takes as long as a fade in. The blend must land on zero itself for the sky
    // to equal the level's colour exactly.
    a.frames(101);
    EXPECT_FLOAT_EQ(a.fog().falloff.start, p.fog_start);
    EXPECT_FLOAT_EQ(a.fog().falloff.end, p.fog_end);
    EXPECT_EQ(a.sky(), ew::level_light(p).clear_colour);
}

TEST(ModifierAtmosphere, ASteadyEclipseSurvivesARestartAndASettingsChange) {
    AtmosphereApp a("verdant", {eclipse()});
    const auto p = ew::terrain::theme_palette("verdant");
    const ew::AtmosphereLook full = ew::atmosphere_look(p, 1.0f, 0.0f);
    a.frames(120);
    ASSERT_FLOAT_EQ(a.sun_lux(), full.sun_illuminance);
    ASSERT_EQ(a.sky(), full.clear_colour);

    // A restart writes the level state again: the level lighting puts the palette's light back
    // and the eclipse, its blend long steady, must be laid over it in the same frame.
    a.world().insert_resource(ew::LevelState{});
    // A single frame is the point: a retint that ran before the lighting, or one frame late, would
    // show the plain palette here.
    a.frames(1);
    EXPECT_FLOAT_EQ(a.sun_lux(), full.sun_illuminance) << "restart";
    EXPECT_EQ(a.sky(), full.clear_colour) << "restart";
    EXPECT_EQ(a.fog().color, full.clear_colour) << "restart";
    EXPECT_FLOAT_EQ(a.world().resource<const eng::AmbientLight>().brightness, full.ambient_brightness);

    // Changing this setting makes the level lighting run again. The shadow check below proves that
    // it did, so the light checks after it are not passing merely because nothing happened.
    a.world().resource<ew::GameSettings>().nature_shadows_enabled = false;
    a.frames(1);
    EXPECT_FALSE(a.world().get<const eng::DirectionalLight>(a.sun)->shadows_enabled);
    EXPECT_FLOAT_EQ(a.sun_lux(), full.sun_illuminance) << "settings change";
    EXPECT_EQ(a.world().get<const eng::DirectionalLight>(a.sun)->color, full.sun_colour) << "settings change";
    EXPECT_EQ(a.sky(), full.clear_colour) << "settings change";

    // Frames with nothing changed keep the look.
    a.frames(5);
    // This also catches a look laid over its own result: a second dimming would leave 0.55 * 0.55
    // = 0.3025 of the level's sun.
    EXPECT_FLOAT_EQ(a.sun_lux(), full.sun_illuminance);
}

TEST(ModifierAtmosphere, ANewLevelWithoutTwistsFadesTheLeftoverLookOutFromItsOwnPalette) {
    AtmosphereApp a("verdant", {eclipse()});
    a.frames(120);
    // The next level is a frost level without twists; the blends carry over and fade.
    auto config = one_level("frost", {});
    // The battle, the built level, the config resource and the level state are all replaced before
    // the next frame, so no system sees a mixture of the two levels.
    a.battle().config = config;
    a.world().resource<ew::LevelFx>().theme = "frost";
    a.world().insert_resource(ew::ConfigResource{config});
    a.world().insert_resource(ew::LevelState{});
    a.frames(1);
    const auto frost = ew::terrain::theme_palette("frost");
    // One frame of fading from a full eclipse: 1 - 0.6 / 60 = 0.99. The look is worked out from
    // the frost palette, so the leftover blend carries no verdant colour with it.
    const float e = 1.0f - 0.6f * (1.0f / 60.0f);
    EXPECT_NEAR(a.sun_lux(), ew::atmosphere_look(frost, e, 0.0f).sun_illuminance, 1.0f);
    a.frames(101);
    EXPECT_FLOAT_EQ(a.sun_lux(), ew::level_light(frost).sun_illuminance);
    EXPECT_EQ(a.sky(), ew::level_light(frost).clear_colour);
}

TEST(ModifierAtmosphere, WithoutTheBuiltLevelNothingMovesAndTheBlendWaits) {
    AtmosphereApp a("verdant", {eclipse()});
    a.world().remove_resource<ew::LevelFx>();
    // If the blend ran on without the built level, it would stand near 0.6 by now. The sun still
    // gets the palette's light, so the level lighting does not depend on LevelFx.
    a.frames(60);
    const auto p = ew::terrain::theme_palette("verdant");
    EXPECT_FLOAT_EQ(a.sun_lux(), ew::level_light(p).sun_illuminance);
    ew::LevelFx spots;
    spots.theme = "verdant";
    a.world().insert_resource(std::move(spots));
    a.frames(1);
    // 0.01 is one frame's step from zero. A blend that had kept counting would be near 0.61 and
    // give a much darker sun.
    EXPECT_NEAR(a.sun_lux(), ew::atmosphere_look(p, 0.01f, 0.0f).sun_illuminance, 0.5f)
        << "the fade starts from zero once the level stands";
}

} // namespace

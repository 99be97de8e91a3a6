/*
 * Checks how an enemy's look is made from its model's material, and how a meteor falls.
 * variant_settings works out the settings from a source material, an enemy record and the phase
 * flag; variant_material stores the result once and hands out the same handle when asked again.
 * The meteor keeps its own progress, and each step writes the position into a separate transform.
 */
#include "battle/enemy_variants.hpp"

#include <gtest/gtest.h>

#include "battle/falling_meteor.hpp"
#include "eng/assets/assets.hpp"

namespace ew {
namespace {

void expect_colour(eng::Color c, float r, float g, float b, float a) {
    EXPECT_NEAR(c.r, r, 1e-5f);
    EXPECT_NEAR(c.g, g, 1e-5f);
    EXPECT_NEAR(c.b, b, 1e-5f);
    EXPECT_NEAR(c.a, a, 1e-5f);
}

TEST(EnemyVariants, EachLookDerivesFromTheModelsMaterial) {
    eng::StandardMaterial white;
    // The alpha of 0.8 is neither 1 nor a ghost's value, so the rows show whether a look keeps the
    // source's alpha or sets another.
    white.base_color = eng::Color::linear(1.0f, 1.0f, 1.0f, 0.8f);
    // A default reference already counts as a texture being set, which the glow check at the end
    // relies on.
    white.base_color_texture = eng::ImageRef{};
    struct Case {
        const char* what;
        sim::EnemyConfig record;
        bool phase;
        eng::Color base, emissive;
        eng::AlphaMode alpha;
    };
    sim::EnemyConfig red, half, glow, ghost;
    red.tint = "#FF0000";
    half.tint = "#FF0000";
    // Strength scales the tint instead of mixing it with the source: white x red x 0.5 is (0.5, 0,
    // 0), where a mix would leave 0.5 in green and blue.
    half.tint_strength = 0.5f;
    glow.glow = "#FFFFFF";
    ghost.ghost = true;
    // Both ghost rows glow in the same hue, (0.3, 0.8, 1), times 0.6 normally and 1.3 in the
    // phase, while alpha drops from 0.55 to 0.14.
    const Case cases[] = {
        {"red tint", red, false, eng::Color::linear(1, 0, 0, 0.8f), eng::Color::black(),
         eng::AlphaMode::Opaque},
        {"half tint", half, false, eng::Color::linear(0.5f, 0, 0, 0.8f), eng::Color::black(),
         eng::AlphaMode::Opaque},
        {"glow", glow, false, white.base_color, eng::Color::linear(0.5f, 0.5f, 0.5f, 0.5f),
         eng::AlphaMode::Opaque},
        {"ghost", ghost, false, eng::Color::linear(1, 1, 1, 0.55f),
         eng::Color::linear(0.18f, 0.48f, 0.6f, 0.6f), eng::AlphaMode::Blend},
        {"ghost phase", ghost, true, eng::Color::linear(1, 1, 1, 0.14f),
         eng::Color::linear(0.39f, 1.04f, 1.3f, 1.3f), eng::AlphaMode::Blend},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const eng::StandardMaterial m = variant_settings(white, c.record, c.phase);
        expect_colour(m.base_color, c.base.r, c.base.g, c.base.b, c.base.a);
        expect_colour(m.emissive, c.emissive.r, c.emissive.g, c.emissive.b, c.emissive.a);
        EXPECT_EQ(m.alpha_mode, c.alpha);
    }
    EXPECT_TRUE(variant_settings(white, glow, false).emissive_texture) << "the glow follows the texture";
}

TEST(EnemyVariants, StoneUsesItsTintAsItIsWithoutTexturesAndIgnoresThePhase) {
    eng::StandardMaterial source;
    source.base_color_texture = eng::ImageRef{};
    source.emissive = eng::Color::white();
    sim::EnemyConfig stone;
    stone.material = "stone";
    stone.tint = "#808080";
    stone.ethereal = sim::Ethereal{};
    const eng::StandardMaterial m = variant_settings(source, stone, false);
    // The tint is written in sRGB, so the expected grey goes through the same conversion before
    // the linear channels are compared.
    const eng::Color grey = eng::Color::srgb(128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f);
    expect_colour(m.base_color, grey.r, grey.g, grey.b, 1.0f);
    EXPECT_FALSE(m.base_color_texture);
    EXPECT_EQ(m.perceptual_roughness, 0.93f);
    EXPECT_EQ(m.reflectance, 0.25f);
    const eng::StandardMaterial p = variant_settings(source, stone, true);
    EXPECT_EQ(p.alpha_mode, eng::AlphaMode::Opaque);
    EXPECT_EQ(p.base_color.a, m.base_color.a);
    // Still a cache entry of its own.
    VariantMaterials cache;
    eng::Assets<eng::StandardMaterial> store;
    const auto src = store.add(source);
    // The cache goes by the phase flag and not by the resulting settings, so two equal stone
    // materials still have different handles.
    EXPECT_NE(variant_material(cache, store, src, 0, stone, false),
              variant_material(cache, store, src, 0, stone, true));
}

TEST(EnemyVariants, FiftyEnemiesOfAKindShareOneMaterialPerModelMaterial) {
    VariantMaterials cache;
    eng::Assets<eng::StandardMaterial> store;
    const auto body = store.add(eng::StandardMaterial{});
    const auto hat = store.add(eng::StandardMaterial{});
    sim::EnemyConfig red;
    red.tint = "#FF0000";
    // Counted after the two sources are added, so only derived materials show up as growth.
    const std::size_t before = store.size();
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(variant_material(cache, store, body, 2, red, false),
                  variant_material(cache, store, body, 2, red, false));
        variant_material(cache, store, hat, 2, red, false);
    }
    // This has to come before the request for kind 3, which adds a third material from the very
    // same record.
    EXPECT_EQ(store.size(), before + 2);
    EXPECT_NE(variant_material(cache, store, body, 3, red, false),
              variant_material(cache, store, body, 2, red, false))
        << "another kind has its own";
}

// The suffix may be the whole name, and case matters. Names shorter than the suffix must simply
// fail to match.
TEST(EnemyVariants, OnlyNamesEndingInTheExactSuffixAreTucked) {
    const std::pair<const char*, bool> cases[] = {{"Armature_TONGUE_01", true}, {"TONGUE_01", true},
                                                  {"TONGUE_012", false},        {"tongue_01", false},
                                                  {"ONGUE_01", false},          {"", false}};
    for (const auto& [name, tucked] : cases)
        EXPECT_EQ(is_tucked_joint_name(name), tucked) << name;
}

TEST(FallingMeteor, FallsOnAnEasedPathAndLandsOnTime) {
    FallingMeteor m{{0, 10, 0}, {0, 0, 0}, 0.0f, 1.0f, 4, 0.0f};
    eng::Transform t = eng::Transform::from_translation(m.start);
    // The way covered is the square of the time share: 0.5 gives 0.25 x 10 = 2.5, and 0.9 gives
    // 8.1.
    step_falling_meteor(m, t, 0.5f);
    EXPECT_NEAR(t.translation.y, 10.0f - 2.5f, 1e-5f);
    EXPECT_FALSE(step_falling_meteor(m, t, 0.4f).landed);
    EXPECT_NEAR(t.translation.y, 10.0f - 8.1f, 1e-4f);
    EXPECT_TRUE(step_falling_meteor(m, t, 0.1f).landed);
    // Landing sets the end point itself, so the comparison can be exact.
    EXPECT_EQ(t.translation, m.end);

    // With no duration there is no time share to divide out; the first step lands at the end
    // point.
    FallingMeteor at_once{{0, 10, 0}, {1, 0, 1}, 0.0f, 0.0f, 0, 0.0f};
    eng::Transform t2 = eng::Transform::from_translation(at_once.start);
    EXPECT_TRUE(step_falling_meteor(at_once, t2, 1.0f / 60.0f).landed);
    EXPECT_EQ(t2.translation, at_once.end);

    FallingMeteor paused{{0, 10, 0}, {0, 0, 0}, 0.3f, 1.0f, 0, 0.0f};
    eng::Transform t3 = eng::Transform::from_xyz(0, 9.1f, 0);
    // A step of no time has no speed to derive from distance over time, so velocity must be zero.
    // The position stays where 0.3 s puts it: 10 - 0.09 x 10 = 9.1.
    const MeteorFrame f = step_falling_meteor(paused, t3, 0.0f);
    EXPECT_FALSE(f.landed);
    EXPECT_EQ(f.velocity, glm::vec3(0.0f));
    EXPECT_NEAR(t3.translation.y, 9.1f, 1e-5f);
}

} // namespace
} // namespace ew

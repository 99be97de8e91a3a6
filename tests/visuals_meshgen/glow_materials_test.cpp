// The glow cache: one material per (sRGB bytes, intensity bits), and the settings of both kinds
// of glowing material.

#include <gtest/gtest.h>

#include "visuals/meshgen/glow_materials.hpp"

using eng::Color;
using ew::GlowMaterials;

// Two colours share a material when their keys are equal, so rounding decides which ones merge.
// Linear 0.25 encodes to about 136.96 and rounds to 137. Alpha is not gamma encoded: 0.5 * 255 =
// 127.5 gives 128.
TEST(GlowKey, PacksRoundedSrgbBytesRedLowestAndTheExactIntensityBits) {
    struct Case {
        const char* name;
        Color colour;
        std::uint32_t packed;
    };
    const Case cases[] = {
        {"linear half: 187.5 and 127.5 round up", Color::linear(0.5f, 0.25f, 0.0f, 0.5f),
         188u | (137u << 8) | (0u << 16) | (128u << 24)},
        {"white", Color::white(), 0xFFFFFFFFu},
        {"out of range clamps", Color::linear(4.0f, -1.0f, 0.0f, 2.0f),
         255u | (0u << 8) | (0u << 16) | (255u << 24)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ew::glow_key(c.colour, 1.0f).colour, c.packed) << c.name;
    // Exactly 4.0f as an IEEE single; the intensity is keyed by its bits and not rounded as the
    // colour is.
    EXPECT_EQ(ew::glow_key(Color::white(), 4.0f).intensity_bits, 0x40800000u);
}

TEST(GlowMaterial, SameColourAndIntensityShareOneMaterial) {
    GlowMaterials glows;
    eng::Assets<eng::StandardMaterial> materials;
    const Color warm = Color::srgb(1.0f, 0.8f, 0.3f, 1.0f);
    const auto a = ew::glow_material(glows, materials, warm, 4.0f);
    const auto b = ew::glow_material(glows, materials, warm, 4.0f);
    EXPECT_EQ(a, b);
    EXPECT_EQ(materials.size(), 1u);
    // A colour a hair away rounds to the same bytes and shares it too.
    EXPECT_EQ(ew::glow_material(glows, materials, Color::srgb(1.0f, 0.8001f, 0.3f, 1.0f), 4.0f), a);
    EXPECT_EQ(materials.size(), 1u);

    struct Case {
        const char* name;
        Color colour;
        float intensity;
    };
    // Each case differs from `warm` at 4.0 in a single part of the key. Floats near 4 are about
    // 4.8e-7 apart, so 4.0000005f is the very next value.
    const Case different[] = {
        {"other intensity", warm, 2.0f},
        {"intensity one bit apart", warm, 4.0000005f},
        {"other alpha", Color::srgb(1.0f, 0.8f, 0.3f, 0.5f), 4.0f},
    };
    for (const Case& c : different)
        EXPECT_NE(ew::glow_material(glows, materials, c.colour, c.intensity), a) << c.name;
    // The first material plus one for each of the three cases; the cache holds as many entries as
    // the store.
    EXPECT_EQ(materials.size(), 4u);
    EXPECT_EQ(glows.cache.size(), 4u);
}

TEST(GlowMaterial, SettingsOfCachedAndUncachedGlows) {
    GlowMaterials glows;
    eng::Assets<eng::StandardMaterial> materials;
    const Color c = Color::linear(0.5f, 0.25f, 0.1f, 0.5f);
    const eng::StandardMaterial& glow = *materials.get(ew::glow_material(glows, materials, c, 4.0f));
    EXPECT_EQ(glow.base_color, c);
    // Each lane is multiplied by the intensity 4, as in 0.5 * 4 = 2, while the base colour stays
    // unscaled.
    EXPECT_EQ(glow.emissive, Color::linear(2.0f, 1.0f, 0.4f, 2.0f)); // alpha scales too
    EXPECT_EQ(glow.perceptual_roughness, 0.1f);
    EXPECT_EQ(glow.metallic, 0.0f);
    EXPECT_EQ(glow.reflectance, 0.5f);
    EXPECT_EQ(glow.emissive_exposure_weight, 0.0f);
    EXPECT_EQ(glow.alpha_mode, eng::AlphaMode::Opaque);
    EXPECT_FALSE(glow.unlit);

    const auto first = ew::emissive_material(materials, c);
    const auto second = ew::emissive_material(materials, c);
    EXPECT_NE(first, second); // never cached
    const eng::StandardMaterial& fill = *materials.get(first);
    // The uncached kind takes no intensity and scales by a fixed 1.5: 0.5 * 1.5 = 0.75, alpha
    // included.
    EXPECT_EQ(fill.emissive, Color::linear(0.75f, 0.375f, 0.15f, 0.75f));
    EXPECT_EQ(fill.perceptual_roughness, 0.5f);
    // The single entry is the glow made at the top, so the uncached calls added nothing.
    EXPECT_TRUE(glows.cache.size() == 1u);
}

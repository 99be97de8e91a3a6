// The terrain shader's uniform block, byte for byte, for themes with and without glow and
// caustics, and the standard part of the ground's material.

#include <cstring>

#include <gtest/gtest.h>

#include "ew/terrain/theme_palette.hpp"
#include "visuals/terrain/terrain_layers.hpp"
#include "visuals/terrain/terrain_material.hpp"
#include "visuals/terrain/terrain_uniforms.hpp"

namespace {

using ew::Vec4f;

// Copies the bytes out because a byte vector promises no alignment for floats. The caller must
// make sure that a whole vector fits behind `offset`.
Vec4f vec_at(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    Vec4f v;
    std::memcpy(v.data(), bytes.data() + offset, sizeof(v));
    return v;
}

// The expected values are rounded to four decimals, which puts them off by up to 0.00005; the
// default tolerance leaves room for that.
void expect_near(const Vec4f& got, const Vec4f& want, const char* what, float tol = 5e-4f) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], want[i], tol) << what << " [" << i << "]";
}

// An `emissive` left as {} is a placeholder and not an expected zero: the loop skips that
// comparison for sunken and void.
struct ThemeCase {
    const char* theme;
    bool textures;
    Vec4f params;
    Vec4f caustic_color;
    Vec4f emissive;
};

// Seven vectors of 16 bytes make the 112 bytes. From offset 0 they are the parameters, the caustic
// colour, the rock colour, the texture switch, and then the ground, road and rock tints with their
// scale as fourth component.
TEST(TerrainUniforms, PackedBlockHoldsTheSevenVectorsInOrder) {
    const ThemeCase cases[] = {
        {"verdant", false, {0.32f, 0, 0, 0.035f}, {0, 0, 0, 0}, {0, 0, 0, 1}},
        {"hell", true, {0.22f, 0, 1, 0.035f}, {0, 0, 0, 0}, {3.0f, 0.2054f, 0.021f, 3.0f}},
        {"sunken", true, {0.15f, 0.16f, 1, 0.035f}, {0.3467f, 1.0f, 0.8714f, 1.0f}, {}},
        {"void", false, {0.0f, 0, 1, 0.035f}, {0, 0, 0, 0}, {}}, // void glows faintly
    };
    for (const ThemeCase& c : cases) {
        const auto palette = ew::terrain::theme_palette(c.theme);
        const auto layers = ew::terrain_layers_for_theme(c.theme);
        const auto bytes = ew::pack_terrain_uniforms(ew::terrain_uniforms(palette, layers, c.textures));
        // An ASSERT and not an EXPECT, because the reads below go up to byte 112 and would run
        // past the end of a shorter block.
        ASSERT_EQ(bytes.size(), 112u) << c.theme;
        expect_near(vec_at(bytes, 0), c.params, c.theme);
        expect_near(vec_at(bytes, 16), c.caustic_color, c.theme);
        expect_near(vec_at(bytes, 48), {c.textures ? 1.0f : 0.0f, 0.3f, 0, 0}, c.theme);
        const auto tg = layers.tint_ground, tr = layers.tint_road, tk = layers.tint_rock;
        // Tints and scales are compared exactly because they are handed on unchanged, unlike the
        // colours, which are converted to linear light first.
        EXPECT_EQ(vec_at(bytes, 64), (Vec4f{tg[0], tg[1], tg[2], 5.0f})) << c.theme;
        EXPECT_EQ(vec_at(bytes, 80), (Vec4f{tr[0], tr[1], tr[2], 3.0f})) << c.theme;
        EXPECT_EQ(vec_at(bytes, 96), (Vec4f{tk[0], tk[1], tk[2], 4.0f})) << c.theme;
        EXPECT_EQ(vec_at(bytes, 32)[3], 1.0f) << c.theme;
        if (std::string(c.theme) != "sunken" && std::string(c.theme) != "void")
            expect_near(ew::terrain_emissive(palette), c.emissive, c.theme);
    }
    // Verdant's rock #5E5144 in linear light, and the exact zero of void's relief.
    const auto verdant = ew::pack_terrain_uniforms(ew::terrain_uniforms(
        ew::terrain::theme_palette("verdant"), ew::terrain_layers_for_theme("verdant"), false));
    // Worked for red: 0x5E is 94, 94 / 255 = 0.3686, and ((0.3686 + 0.055) / 1.055) ^ 2.4 =
    // 0.1119.
    expect_near(vec_at(verdant, 32), {0.1119f, 0.0823f, 0.0578f, 1.0f}, "verdant rock");
    EXPECT_EQ(vec_at(verdant, 96), (Vec4f{0.9f, 0.88f, 0.82f, 4.0f}));
    const auto void_bytes = ew::pack_terrain_uniforms(ew::terrain_uniforms(
        ew::terrain::theme_palette("void"), ew::terrain_layers_for_theme("void"), false));
    // Compared exactly, since `expect_near` would also accept a small relief such as 0.0004.
    EXPECT_EQ(vec_at(void_bytes, 0)[0], 0.0f);
}

// The three optional arguments stay empty, so what is checked comes from the palette and from
// fixed values.
TEST(TerrainMaterial, StandardPartIsMatteAndCarriesTheGlowOnlyWhenThereIsOne) {
    const auto hell = ew::terrain_base_material(ew::terrain::theme_palette("hell"), std::nullopt,
                                                std::nullopt, std::nullopt);
    EXPECT_NEAR(hell.emissive.r, 3.0f, 5e-4f);
    // The fourth component carries the 3 as well; without a glow it is 1, as verdant shows below.
    EXPECT_NEAR(hell.emissive.a, 3.0f, 5e-4f);
    EXPECT_EQ(hell.perceptual_roughness, 0.95f);
    EXPECT_EQ(hell.reflectance, 0.3f);
    EXPECT_EQ(hell.metallic, 0.0f);
    const auto verdant = ew::terrain_base_material(ew::terrain::theme_palette("verdant"), std::nullopt,
                                                   std::nullopt, std::nullopt);
    EXPECT_EQ(verdant.emissive.r, 0.0f);
    EXPECT_EQ(verdant.emissive.a, 1.0f);
    EXPECT_FALSE(verdant.emissive_texture.has_value());
}

} // namespace

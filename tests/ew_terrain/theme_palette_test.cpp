/*
 * Tests the theme palettes: lookup by name, spot values from chosen themes, and which themes carry
 * the optional glow, liquid and caustics parts. An unknown name is no error but yields the verdant
 * palette, so a lookup that missed would go unnoticed unless its result is compared with
 * verdant's.
 */
#include <gtest/gtest.h>

#include "ew/terrain/theme_palette.hpp"

namespace ew::terrain {
namespace {

// The last test loops over this list, so a theme left out of it goes unchecked there.
const char* const kThemes[] = {"verdant", "sky",    "void",   "hell",   "frost",   "swamp",   "ruins",
                               "storm",   "desert", "canyon", "sunken", "volcano", "crystal", "graveyard"};

TEST(ThemePalette, UnknownNamesGetTheVerdantPalette) {
    const ThemePalette verdant = theme_palette("verdant");
    EXPECT_EQ(verdant.ground, parse_hex_color("#4A6B30"));
    EXPECT_EQ(verdant.liquid_kind, 0);
    // Near misses: a name must match whole and in the same case, with no trimming and no prefix
    // match.
    for (const char* name : {"", "Verdant", "sky ", "lava", "graveyar", "SKY", "desertx"})
        EXPECT_EQ(theme_palette(name), verdant) << '"' << name << '"';
}

TEST(ThemePalette, RowsOfSomeThemes) {
    const ThemePalette graveyard = theme_palette("graveyard");
    EXPECT_EQ(graveyard.rock, parse_hex_color("#66625C"));
    EXPECT_EQ(graveyard.fog_start, 30.0f);
    EXPECT_EQ(graveyard.fog_end, 95.0f);
    const ThemePalette sky = theme_palette("sky");
    EXPECT_EQ(sky.liquid_kind, 2);
    EXPECT_EQ(sky.sun_pitch, -1.1f);
    ASSERT_TRUE(sky.liquid.has_value());
    EXPECT_EQ(sky.liquid->color, (Srgba{1.0f, 1.0f, 1.0f, 0.95f}));
    EXPECT_EQ(sky.liquid->look, 2);
    const ThemePalette swamp = theme_palette("swamp");
    ASSERT_TRUE(swamp.liquid.has_value());
    Srgba water = parse_hex_color("#26301E");
    // The six hex digits hold no alpha, so it is set separately.
    water.a = 0.92f;
    EXPECT_EQ(swamp.liquid->color, water);
    const ThemePalette hell = theme_palette("hell");
    EXPECT_EQ(hell.liquid->look, 1);
    EXPECT_EQ(hell.liquid->color.a, 1.0f);
    const ThemePalette sunken = theme_palette("sunken");
    EXPECT_EQ(sunken.caustics->color, parse_hex_color("#9FFFF0"));
    EXPECT_EQ(sunken.caustics->strength, 0.16f);
    EXPECT_EQ(sunken.glow, parse_hex_color("#3FE0C8"));
}

TEST(ThemePalette, WhichThemesHaveGlowLiquidAndCaustics) {
    for (const char* name : kThemes) {
        const std::string n = name;
        const ThemePalette p = theme_palette(n);
        const bool glows = n == "volcano" || n == "crystal" || n == "sunken" || n == "void" || n == "hell";
        const bool liquid = n == "swamp" || n == "sunken" || n == "hell" || n == "sky";
        // The kind is independent of the liquid entry: canyon and storm have kind 2, which sinks
        // blocked cells deepest, but no liquid, while sky has both.
        const int kind = (n == "swamp" || n == "sunken" || n == "hell")  ? 1
                         : (n == "canyon" || n == "storm" || n == "sky") ? 2
                                                                         : 0;
        EXPECT_EQ(p.glow.has_value(), glows) << n;
        EXPECT_EQ(p.liquid.has_value(), liquid) << n;
        EXPECT_EQ(p.caustics.has_value(), n == "sunken") << n;
        EXPECT_EQ(p.liquid_kind, kind) << n;
        EXPECT_EQ(theme_palette(n), p) << n; // the same on every call
        // Catches a listed theme that has no palette of its own and falls back to verdant's.
        if (n != "verdant") {
            EXPECT_NE(p, theme_palette("verdant")) << n;
        }
    }
}

} // namespace
} // namespace ew::terrain

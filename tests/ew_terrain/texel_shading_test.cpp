/*
 * Tests the colour, relief and glow that bake_texel gives a ground point, along with the theme
 * options, road surface and colour conversion around it. A theme name gives a palette, the palette
 * gives the ground colours and, together with the name, the options; these and a terrain shape go
 * into the bake. Some tests repeat the bake's noise or scatter calls to know what lies at a point,
 * so their constants must stay equal to the bake's.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ew/terrain/surface_features.hpp"
#include "ew/terrain/texel_shading.hpp"
#include "ew/terrain/value_noise.hpp"
#include "shape_fixtures.hpp"

namespace ew::terrain {
namespace {

// A 10 x 6 board of cells of size 1: a road along row 2, a 2 x 2 blocked patch, free ground
// elsewhere. World x = column - 5, z = row - 3.
TerrainShape test_board(std::uint8_t liquid) {
    // Row 2 spans z from -1 to 0, and the X patch spans x from 1 to 3 and z from 0 to 2. The
    // sample ranges in the tests below are written against these bounds.
    return drawn_shape({"..........", "..........", "S########G", "......XX..", "......XX..", ".........."},
                       liquid);
}

// Points spread over free cells: rows 0, 1 and 5, and columns 0 to 4 of rows 3 and 4.
template <typename Fn>
void for_free_ground(Fn&& fn) {
    for (float x = -4.95f; x < 5.0f; x += 0.0731f)
        for (float z : {-2.9f, -2.45f, -1.6f, -1.05f, 2.1f, 2.55f, 2.95f})
            fn(x, z);
    for (float x = -4.9f; x < -0.1f; x += 0.0917f)
        for (float z : {0.05f, 0.6f, 1.4f, 1.95f})
            fn(x, z);
}

TEST(TexelOptions, ByThemeName) {
    // The flags go by the exact name, not by the palette: "Verdant" falls back to verdant's
    // palette but gets no flowers. The flagstones flag is also separate from the Flagstones style:
    // sunken has the flag on cobbles, ruins the style without the flag.
    struct Case {
        const char* theme;
        GroundStyle style;
        bool flowers, flagstones, lava;
    } cases[] = {
        {"verdant", GroundStyle::Dirt, true, false, false},
        {"desert", GroundStyle::Sand, false, false, false},
        {"sky", GroundStyle::Cobbles, true, false, false},
        {"void", GroundStyle::Cobbles, false, false, false},
        {"hell", GroundStyle::Cobbles, false, false, true},
        {"storm", GroundStyle::Cobbles, false, false, false},
        {"sunken", GroundStyle::Cobbles, false, true, false},
        {"volcano", GroundStyle::Cobbles, false, false, false},
        {"crystal", GroundStyle::Cobbles, false, false, false},
        {"frost", GroundStyle::Snow, false, false, false},
        {"swamp", GroundStyle::Swamp, false, false, false},
        {"ruins", GroundStyle::Flagstones, false, false, false},
        {"graveyard", GroundStyle::Flagstones, false, false, false},
        {"canyon", GroundStyle::Clay, false, false, false},
        {"meadow", GroundStyle::Dirt, false, false, false},
        {"Verdant", GroundStyle::Dirt, false, false, false},
    };
    for (const auto& c : cases) {
        const TexelOptions o = texel_options(c.theme, theme_palette(c.theme));
        EXPECT_EQ(o.ground_style, c.style) << c.theme;
        EXPECT_EQ(o.flowers, c.flowers) << c.theme;
        EXPECT_EQ(o.flagstones, c.flagstones) << c.theme;
        EXPECT_EQ(o.lava_pools, c.lava) << c.theme;
    }
}

TEST(BakeTexel, PlainGroundHasNoGlowAndTheBaseRelief) {
    const TerrainShape shape = test_board(0);
    const GroundColors colors = ground_colors(theme_palette("desert"));
    const TexelOptions options = texel_options("desert", theme_palette("desert"));
    int plain = 0;
    for_free_ground([&](float x, float z) {
        const TexelSample s = bake_texel(shape, x, z, colors, options);
        EXPECT_EQ(s.glow_amount, 0.0f) << x << "," << z;
        // Repeats the bake's noise to find out whether rock covers the point. The relief is then
        // compared exactly, so the order of the arithmetic matters as much as the constants.
        const float C = value_noise(16.0f * x, 16.0f * z, 65536, 103);
        const float patch = world_fbm(0.32f * x + 7.0f, 0.32f * z - 3.0f, 3, 121) + 0.12f * (C - 0.5f);
        if (patch > 0.66f)
            return; // a rock patch lies here
        ++plain;
        const float B = world_fbm(2.8f * x, 2.8f * z, 2, 101);
        EXPECT_EQ(s.relief, 0.45f * B + 0.3f * C) << x << "," << z;
    });
    // Without this count the test could pass with all of its roughly 1170 points skipped as rock.
    EXPECT_GT(plain, 100);
}

TEST(BakeTexel, FlowersRaiseTheReliefInsideTheWholeDisc) {
    const TerrainShape shape = test_board(0);
    const ThemePalette palette = theme_palette("verdant");
    const GroundColors colors = ground_colors(palette);
    // The two option sets differ only in the flowers flag, so a difference in relief can come from
    // nothing else.
    TexelOptions with = texel_options("verdant", palette);
    TexelOptions without = with;
    without.flowers = false;
    // Flowers are sparse: look for disc hits over two free rows and bake those points, and
    // every hundredth point beside them.
    int flowers = 0, others = 0;
    for (float x = -4.95f; x < 5.0f && flowers < 40; x += 0.013f) {
        for (float z = -2.95f; z < -1.05f; z += 0.013f) {
            const bool hit = scatter_discs(x, z, 0.55f, 0.05f, 0.035f, 0.06f, 7).hit;
            // The && skips the increment on a hit, so others counts misses alone; misses 100, 200
            // and so on are baked.
            if (!hit && ++others % 100 != 0)
                continue;
            flowers += hit ? 1 : 0;
            const float raised = bake_texel(shape, x, z, colors, with).relief;
            const float flat = bake_texel(shape, x, z, colors, without).relief;
            if (hit) {
                // The full 0.3 is due at the rim of the disc as at its centre, with a tolerance
                // for rounding in the subtraction. Beside the disc nothing is added, so the match
                // there is exact.
                EXPECT_NEAR(raised - flat, 0.3f, 1e-5f) << x << "," << z;
            } else {
                EXPECT_EQ(raised, flat) << x << "," << z;
            }
        }
    }
    EXPECT_GE(flowers, 40);
}

TEST(BakeTexel, DeepInsideTheRoadOnlyTheRoadShows) {
    // Road depth 0.3 or more gives full coverage: the texel is the road surface itself.
    const TerrainShape shape = test_board(0);
    // One theme for each of the seven ground styles.
    for (const char* theme : {"verdant", "desert", "hell", "frost", "swamp", "ruins", "canyon"}) {
        const ThemePalette palette = theme_palette(theme);
        const GroundColors colors = ground_colors(palette);
        const TexelOptions options = texel_options(theme, palette);
        for (float x = -3.9f; x < 3.9f; x += 0.173f) {
            // In grid coordinates row 2 runs from 2 to 3, so z = -0.69 becomes 2.31, which is 0.31
            // from row 1, and z = -0.31 is 0.31 from row 3: both just past the 0.3 needed for full
            // coverage.
            for (float z : {-0.69f, -0.5f, -0.31f}) {
                const float depth = shape.road_depth(x + 5.0f, z + 3.0f);
                ASSERT_GE(depth, 0.3f);
                const RoadLook road =
                    road_surface(x, z, std::fmin(2.0f * depth, 1.0f), colors, options.ground_style);
                const TexelSample s = bake_texel(shape, x, z, colors, options);
                // A blend by 1 lands on the road's look up to the blend's own rounding.
                EXPECT_NEAR(s.color.r, road.color.r, 1e-6f) << theme << " " << x << "," << z;
                EXPECT_NEAR(s.color.g, road.color.g, 1e-6f) << theme << " " << x << "," << z;
                EXPECT_NEAR(s.color.b, road.color.b, 1e-6f) << theme << " " << x << "," << z;
                EXPECT_NEAR(s.relief, road.relief, 1e-6f) << theme << " " << x << "," << z;
                // Of these themes only hell has cobbles, and its palette has a glow colour, so the
                // road's glow comes through unchanged; for the others both sides are 0.
                EXPECT_EQ(s.glow_amount, road.glow) << theme << " " << x << "," << z;
            }
        }
    }
}

TEST(BakeTexel, PoolsGlowOnlyAsLavaAndFromDepthPointTwo) {
    // Both themes are baked over the same pools, so depth alone cannot explain a difference in
    // glow.
    const TerrainShape shape = test_board(1);
    struct Case {
        const char* theme;
        bool lava;
    } cases[] = {{"hell", true}, {"swamp", false}};
    for (const auto& c : cases) {
        const ThemePalette palette = theme_palette(c.theme);
        const GroundColors colors = ground_colors(palette);
        TexelOptions options = texel_options(c.theme, palette);
        int glowing = 0;
        for (float x = 1.02f; x < 3.0f; x += 0.047f) {
            for (float z = 0.02f; z < 2.0f; z += 0.051f) {
                const float depth = shape.pool_depth(x, z);
                const float glow = bake_texel(shape, x, z, colors, options).glow_amount;
                // This check runs one way: lava deeper than 0.2 is not required to glow at each
                // point, so glowing points are counted instead.
                if (!c.lava || depth <= 0.2f) {
                    EXPECT_EQ(glow, 0.0f) << c.theme << " " << x << "," << z;
                }
                if (glow > 0.0f)
                    ++glowing;
                EXPECT_LE(glow, 1.0f);
            }
        }
        if (c.lava) {
            EXPECT_GT(glowing, 50);
        }
    }
}

TEST(BakeTexel, SameInputsSameLookAndFiniteEverywhere) {
    for (std::uint8_t liquid : {0, 1, 2}) {
        const TerrainShape shape = test_board(liquid);
        for (const char* theme : {"verdant", "sunken", "sky", "canyon", "hell"}) {
            const ThemePalette palette = theme_palette(theme);
            const GroundColors colors = ground_colors(palette);
            const TexelOptions options = texel_options(theme, palette);
            // The board ends at x = 5 and z = 3, so the samples reach some 11 and 10 units past
            // it.
            for (float x = -16.0f; x < 16.0f; x += 0.61f) {
                for (float z = -13.0f; z < 13.0f; z += 0.67f) {
                    const TexelSample a = bake_texel(shape, x, z, colors, options);
                    const TexelSample b = bake_texel(shape, x, z, colors, options);
                    // Exact equality would expose any state carried over from one call to the
                    // next.
                    ASSERT_EQ(a.color, b.color);
                    ASSERT_EQ(a.relief, b.relief);
                    ASSERT_TRUE(std::isfinite(a.color.r) && std::isfinite(a.color.g) &&
                                std::isfinite(a.color.b));
                    ASSERT_TRUE(std::isfinite(a.relief) && std::isfinite(a.glow_amount));
                }
            }
        }
    }
}

TEST(RoadSurface, OnlyCobblestonesGlow) {
    // The glow is computed whatever the palette; the bake decides whether to keep it.
    const GroundColors colors = ground_colors(theme_palette("verdant"));
    // The bound covers style values 0 to 6; a style added beyond them is not tested until it is
    // raised.
    for (int style = 0; style <= 6; ++style) {
        int glowing = 0;
        for (float x = -3.0f; x < 3.0f; x += 0.037f) {
            for (float groove : {0.0f, 0.2f, 0.5f, 1.0f}) {
                const RoadLook look = road_surface(x, 0.7f * x + 0.3f, groove, colors, GroundStyle(style));
                glowing += look.glow > 0.0f ? 1 : 0;
                ASSERT_LE(look.glow, 1.0f);
                ASSERT_TRUE(std::isfinite(look.color.r) && std::isfinite(look.relief));
            }
        }
        if (style == int(GroundStyle::Cobbles)) {
            EXPECT_GT(glowing, 0);
        } else {
            EXPECT_EQ(glowing, 0) << style;
        }
    }
}

TEST(GroundColors, PaletteColoursInLinearLight) {
    // 0.04045 is where the sRGB curve passes from its straight part to its power part: 0.04045 /
    // 12.92 = 0.0031308. For 0.5 the power part gives ((0.5 + 0.055) / 1.055)^2.4 = 0.21404. The
    // alpha of 0.5 on white must not darken it.
    struct Case {
        Srgba srgb;
        Rgb linear;
    } cases[] = {
        {{0, 0, 0, 1}, {0, 0, 0}},
        {{1, 1, 1, 0.5f}, {1, 1, 1}},
        {{0.04045f, 0.5f, 0.2f, 1}, {0.0031308f, 0.21404114f, 0.033104767f}},
    };
    for (const auto& c : cases) {
        const Rgb l = linear_rgb(c.srgb);
        EXPECT_NEAR(l.r, c.linear.r, 1e-6f);
        EXPECT_NEAR(l.g, c.linear.g, 1e-6f);
        EXPECT_NEAR(l.b, c.linear.b, 1e-6f);
    }
}

} // namespace
} // namespace ew::terrain

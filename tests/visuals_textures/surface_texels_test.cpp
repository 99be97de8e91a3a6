// The generated surfaces: the worked texel of every surface, and the edges each pattern must
// keep (rune staves, the swirl's disc, brick mortar, plank gaps, the metal's ceiling).

#include <gtest/gtest.h>

#include "visuals/textures/surface_texels.hpp"

using namespace ew::textures;

namespace {

// Column 200, row 100.
constexpr std::uint32_t kIndex = 25800;

// The expected values are written to four decimals, so rounding alone can put them 5e-5 off; 6e-5
// leaves a little room for float error on top. EXPECT rather than ASSERT lets a wrong texel report
// all three channels.
void expect_rgb(Rgb got, Rgb want, const char* what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], 6e-5f) << what << " channel " << i;
}

} // namespace

TEST(SurfaceTexels, TheWorkedTexelOfEverySurface) {
    const float u = texel_u(kIndex);
    const float v = texel_v(kIndex);
    // Exact equality holds because dividing by 256 loses nothing in binary: 200 / 256 = 0.78125
    // and 100 / 256 = 0.390625. The test stops here on a mismatch, since the tables below hold for
    // this point alone.
    ASSERT_EQ(u, 0.78125f);
    ASSERT_EQ(v, 0.390625f);
    // Heights are not confined to 0..1: lava reaches 1.1287 at this texel.
    const struct {
        const char* what;
        TexelFunction f;
        Rgb colour;
        float height;
    } sets[] = {
        {"bricks", bricks_texel, {0.3876f, 0.3800f, 0.3610f}, 0.8076f},
        {"cracked stone", cracked_stone_texel, {0.4393f, 0.4265f, 0.4009f}, 0.5778f},
        {"wood grain", wood_grain_texel, {0.3936f, 0.3064f, 0.2268f}, 0.6123f},
        {"planks", planks_texel, {0.3558f, 0.2819f, 0.2090f}, 0.6974f},
        {"roof shingles", shingles_texel, {0.4208f, 0.4208f, 0.4208f}, 0.1062f},
        {"light wood", light_wood_texel, {0.8483f, 0.8331f, 0.7980f}, 0.5f},
        {"metal", metal_texel, {0.4327f, 0.4241f, 0.4154f}, 0.2626f},
        {"lava", lava_texel, {0.0778f, 0.0640f, 0.0570f}, 1.1287f},
        {"water ripples", water_texel, {0.5f, 0.5f, 0.5f}, 0.5740f},
    };
    for (const auto& s : sets) {
        const SurfaceTexel t = s.f(u, v);
        expect_rgb({t.r, t.g, t.b}, s.colour, s.what);
        EXPECT_NEAR(t.height, s.height, 6e-5f) << s.what;
    }
    // These generators give a colour without a height. The texels are computed while the table is
    // built, because the second rune row samples a different point: column 16, row 64, the centre
    // of the first cell.
    const struct {
        const char* what;
        Rgb got;
        Rgb want;
    } images[] = {
        {"marble", marble_texel(u, v), {1.0f, 1.0f, 1.0f}},
        {"clouds", cloud_texel(u, v), {0.6938f, 0.7087f, 0.7610f}},
        {"swirl", swirl_texel(u, v), {0.4638f, 0.4638f, 0.4638f}},
        {"runes", rune_texel(u, v), {0.0f, 0.0f, 0.0f}},
        {"runes at the first stave", rune_texel(16.0f / 256.0f, 64.0f / 256.0f), {1.0f, 1.0f, 1.0f}},
    };
    for (const auto& i : images)
        expect_rgb(i.got, i.want, i.what);
}

TEST(SurfaceTexels, RuneStavesLightEveryCellCentreAndNeverItsSideBorders) {
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 8; ++c) {
            // The sheet has 8 by 2 cells, so a cell is 32 texels wide and 128 high. Cell (0, 0)
            // has its centre at u = 0.0625, v = 0.25.
            const float u = (static_cast<float>(c) + 0.5f) / 8.0f;
            const float v = (static_cast<float>(r) + 0.5f) / 2.0f;
            EXPECT_EQ(rune_texel(u, v)[0], 1.0f) << c << "," << r;
        }
    }
    for (std::uint32_t row = 0; row < 256; ++row) {
        for (std::uint32_t col = 0; col < 256; col += 32) { // the left border of each cell
            EXPECT_EQ(rune_texel(col / 256.0f, row / 256.0f)[0], 0.0f) << col << "," << row;
        }
    }
}

TEST(SurfaceTexels, TheSwirlIsADiscWithABrightCore) {
    EXPECT_NEAR(swirl_texel(0.5f, 0.5f)[0], 0.9f, 1e-6f);
    // The odd step of 97 shifts the column from sample to sample, so about 676 texels cover the
    // whole image instead of a few columns.
    for (std::uint32_t i = 0; i < 65536; i += 97) {
        const float u = texel_u(i), v = texel_v(i);
        // Squared distance against 0.5² = 0.25, the disc that touches the image's edges. Texels
        // exactly on the rim are left unchecked.
        if ((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f) > 0.25f) {
            ASSERT_EQ(swirl_texel(u, v)[0], 0.0f) << i;
        }
    }
}

TEST(SurfaceTexels, MortarPlankGapsAndMetalKeepTheirLimits) {
    // A texel on a horizontal joint (frac(4v) = 0) is mortar, raised only by the fine noise.
    const SurfaceTexel joint = bricks_texel(0.3f, 0.25f);
    expect_rgb({joint.r, joint.g, joint.b}, {0.16f, 0.15f, 0.14f}, "mortar");
    EXPECT_LE(joint.height, 0.15f);
    const SurfaceTexel gap = planks_texel(0.0f, 0.4f);
    expect_rgb({gap.r, gap.g, gap.b}, {0.08f, 0.05f, 0.03f}, "plank gap");
    EXPECT_EQ(gap.height, 0.0f);
    // The whole image is walked, as a ceiling can be broken by a single texel. The limits keep the
    // metal's tint: 0.5096 = 0.52 × 0.98 and 0.4992 = 0.52 × 0.96.
    for (std::uint32_t i = 0; i < 65536; ++i) {
        const SurfaceTexel m = metal_texel(texel_u(i), texel_v(i));
        ASSERT_LE(m.r, 0.52f + 1e-6f);
        ASSERT_LE(m.g, 0.5096f + 1e-6f);
        ASSERT_LE(m.b, 0.4992f + 1e-6f);
    }
}

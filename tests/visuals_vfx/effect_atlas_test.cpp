#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "visuals/vfx/effect_atlas.hpp"

namespace ew {
namespace {

class EffectAtlas : public ::testing::Test {
protected:
    static void SetUpTestSuite() { atlas = new eng::Image(build_effect_atlas()); }
    static void TearDownTestSuite() {
        delete atlas;
        atlas = nullptr;
    }
    // RGBA of texel (x, y) of a cell.
    static const std::uint8_t* texel(std::uint32_t cell, std::uint32_t x, std::uint32_t y) {
        const std::size_t px = effect_cell_size * (cell % 5) + x;
        const std::size_t py = effect_cell_size * (cell / 5) + y;
        return &atlas->pixels[(py * effect_atlas_size + px) * 4];
    }
    static eng::Image* atlas;
};
eng::Image* EffectAtlas::atlas = nullptr;

TEST_F(EffectAtlas, SizeFormatAndSampler) {
    EXPECT_EQ(atlas->width, 1280u);
    EXPECT_EQ(atlas->height, 1280u);
    EXPECT_EQ(atlas->pixels.size(), 6553600u);
    EXPECT_EQ(atlas->format, eng::ImageFormat::Rgba8Srgb);
    EXPECT_EQ(atlas->sampler.address_u, eng::AddressMode::ClampToEdge);
    EXPECT_EQ(atlas->sampler.mipmap_filter, eng::FilterMode::Nearest);
    EXPECT_EQ(atlas->sampler.mag_filter, eng::FilterMode::Linear);
}

TEST_F(EffectAtlas, CentreTexels) {
    struct Case {
        EffectSprite cell;
        int alpha; // -1: not checked
        int grey;
    };
    const Case cases[] = {
        {EffectSprite::GlowDot, 254, 255},   {EffectSprite::Star, 255, 255},
        {EffectSprite::Snowflake, 255, 255}, {EffectSprite::Spark, 255, 255},
        {EffectSprite::CrossRing, 255, 255}, {EffectSprite::Ring, 0, 255},
        {EffectSprite::RuneCircle, 0, 255},  {EffectSprite::Streak, 218, 255},
        {EffectSprite::Shard, 216, 255},     {EffectSprite::Band, 254, 255},
        {EffectSprite::Frame, 13, 255},      {EffectSprite::Shockwave, 3, 255},
        {EffectSprite::Leaf, 255, 155},      {EffectSprite::Splash, -1, 127},
    };
    for (const Case& c : cases) {
        const auto cell = static_cast<std::uint32_t>(c.cell);
        const std::uint8_t* p = texel(cell, 128, 128);
        if (c.alpha >= 0) {
            EXPECT_EQ(p[3], c.alpha) << "cell " << cell;
        }
        EXPECT_EQ(p[0], c.grey) << "cell " << cell;
        EXPECT_EQ(p[0], p[1]);
        EXPECT_EQ(p[1], p[2]);
    }
}

TEST_F(EffectAtlas, TopLeftCornersAreClear) {
    for (std::uint32_t cell = 0; cell < 20; ++cell) {
        const std::uint8_t* p = texel(cell, 0, 0);
        EXPECT_EQ(p[3], 0) << "cell " << cell;
        int grey = 255;
        if (cell == 7)
            grey = 183;
        else if (cell == 14)
            grey = 127;
        else if (cell == 10)
            grey = 200;
        else if (cell == 19)
            grey = 242;
        EXPECT_EQ(p[0], grey) << "cell " << cell;
    }
}

// A quad cut to a cell's reach must lose nothing of its shape: every texel whose centre lies
// beyond the reach along either axis is clear, and a cut that is not needed is not made (the
// shapes that fill their cell reach all of it). A round shape is clear beyond the circle of that
// reach too: as a turned point sprite, its point's corners are not drawn.
TEST_F(EffectAtlas, EveryShapeStaysWithinItsReach) {
    int cut = 0;
    int rounds = 0;
    for (std::uint32_t cell = 0; cell < 20; ++cell) {
        const float reach = effect_cell_reach(static_cast<std::uint8_t>(cell));
        ASSERT_GT(reach, 0.5f) << "cell " << cell;
        ASSERT_LE(reach, 1.0f) << "cell " << cell;
        cut += reach < 1.0f ? 1 : 0;
        int beyond = 0;
        int beyond_circle = 0;
        const bool round = effect_cell_is_round(static_cast<std::uint8_t>(cell));
        rounds += round ? 1 : 0;
        for (std::uint32_t y = 0; y < effect_cell_size; ++y) {
            for (std::uint32_t x = 0; x < effect_cell_size; ++x) {
                const float u = 2.0f * (static_cast<float>(x) + 0.5f) / 256.0f - 1.0f;
                const float v = 2.0f * (static_cast<float>(y) + 0.5f) / 256.0f - 1.0f;
                const bool clear = texel(cell, x, y)[3] == 0;
                if (std::max(std::fabs(u), std::fabs(v)) > reach && !clear)
                    ++beyond;
                if (round && std::sqrt(u * u + v * v) > reach && !clear)
                    ++beyond_circle;
            }
        }
        EXPECT_EQ(beyond, 0) << "cell " << cell << " reaches past " << reach;
        EXPECT_EQ(beyond_circle, 0) << "cell " << cell << " counted round reaches past its circle";
    }
    EXPECT_EQ(cut, 5);                       // the smokes, the flame and the dust
    EXPECT_EQ(rounds, 14);                   // all but the streak, shard, band, frame, cross-ring and leaf
    EXPECT_EQ(effect_cell_reach(200), 1.0f); // no such cell: never cut
}

TEST_F(EffectAtlas, BottomRowIsTransparentBlack) {
    const std::size_t from = static_cast<std::size_t>(4 * effect_cell_size) * effect_atlas_size * 4;
    for (std::size_t i = from; i < atlas->pixels.size(); ++i)
        ASSERT_EQ(atlas->pixels[i], 0) << i;
}

TEST_F(EffectAtlas, MipChainKeepsEveryCellToItselfDownToTheLevelsTheSamplerReads) {
    const eng::TextureData t = effect_atlas_texture(*atlas);
    EXPECT_EQ(t.mip_levels, 11u); // 1280 down to 1
    EXPECT_EQ(t.format, eng::ImageFormat::Rgba8Unorm);
    EXPECT_EQ(t.data.size(), eng::mip_chain_bytes(1280, 1280, 11));
    // Level 0 is the atlas with its sRGB greys made linear and its alphas as they are.
    for (std::size_t i = 3; i < atlas->pixels.size(); i += 4)
        ASSERT_EQ(t.data[i], atlas->pixels[i]) << "alpha of texel " << i / 4;
    struct Grey {
        EffectSprite cell;
        int srgb;
        int linear;
    };
    const Grey greys[] = {
        {EffectSprite::GlowDot, 255, 255}, {EffectSprite::Leaf, 155, 84}, {EffectSprite::Splash, 127, 54}};
    for (const Grey& g : greys) {
        const auto cell = static_cast<std::uint32_t>(g.cell);
        const std::size_t at = ((effect_cell_size * (cell / 5) + 128) * effect_atlas_size +
                                effect_cell_size * (cell % 5) + 128) *
                               4;
        ASSERT_EQ(atlas->pixels[at], g.srgb) << "cell " << cell;
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_EQ(t.data[at + c], g.linear) << "cell " << cell;
    }
    // Level 8 is 5 x 5, one texel per cell: the sampler stops there, where the empty bottom row
    // still reads as empty and no drawn cell takes anything from its neighbours.
    EXPECT_FLOAT_EQ(t.sampler.lod_max, 8.0f);
    const std::size_t level8 = eng::mip_chain_bytes(1280, 1280, 8);
    for (std::uint32_t cell = 0; cell < 25; ++cell) {
        const std::uint8_t alpha = t.data[level8 + cell * 4 + 3];
        if (cell >= 20)
            EXPECT_EQ(alpha, 0) << "cell " << cell;
        else
            EXPECT_GT(alpha, 0) << "cell " << cell;
    }
}

TEST(EffectTexelEncoding, ClampsAndTruncates) {
    EXPECT_EQ(encode_unit_byte(1.7f), 255);
    EXPECT_EQ(encode_unit_byte(-0.2f), 0);
    EXPECT_EQ(encode_unit_byte(NAN), 0);
    EXPECT_EQ(encode_unit_byte(0.999f), 254);
    EXPECT_EQ(encode_unit_byte(0.5f), 127);
}

} // namespace
} // namespace ew

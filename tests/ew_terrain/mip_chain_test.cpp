#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "ew/terrain/mip_chain.hpp"

namespace ew::terrain {
namespace {

// An image whose texel (x, y) has R = x × 10, G = y × 10, B = 7, A = 255.
std::vector<std::uint8_t> ramp(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            bytes.insert(bytes.end(), {std::uint8_t(x * 10), std::uint8_t(y * 10), 7, 255});
    return bytes;
}

// The first two bytes of every RGBA texel.
std::vector<std::uint8_t> xy_of(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> xy;
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        xy.insert(xy.end(), {rgba[i], rgba[i + 1]});
    return xy;
}

std::vector<std::uint8_t> texel(const MipChain& chain, std::size_t offset, std::uint32_t w, std::uint32_t x,
                                std::uint32_t y) {
    const auto* p = chain.bytes.data() + offset + (std::size_t(y) * w + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(MipChain, LevelCountsAndSizes) {
    struct Case {
        std::uint32_t w, h, levels;
        std::size_t bytes;
    } cases[] = {
        {1, 1, 1, 4},
        {5, 2, 3, (10 + 2 + 1) * 4},
        {3, 3, 2, (9 + 1) * 4},
        {2176, 2176, 12, 0},
    };
    for (const auto& c : cases) {
        const MipChain chain = build_mip_chain(c.w, c.h, ramp(c.w, c.h), MipTexels::Colour);
        EXPECT_EQ(chain.levels, c.levels) << c.w << "x" << c.h;
        if (c.bytes != 0) {
            EXPECT_EQ(chain.bytes.size(), c.bytes) << c.w << "x" << c.h;
        }
    }
}

TEST(MipChain, OddSidesDropTheirLastColumnOrRow) {
    // 5 x 2: level 1 is 2 x 1 and its texel 1 averages columns 2 and 3 of both rows.
    const MipChain five = build_mip_chain(5, 2, ramp(5, 2), MipTexels::Colour);
    EXPECT_EQ(texel(five, 40, 2, 0, 0), (std::vector<std::uint8_t>{5, 5, 7, 255}));
    EXPECT_EQ(texel(five, 40, 2, 1, 0), (std::vector<std::uint8_t>{25, 5, 7, 255}));
    // Level 2 (1 x 1) averages level 1's two texels, the 1-high side used twice.
    EXPECT_EQ(texel(five, 48, 1, 0, 0), (std::vector<std::uint8_t>{15, 5, 7, 255}));
    // 3 x 3: the single next texel averages columns 0 and 1 of rows 0 and 1.
    const MipChain three = build_mip_chain(3, 3, ramp(3, 3), MipTexels::Colour);
    EXPECT_EQ(texel(three, 36, 1, 0, 0), (std::vector<std::uint8_t>{5, 5, 7, 255}));
}

TEST(MipChain, ColourAveragesRoundHalvesAwayFromZero) {
    // Bytes 0, 1, 0, 0 average to 0.25 -> 0; 1, 1, 0, 0 to 0.5 -> 1; 255 x 3 + 254 to 254.75 -> 255.
    const std::vector<std::uint8_t> img = {0, 1, 255, 255, 1, 1, 255, 255, 0, 0, 255, 255, 0, 0, 254, 255};
    const MipChain chain = build_mip_chain(2, 2, img, MipTexels::Colour);
    EXPECT_EQ(texel(chain, 16, 1, 0, 0), (std::vector<std::uint8_t>{0, 1, 255, 255}));
}

TEST(MipChain, NormalMapsRenormalise) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> block;
        std::vector<std::uint8_t> expected;
    } cases[] = {
        {"average without direction points straight up",
         {127, 127, 127, 255, 128, 128, 128, 255, 127, 127, 127, 255, 128, 128, 128, 255},
         {128, 128, 255, 255}},
        {"opposite tilts leave a short vector along y and z",
         {255, 128, 128, 255, 0, 128, 128, 255, 255, 128, 128, 255, 0, 128, 128, 255},
         {128, 218, 218, 255}},
        {"flat stays flat",
         {128, 128, 255, 255, 128, 128, 255, 255, 128, 128, 255, 255, 128, 128, 255, 255},
         {128, 128, 255, 255}},
        {"alpha is a plain average",
         {128, 128, 255, 0, 128, 128, 255, 0, 128, 128, 255, 255, 128, 128, 255, 255},
         {128, 128, 255, 128}},
    };
    for (const auto& c : cases) {
        const MipChain chain = build_mip_chain(2, 2, c.block, MipTexels::Normal);
        EXPECT_EQ(texel(chain, 16, 1, 0, 0), c.expected) << c.name;
    }
    // The colour mode averages the same bytes directly.
    const MipChain colour = build_mip_chain(2, 2, cases[0].block, MipTexels::Colour);
    EXPECT_EQ(texel(colour, 16, 1, 0, 0), (std::vector<std::uint8_t>{128, 128, 128, 255}));
}

TEST(MipChain, TwoChannelNormalsRebuildZAndRenormalise) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> block;
        std::vector<std::uint8_t> expected;
    } cases[] = {
        {"flat stays flat", {128, 128, 128, 128, 128, 128, 128, 128}, {128, 128}},
        // x = +-0.71 (bytes 218 and 37), each z rebuilt as 0.70: the average points up.
        {"opposite tilts of 45 degrees average to straight up",
         {218, 128, 37, 128, 218, 128, 37, 128},
         {128, 128}},
        {"a uniform tilt stays as it is", {218, 128, 218, 128, 218, 128, 218, 128}, {218, 128}},
        // Bytes whose x and y alone are longer than one are taken with z = 0.
        {"x and y beyond the unit circle lie flat", {255, 255, 255, 255, 255, 255, 255, 255}, {218, 218}},
    };
    for (const auto& c : cases) {
        const MipChain chain = build_mip_chain(2, 2, c.block, MipTexels::NormalXy);
        ASSERT_EQ(chain.bytes.size(), 10u) << c.name;
        EXPECT_EQ((std::vector<std::uint8_t>{chain.bytes[8], chain.bytes[9]}), c.expected) << c.name;
    }
}

// The two-channel chain of unit normals (z >= 0) holds the x and y of the four-channel chain,
// whose z was stored, at every level within a step of rounding.
TEST(MipChain, TwoChannelNormalsMatchTheFourChannelChain) {
    const std::uint32_t w = 64, h = 48;
    std::vector<std::uint8_t> rgba;
    std::uint32_t state = 777;
    const auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    const auto byte = [](float v) { return std::uint8_t(std::lround((v * 0.5f + 0.5f) * 255.0f)); };
    for (std::uint32_t i = 0; i < w * h; ++i) {
        // Tilts up to 60 degrees in any direction, smooth enough between neighbours to average
        // as a baked relief's do, with a little noise.
        const float u = float(i % w) / float(w), v = float(i / w) / float(h);
        const float tilt = 1.05f * (0.5f + 0.5f * std::sin(6.0f * u + 4.0f * v)) + 0.05f * next();
        const float turn = 6.2832f * (u + 0.5f * v) + 0.3f * next();
        const float x = std::sin(tilt) * std::cos(turn), y = std::sin(tilt) * std::sin(turn),
                    z = std::cos(tilt);
        rgba.insert(rgba.end(), {byte(x), byte(y), byte(z), 255});
    }
    const MipChain four = build_mip_chain(w, h, rgba, MipTexels::Normal);
    const MipChain two = build_mip_chain(w, h, xy_of(rgba), MipTexels::NormalXy);
    ASSERT_EQ(two.levels, four.levels);
    ASSERT_EQ(two.bytes.size() * 2, four.bytes.size());
    EXPECT_EQ(std::vector<std::uint8_t>(two.bytes.begin(), two.bytes.begin() + w * h * 2), xy_of(rgba));
    // Level 0 is the same bytes; a level averaged from it differs from the four-channel one by
    // the rounding of the stored z alone, at most a step in a few texels; the smaller levels
    // average those again, which can add a step.
    const std::vector<std::uint8_t> four_xy = xy_of(four.bytes);
    std::size_t offset = 0;
    for (std::uint32_t level = 0, lw = w, lh = h; level < two.levels; ++level) {
        const std::size_t n = std::size_t(lw) * lh * 2;
        int most = 0;
        std::size_t differing = 0;
        for (std::size_t i = offset; i < offset + n; ++i) {
            const int d = std::abs(int(two.bytes[i]) - int(four_xy[i]));
            most = std::max(most, d);
            differing += d != 0 ? 1u : 0u;
        }
        EXPECT_LE(most, level == 0 ? 0 : level == 1 ? 1 : 2) << "level " << level;
        if (level == 1)
            EXPECT_LE(differing, n / 8);
        offset += n;
        lw = std::max(1u, lw / 2);
        lh = std::max(1u, lh / 2);
    }
}

TEST(MipChain, InputUnchangedAndSurfaceImageEncoding) {
    const std::vector<std::uint8_t> img = ramp(4, 4);
    const std::vector<std::uint8_t> copy = img;
    const MapImage colour = surface_map_image(4, 4, img, MipTexels::Colour);
    const MapImage normal = surface_map_image(4, 4, img, MipTexels::Normal);
    const std::vector<std::uint8_t> xy = xy_of(img);
    const MapImage normal_xy = surface_map_image(4, 4, xy, MipTexels::NormalXy);
    EXPECT_EQ(img, copy);
    EXPECT_TRUE(colour.srgb);
    EXPECT_FALSE(normal.srgb);
    EXPECT_FALSE(normal_xy.srgb);
    EXPECT_EQ(colour.mips.bytes, build_mip_chain(4, 4, img, MipTexels::Colour).bytes);
    EXPECT_EQ(normal.mips.bytes, build_mip_chain(4, 4, img, MipTexels::Normal).bytes);
    EXPECT_EQ(normal_xy.mips.bytes, build_mip_chain(4, 4, xy, MipTexels::NormalXy).bytes);
    EXPECT_EQ(colour.mips.texels, MipTexels::Colour);
    EXPECT_EQ(normal_xy.mips.texels, MipTexels::NormalXy);
    EXPECT_EQ(colour.mips.levels, 3u);
    EXPECT_EQ(normal_xy.mips.levels, 3u);
    EXPECT_EQ(normal_xy.mips.bytes.size(), (16u + 4u + 1u) * 2u);
}

// Large levels are halved in bands of rows on several threads; the seams between bands and the
// odd last row must come out as on one thread.
TEST(MipChain, BandedLevelsMatchOneThread) {
    const std::uint32_t w = 301, h = 517; // odd sides, enough rows for several bands
    std::vector<std::uint8_t> img(std::size_t(w) * h * 4);
    std::uint32_t state = 12345;
    for (auto& b : img) {
        state = state * 1664525u + 1013904223u;
        b = std::uint8_t(state >> 24);
    }
    for (const MipTexels texels : {MipTexels::Colour, MipTexels::Normal, MipTexels::NormalXy}) {
        const std::vector<std::uint8_t> level0 = texels == MipTexels::NormalXy ? xy_of(img) : img;
        const MipChain one = build_mip_chain(w, h, level0, texels);
        std::vector<std::uint8_t> banded(mip_chain_size(w, h, texels), 0);
        std::copy(level0.begin(), level0.end(), banded.begin());
        fill_mip_levels(banded, w, h, texels, 8);
        EXPECT_EQ(banded, one.bytes) << static_cast<int>(texels);
        EXPECT_EQ(one.levels, mip_level_count(w, h));
    }
}

} // namespace
} // namespace ew::terrain

#include <gtest/gtest.h>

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
        const MipChain chain = build_mip_chain(c.w, c.h, ramp(c.w, c.h), false);
        EXPECT_EQ(chain.levels, c.levels) << c.w << "x" << c.h;
        if (c.bytes != 0) {
            EXPECT_EQ(chain.bytes.size(), c.bytes) << c.w << "x" << c.h;
        }
    }
}

TEST(MipChain, OddSidesDropTheirLastColumnOrRow) {
    // 5 x 2: level 1 is 2 x 1 and its texel 1 averages columns 2 and 3 of both rows.
    const MipChain five = build_mip_chain(5, 2, ramp(5, 2), false);
    EXPECT_EQ(texel(five, 40, 2, 0, 0), (std::vector<std::uint8_t>{5, 5, 7, 255}));
    EXPECT_EQ(texel(five, 40, 2, 1, 0), (std::vector<std::uint8_t>{25, 5, 7, 255}));
    // Level 2 (1 x 1) averages level 1's two texels, the 1-high side used twice.
    EXPECT_EQ(texel(five, 48, 1, 0, 0), (std::vector<std::uint8_t>{15, 5, 7, 255}));
    // 3 x 3: the single next texel averages columns 0 and 1 of rows 0 and 1.
    const MipChain three = build_mip_chain(3, 3, ramp(3, 3), false);
    EXPECT_EQ(texel(three, 36, 1, 0, 0), (std::vector<std::uint8_t>{5, 5, 7, 255}));
}

TEST(MipChain, ColourAveragesRoundHalvesAwayFromZero) {
    // Bytes 0, 1, 0, 0 average to 0.25 -> 0; 1, 1, 0, 0 to 0.5 -> 1; 255 x 3 + 254 to 254.75 -> 255.
    const std::vector<std::uint8_t> img = {0, 1, 255, 255, 1, 1, 255, 255, 0, 0, 255, 255, 0, 0, 254, 255};
    const MipChain chain = build_mip_chain(2, 2, img, false);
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
        const MipChain chain = build_mip_chain(2, 2, c.block, true);
        EXPECT_EQ(texel(chain, 16, 1, 0, 0), c.expected) << c.name;
    }
    // The colour mode averages the same bytes directly.
    const MipChain colour = build_mip_chain(2, 2, cases[0].block, false);
    EXPECT_EQ(texel(colour, 16, 1, 0, 0), (std::vector<std::uint8_t>{128, 128, 128, 255}));
}

TEST(MipChain, InputUnchangedAndSurfaceImageEncoding) {
    const std::vector<std::uint8_t> img = ramp(4, 4);
    const std::vector<std::uint8_t> copy = img;
    const MapImage colour = surface_map_image(4, 4, img, true);
    const MapImage normal = surface_map_image(4, 4, img, false);
    EXPECT_EQ(img, copy);
    EXPECT_TRUE(colour.srgb);
    EXPECT_FALSE(normal.srgb);
    EXPECT_EQ(colour.mips.bytes, build_mip_chain(4, 4, img, false).bytes);
    EXPECT_EQ(normal.mips.bytes, build_mip_chain(4, 4, img, true).bytes);
    EXPECT_EQ(colour.mips.levels, 3u);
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
    for (const bool normal : {false, true}) {
        const MipChain one = build_mip_chain(w, h, img, normal);
        std::vector<std::uint8_t> banded(mip_chain_size(w, h), 0);
        std::copy(img.begin(), img.end(), banded.begin());
        fill_mip_levels(banded, w, h, normal, 8);
        EXPECT_EQ(banded, one.bytes) << (normal ? "normal map" : "colour map");
        EXPECT_EQ(one.levels, mip_level_count(w, h));
    }
}

} // namespace
} // namespace ew::terrain

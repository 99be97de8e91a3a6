// Texture sets from files or generated: packing, the wrapping normal map, both files or the
// generated pair with one warning, and full mip chains for images of any size.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "visuals/textures/texture_sets.hpp"
#include "visuals_terrain/terrain_fixtures.hpp"

using namespace ew::textures;
using ew::testing::solid;
using ew::testing::TableReader;

namespace {

struct Warnings {
    std::vector<std::string> said;
    eng::Log log() {
        return eng::Log{[this](eng::LogLevel, std::string_view t) { said.emplace_back(t); }};
    }
};

} // namespace

TEST(TexturePacking, ChannelsClampAndRoundHalvesUp) {
    const Rgb texels[] = {{-0.2f, 1.7f, 0.5f}, {0.0f, 1.0f, 0.25f}};
    const std::vector<std::uint8_t> want = {0, 255, 128, 255, 0, 255, 64, 255};
    EXPECT_EQ(pack_rgba8(texels), want);
}

TEST(NormalMaps, FlatGroundPointsStraightOutAndSlopesWrapAroundTheEdges) {
    std::vector<SurfaceTexel> flat(65536);
    const auto up = height_to_normal_map(flat, 3.0f);
    EXPECT_EQ(pack_rgba8(std::span(up).first(1)), (std::vector<std::uint8_t>{128, 128, 255, 255}));
    // One raised texel at column 255, row 0: the texel at column 0 sees it on its left, the
    // bottom row's texel below it sees it above.
    std::vector<SurfaceTexel> bump(65536);
    bump[255].height = 1.0f;
    const auto n = height_to_normal_map(bump, 2.0f);
    EXPECT_GT(n[0][0], 0.5f) << "the left neighbour wraps from column 255";
    EXPECT_NEAR(n[0][1], 0.5f, 1e-6f);
    EXPECT_LT(n[255 * 256 + 255][1], 0.5f) << "the row below the bottom row is the top row";
    EXPECT_GT(n[1 * 256 + 255][1], 0.5f);
}

TEST(TextureSetFiles, BothFilesOrTheGeneratedPairWithOneWarning) {
    const struct {
        const char* what;
        bool colour, normal;
        bool from_files;
    } cases[] = {{"both files", true, true, true},
                 {"only the colour file", true, false, false},
                 {"no files", false, false, false}};
    for (const auto& c : cases) {
        TableReader files{{}, {}};
        if (c.colour)
            files.files["tower/rough_wood_diff.jpg"] = solid(6, 3, 90); // neither square nor a power of two
        if (c.normal)
            files.files["tower/rough_wood_nor.jpg"] = solid(6, 3, 128);
        Warnings w;
        const TextureSet set = load_texture_set_wood_grain(files.reader(), "tower", "rough_wood", w.log());
        if (c.from_files) {
            EXPECT_TRUE(w.said.empty()) << c.what;
            EXPECT_EQ(set.diffuse.width, 6u);
            EXPECT_EQ(set.diffuse.mip_levels, 3u) << "6×3, 3×1, 1×1";
        } else {
            EXPECT_EQ(
                w.said,
                std::vector<std::string>{"Texture set tower/rough_wood not found; using the procedural one"})
                << c.what;
            EXPECT_EQ(set.diffuse.width, 256u) << c.what;
            EXPECT_EQ(set.diffuse.mip_levels, 9u) << c.what;
            const auto want = generate_texture_set(wood_grain_texel, 1.6f);
            EXPECT_EQ(set.diffuse.data, want.diffuse.data) << c.what;
            EXPECT_EQ(set.normal.data, want.normal.data) << c.what;
        }
        EXPECT_EQ(set.diffuse.format, eng::ImageFormat::Rgba8Srgb);
        EXPECT_EQ(set.normal.format, eng::ImageFormat::Rgba8Unorm);
        EXPECT_EQ(set.diffuse.sampler.address_u, eng::AddressMode::Repeat);
        EXPECT_EQ(set.diffuse.sampler.anisotropy, 8.0f);
        EXPECT_TRUE(eng::validate_texture(set.diffuse).ok());
        EXPECT_TRUE(eng::validate_texture(set.normal).ok());
    }
}

TEST(GeneratedImages, AreRepeating256SquareChainsAndTheWaterMapIsLinear) {
    const eng::TextureData water = make_water_normal_map();
    EXPECT_EQ(water.format, eng::ImageFormat::Rgba8Unorm);
    EXPECT_EQ(water.width, 256u);
    EXPECT_EQ(water.mip_levels, 9u);
    // Bytes near the flat middle of the packed normal: blue high, red and green about mid.
    EXPECT_GT(water.data[2], 200);
    const eng::TextureData swirl = make_swirl_texture();
    EXPECT_EQ(swirl.format, eng::ImageFormat::Rgba8Srgb);
    EXPECT_EQ(swirl.data[0], 0) << "the corner lies outside the disc";
    const std::size_t centre = (128 * 256 + 128) * 4;
    EXPECT_EQ(swirl.data[centre], 230) << "0.9 at the centre";
}

// The renderer samples x and y of a normal map and rebuilds z as sqrt(1 - x² - y²): every
// normal map the game makes must hold tangent-space unit normals with z >= 0, at every level,
// so the rebuilt z is the stored one up to rounding.
TEST(NormalMaps, EveryGeneratedMapHoldsUnitNormalsWhoseZTheShaderCanRebuild) {
    const std::pair<const char*, TextureSet> sets[] = {
        {"bricks", generate_texture_set(bricks_texel, 3.0f)},
        {"cracked stone", generate_texture_set(cracked_stone_texel, 2.2f)},
        {"wood grain", generate_texture_set(wood_grain_texel, 1.6f)},
        {"planks", generate_texture_set(planks_texel, 2.0f)},
        {"shingles", generate_texture_set(shingles_texel, 2.2f)},
        {"light wood", make_wood_texture_set()},
        {"metal", make_metal_texture_set()},
        {"lava", make_lava_texture_set()},
        {"water", TextureSet{{}, make_water_normal_map()}},
    };
    for (const auto& [name, set] : sets) {
        const std::vector<std::uint8_t>& d = set.normal.data;
        ASSERT_EQ(d.size() % 4, 0u) << name;
        float worst_length = 0.0f, worst_angle = 0.0f;
        for (std::size_t i = 0; i < d.size(); i += 4) {
            const float x = d[i] / 127.5f - 1.0f, y = d[i + 1] / 127.5f - 1.0f, z = d[i + 2] / 127.5f - 1.0f;
            ASSERT_GE(d[i + 2], 128) << name << ": z below 0 at byte " << i;
            const float length = std::sqrt(x * x + y * y + z * z);
            worst_length = std::max(worst_length, std::abs(length - 1.0f));
            const float rebuilt = std::sqrt(std::max(1.0f - x * x - y * y, 0.0f));
            const float cosine = (x * x + y * y + z * rebuilt) / length;
            worst_angle = std::max(worst_angle, std::acos(std::min(cosine, 1.0f)) * 57.29578f);
        }
        EXPECT_LT(worst_length, 0.01f) << name;
        EXPECT_LT(worst_angle, 1.0f) << name << ": degrees between the stored and the rebuilt normal";
    }
}

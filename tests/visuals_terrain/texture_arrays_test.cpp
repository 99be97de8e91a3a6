// Layered detail textures: a theme's nine files make three arrays or nothing at all, and the
// first failing file ends the read.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "eng/render/image.hpp"
#include "terrain_fixtures.hpp"
#include "visuals/terrain/texture_arrays.hpp"

namespace {

using ew::testing::solid;
using ew::testing::TableReader;
using ew::testing::terrain_files;

// The order matters: ground, road, rock is the order in which files are asked for within each
// kind, and the tests below count on it.
const std::vector<std::string> default_sets = {"rocky_terrain_02", "rocky_trail", "rock_face_03"};

TEST(TextureArrays, NineFilesMakeThreeArraysOfThreeLayersWithFullChains) {
    // The second initializer is the empty list of paths asked for. `reader()` captures the table
    // by pointer, so `files` has to outlive the load.
    TableReader files{terrain_files(default_sets, 4), {}};
    const auto arrays = ew::load_terrain_texture_arrays("verdant", files.reader());
    ASSERT_TRUE(arrays.has_value());
    for (const eng::TextureData* t : {&arrays->color, &arrays->normal, &arrays->arm}) {
        EXPECT_EQ(t->layers, 3u);
        EXPECT_EQ(t->mip_levels, 3u); // 4, 2, 1
        EXPECT_EQ(t->dimension, eng::TextureDimension::D2Array);
        EXPECT_TRUE(eng::validate_texture(*t).ok());
        EXPECT_EQ(t->sampler.address_u, eng::AddressMode::Repeat);
        EXPECT_EQ(t->sampler.anisotropy, 16.0f);
    }
    // Only the colour array is sRGB. Normals and the arm values are plain numbers, and decoding
    // them as colours would bend them.
    EXPECT_EQ(arrays->color.format, eng::ImageFormat::Rgba8Srgb);
    EXPECT_EQ(arrays->normal.format, eng::ImageFormat::Rgba8Unorm);
    EXPECT_EQ(arrays->arm.format, eng::ImageFormat::Rgba8Unorm);
    EXPECT_EQ(files.asked.size(), 9u);
    // Reading goes kind by kind and set by set within a kind, so the first path is the ground's
    // colour and the last the rock's arm file.
    EXPECT_EQ(files.asked.front(), "terrain/rocky_terrain_02_diff.jpg");
    EXPECT_EQ(files.asked.back(), "terrain/rock_face_03_arm.jpg");
}

// A missing file ends the read at once, while sizes are compared after the three files of a kind
// are in. The odd normal file is the fifth one read, yet six are asked for: three colour files and
// all three normal files.
TEST(TextureArrays, AnyMissingOrMismatchedFileGivesNoSetAtAll) {
    struct Case {
        const char* what;
        std::string drop;   // a file removed
        std::string resize; // a file given another size
        std::size_t asked;  // files read before the load gave up
    };
    const Case cases[] = {
        {"the rock arm file missing", "terrain/rock_face_03_arm.jpg", "", 9},
        {"the first colour file missing", "terrain/rocky_terrain_02_diff.jpg", "", 1},
        {"one normal file of another size", "", "terrain/rocky_trail_nor.jpg", 6},
    };
    for (const Case& c : cases) {
        // The table is built anew for each case, so a file removed or resized in one does not
        // affect the next.
        TableReader files{terrain_files(default_sets, 4), {}};
        if (!c.drop.empty())
            files.files.erase(c.drop);
        if (!c.resize.empty())
            files.files[c.resize] = solid(8, 8, 128);
        EXPECT_FALSE(ew::load_terrain_texture_arrays("verdant", files.reader()).has_value()) << c.what;
        EXPECT_EQ(files.asked.size(), c.asked) << c.what;
    }
}

TEST(TextureArrays, KindsMayDifferInSizeFromEachOther) {
    auto table = terrain_files(default_sets, 4);
    // All three normal files change together, because the layers of one array must share a size.
    for (const std::string& set : default_sets)
        table["terrain/" + set + "_nor.jpg"] = solid(8, 2, 128); // not square, not the colour size
    TableReader files{table, {}};
    const auto arrays = ew::load_terrain_texture_arrays("verdant", files.reader());
    ASSERT_TRUE(arrays.has_value());
    EXPECT_EQ(arrays->color.width, 4u);
    EXPECT_EQ(arrays->normal.width, 8u);
    EXPECT_EQ(arrays->normal.height, 2u);
    // The longer side sets the length of the chain, and the shorter one stays at 1 once it gets
    // there.
    EXPECT_EQ(arrays->normal.mip_levels, 4u); // 8×2, 4×1, 2×1, 1×1
}

TEST(TextureArrays, FilesAreReadFromTheTexturesFolderAndBadOnesCountAsMissing) {
    const std::filesystem::path root =
        std::filesystem::path(EW_TEST_OUTPUT_DIR) / "visuals_terrain" / "files";
    // Clears what an earlier run left behind, so that the absent file really is absent. Removing a
    // folder that does not exist is no error.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "textures" / "terrain");
    // The decoder reads the format from the bytes, so a tiny PNG under the .jpg name serves.
    const std::vector<std::uint8_t> px(3 * 2 * 4, 200);
    ASSERT_TRUE(eng::write_png((root / "textures/terrain/tiny_diff.jpg").string(), 3, 2, px).ok());
    {
        // The inner scope closes the stream, which writes its buffer to disk before the file is
        // read below.
        std::ofstream junk(root / "textures/terrain/junk_diff.jpg");
        junk << "not an image";
    }
    const auto tiny = ew::read_texture_pixels(root, "terrain/tiny_diff.jpg", true);
    ASSERT_TRUE(tiny.has_value());
    EXPECT_EQ(tiny->width, 3u);
    EXPECT_EQ(tiny->height, 2u);
    // 3 × 2 pixels of four bytes each.
    EXPECT_EQ(tiny->bytes.size(), 24u);
    EXPECT_FALSE(ew::read_texture_pixels(root, "terrain/junk_diff.jpg", true).has_value());
    EXPECT_FALSE(ew::read_texture_pixels(root, "terrain/absent_diff.jpg", true).has_value());
    // With no layers there is no size to take, so the result is empty and not a texture of zero
    // layers.
    EXPECT_FALSE(ew::make_array_texture({}, true).has_value());
}

} // namespace

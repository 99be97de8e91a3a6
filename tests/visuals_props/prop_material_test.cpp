// The props' textured material: six files make two materials or none, the warning is said once,
// the block is four floats, and each surface kind takes its material.

#include <cstring>
#include <map>

#include <gtest/gtest.h>

#include "eng/assets/assets.hpp"
#include "eng/diagnostics/log.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/render_components.hpp"
#include "visuals/props/prop_material.hpp"
#include "visuals_terrain/terrain_fixtures.hpp"

namespace {

using ew::testing::solid;
using ew::testing::TableReader;

// Builds the reader's table: three layer names times two kinds give six entries, keyed by the full
// path because the layer names already carry their folder. Every picture is 4 by 4, since the
// layers of one array must agree in size.
std::map<std::string, ew::RgbaPixels> prop_files() {
    std::map<std::string, ew::RgbaPixels> files;
    for (const char* kind : {"diff", "nor"})
        for (std::string_view name : ew::prop_layer_names)
            files[std::string(name) + "_" + kind + ".jpg"] = solid(4, 4, 128);
    return files;
}

// The log sink captures this object's address to fill the warnings list, so a PropWorld has to
// stay where it was built; a copied or moved one would still report to the old address. Messages
// of other levels are dropped.
struct PropWorld {
    eng::World world;
    std::vector<std::string> warnings;

    PropWorld() {
        world.init_resource<eng::Assets<eng::TextureData>>();
        world.init_resource<eng::Assets<eng::ExtendedMaterial>>();
        world.insert_resource(eng::Log{[this](eng::LogLevel level, std::string_view text) {
            if (level == eng::LogLevel::Warn)
                warnings.emplace_back(text);
        }});
    }
};

} // namespace

TEST(PropMaterial, TheBlockIsTheFourParametersInOrder) {
    const std::vector<std::uint8_t> bytes = ew::pack_prop_uniforms(ew::PropUniforms{});
    // Four floats of four bytes each make 16 bytes, with no padding. The size is asserted before
    // the memcpy below, which would otherwise read past a shorter block.
    ASSERT_EQ(bytes.size(), 16u);
    float back[4];
    std::memcpy(back, bytes.data(), 16);
    EXPECT_EQ(back[0], 0.85f);
    EXPECT_EQ(back[1], 1.6f);
    EXPECT_EQ(back[2], 0.6f);
    EXPECT_EQ(back[3], 0.0f);
}

TEST(PropMaterial, PathsAreTheLayerNamesWithTheKind) {
    const auto paths = ew::collect_prop_texture_paths(ew::prop_layer_names, "nor");
    // The order matters as much as the spelling: a path's position in this list is the layer its
    // picture takes in the array.
    const std::vector<std::string> expected = {"terrain/rock_face_03_nor.jpg", "props/bark_brown_02_nor.jpg",
                                               "terrain/forest_leaves_02_nor.jpg"};
    EXPECT_EQ(paths, expected);
}

TEST(PropMaterial, AllSixFilesMakeTwoMaterialsThatDifferOnlyInTheirFaces) {
    PropWorld w;
    TableReader files{prop_files(), {}};
    ew::load_prop_textures_from(w.world, files.reader());
    EXPECT_TRUE(w.warnings.empty());
    const auto* materials = w.world.get_resource<const ew::PropMaterials>();
    ASSERT_NE(materials, nullptr);
    const auto& store = w.world.resource<const eng::Assets<eng::ExtendedMaterial>>();
    const eng::ExtendedMaterial* solid_m = store.get(materials->solid);
    const eng::ExtendedMaterial* two_m = store.get(materials->two_sided);
    // Both handles must resolve in the material store before they are dereferenced below; an
    // assert ends the test here where an expect would go on into a null pointer.
    ASSERT_TRUE(solid_m && two_m);
    EXPECT_EQ(solid_m->base.cull_mode, eng::FaceCull::Back);
    EXPECT_FALSE(solid_m->base.double_sided);
    EXPECT_EQ(two_m->base.cull_mode, eng::FaceCull::None);
    EXPECT_TRUE(two_m->base.double_sided);
    eng::StandardMaterial a = solid_m->base, b = two_m->base;
    b.cull_mode = a.cull_mode;
    b.double_sided = a.double_sided;
    EXPECT_EQ(a.base_color, b.base_color);
    EXPECT_EQ(a.perceptual_roughness, 0.9f);
    EXPECT_EQ(a.reflectance, 0.5f);
    EXPECT_EQ(a.metallic, 0.0f);
    EXPECT_EQ(a.base_color, eng::Color::white());
    EXPECT_EQ(solid_m->uniform_data, ew::pack_prop_uniforms(ew::PropUniforms{}));
    EXPECT_EQ(solid_m->uniform_data, two_m->uniform_data);
    ASSERT_EQ(solid_m->textures.size(), 2u);
    const auto& images = w.world.resource<const eng::Assets<eng::TextureData>>();
    for (std::size_t i = 0; i < 2; ++i) {
        // Entry 0 is the colour array at binding 101 and entry 1 the normal array at binding 103.
        // The loop relies on this order for the format check too.
        EXPECT_EQ(solid_m->textures[i].binding, i == 0 ? 101u : 103u);
        EXPECT_EQ(solid_m->textures[i].image, two_m->textures[i].image) << "the two share their images";
        const eng::TextureData* t = images.get(eng::Handle<eng::TextureData>{solid_m->textures[i].image->id});
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->layers, 3u);
        EXPECT_EQ(t->dimension, eng::TextureDimension::D2Array);
        // Colour pictures are stored as sRGB and decoded when sampled. Normals are vectors packed
        // into bytes, so they need the linear format; an sRGB decode would bend them.
        EXPECT_EQ(t->format, i == 0 ? eng::ImageFormat::Rgba8Srgb : eng::ImageFormat::Rgba8Unorm);
    }
}

TEST(PropMaterial, AnyMissingFileLeavesThePlainLookWithOneWarning) {
    const struct {
        const char* what;
        const char* drop;
        std::vector<std::string> asked;
    } cases[] = {
        {"the bark normal missing",
         "props/bark_brown_02_nor.jpg",
         {"terrain/rock_face_03_diff.jpg", "props/bark_brown_02_diff.jpg",
          "terrain/forest_leaves_02_diff.jpg", "terrain/rock_face_03_nor.jpg",
          "props/bark_brown_02_nor.jpg"}},
        {"the rock colour missing",
         "terrain/rock_face_03_diff.jpg",
         {"terrain/rock_face_03_diff.jpg", "terrain/rock_face_03_nor.jpg", "props/bark_brown_02_nor.jpg",
          "terrain/forest_leaves_02_nor.jpg"}},
    };
    // The asked lists show how loading gives up. A kind stops at its first missing file, but the
    // other kind is still tried: without the rock colour, one colour path is asked for and then
    // the three normals. Without the bark normal, three colours and two normals are asked for.
    for (const auto& c : cases) {
        PropWorld w;
        TableReader files{prop_files(), {}};
        files.files.erase(c.drop);
        ew::load_prop_textures_from(w.world, files.reader());
        EXPECT_FALSE(w.world.has_resource<ew::PropMaterials>()) << c.what;
        EXPECT_EQ(w.warnings, std::vector<std::string>{ew::prop_textures_missing}) << c.what;
        EXPECT_EQ(files.asked, c.asked) << c.what;
        // In the first case the three colour files were all read, yet no image may stay in the
        // store when the normals fail.
        EXPECT_EQ(w.world.resource<const eng::Assets<eng::TextureData>>().size(), 0u) << c.what;
    }
    PropWorld w;
    TableReader files{prop_files(), {}};
    // Nothing is missing here, but one 8 by 8 picture among 4 by 4 ones cannot become a layer of
    // the same array.
    files.files["props/bark_brown_02_diff.jpg"] = solid(8, 8, 10);
    ew::load_prop_textures_from(w.world, files.reader());
    EXPECT_FALSE(w.world.has_resource<ew::PropMaterials>()) << "colour files of different sizes";
}

TEST(PropMaterial, ASurfaceKindPicksItsMaterial) {
    ew::PropMaterials m{eng::Handle<eng::ExtendedMaterial>{eng::AssetId{1}},
                        eng::Handle<eng::ExtendedMaterial>{eng::AssetId{2}}};
    EXPECT_EQ(ew::prop_material_for(m, ew::PropSurface{0}), m.solid);
    EXPECT_EQ(ew::prop_material_for(m, ew::PropSurface{1}), m.two_sided);
    // Zero means solid and the other values tried mean two-sided, so a kind far out of the usual
    // range still gets a material.
    EXPECT_EQ(ew::prop_material_for(m, ew::PropSurface{200}), m.two_sided);
}

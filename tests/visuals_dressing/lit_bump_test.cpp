// The baked normal map read the right way round: a round bump in the relief, lit from one side,
// is bright on the flank facing the sun and dark on the other, along x and along z. A flipped
// channel would light every bump from the wrong side.

#include <atomic>
#include <cmath>

#include "ew/terrain/surface_maps.hpp"
#include "ew/terrain/theme_palette.hpp"
#include "scene_fixture.hpp"
#include "visuals/terrain/terrain_layers.hpp"
#include "visuals/terrain/terrain_material.hpp"
#include "visuals/terrain/terrain_mesh.hpp"

namespace {

using ew::testing::brightness;

ew::terrain::TerrainShape flat_board() {
    ew::terrain::TerrainGrid g;
    g.width = 4;
    g.depth = 4;
    g.cell_size = 1.0f;
    g.kinds.assign(4, std::vector<std::uint8_t>(4, 0));
    return ew::terrain::TerrainShape::from_grid(g, 0).value();
}

// The board's ground with a flat grey colour map and the normal map of a bump of radius about
// 0.5 at the origin.
ew::TerrainBake bump_bake(const ew::terrain::TerrainShape& shape) {
    const ew::terrain::SurfaceMapGeometry geo = ew::terrain::surface_map_geometry(shape);
    std::vector<float> relief(std::size_t(geo.width) * geo.rows, 0.0f);
    for (std::uint32_t r = 0; r < geo.rows; ++r) {
        for (std::uint32_t c = 0; c < geo.width; ++c) {
            const float x =
                geo.min_x + (static_cast<float>(c) + 0.5f) * geo.size_x / static_cast<float>(geo.width);
            const float z =
                geo.min_z + (static_cast<float>(r) + 0.5f) * geo.size_z / static_cast<float>(geo.rows);
            relief[std::size_t(r) * geo.width + c] = 12.0f * std::exp(-(x * x + z * z) / 0.25f);
        }
    }
    std::atomic<std::uint32_t> progress{0};
    std::atomic<bool> cancel{false};
    auto normals = ew::terrain::normal_map_bytes(relief, geo, ew::terrain::BakeControl{progress, cancel});
    EXPECT_TRUE(normals.ok());
    std::vector<std::uint8_t> grey(std::size_t(geo.width) * geo.rows * 4, 160);
    ew::TerrainBake bake;
    bake.mesh = ew::build_terrain_mesh(shape, {geo.min_x, geo.min_z}, {geo.size_x, geo.size_z}).mesh;
    bake.color_map =
        ew::terrain::surface_map_image(geo.width, geo.rows, grey, ew::terrain::MipTexels::Colour);
    bake.normal_map = ew::terrain::surface_map_image(geo.width, geo.rows, normals.value(),
                                                     ew::terrain::MipTexels::NormalXy);
    bake.layers = ew::terrain_layers_for_theme("verdant");
    return bake;
}

class LitBump : public ew::testing::SceneShot {};

TEST_F(LitBump, TheFlankFacingTheSunIsTheBrightOne) {
    const ew::terrain::TerrainShape shape = flat_board();
    ew::spawn_terrain(world(), bump_bake(shape), ew::terrain::theme_palette("verdant"));
    world().insert_resource(eng::AmbientLight{eng::Color::white(), 40.0f});
    camera({0.0f, 4.0f, 0.01f}, {0.0f, 0.3f, 0.0f}, {240, 240}, {0.0f, 0.0f, -1.0f});
    const struct {
        const char* from;
        glm::vec3 travel; // the light's direction of travel
        glm::vec3 lit;    // the flank facing the sun
    } cases[] = {
        {"east", {-1.0f, -0.6f, 0.0f}, {0.35f, 0.3f, 0.0f}},
        {"west", {1.0f, -0.6f, 0.0f}, {-0.35f, 0.3f, 0.0f}},
        {"south", {0.0f, -0.6f, -1.0f}, {0.0f, 0.3f, 0.35f}},
        {"north", {0.0f, -0.6f, 1.0f}, {0.0f, 0.3f, -0.35f}},
    };
    for (const auto& c : cases) {
        const eng::Entity light = sun(c.travel, eng::Color::white(), 6000.0f, false);
        settle();
        const eng::PixelImage picture = shot();
        ASSERT_EQ(picture.width, 240u);
        ASSERT_TRUE(eng::write_png(output(std::string("lit_bump_") + c.from + ".png").string(), picture.width,
                                   picture.height, picture.rgba)
                        .ok());
        const glm::vec3 dark = {-c.lit.x, c.lit.y, -c.lit.z};
        const glm::uvec2 a = pixel_of(c.lit);
        const glm::uvec2 b = pixel_of(dark);
        const float bright = brightness(picture.at(a.x, a.y));
        const float shade = brightness(picture.at(b.x, b.y));
        EXPECT_GT(bright, shade + 20.0f) << "sun from the " << c.from << ": " << bright << " vs " << shade;
        world().despawn(light);
    }
}

} // namespace

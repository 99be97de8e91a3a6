// Every shipped theme's first level, baked and dressed as the game does it: the decoration band,
// the ground cover and the blocked cells' plants and stones, under the theme's sun. Each picture
// and a contact sheet of all of them are written for a person to look at; the draw calls of the
// most dressed level are reported.

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "battle/map_layout.hpp"
#include "ew/sim/grid/grid.hpp"
#include "ew/terrain/theme_palette.hpp"
#include "scene_fixture.hpp"
#include "startup/startup_data.hpp"
#include "visuals/decor/level_dressing.hpp"
#include "visuals/props/prop_material.hpp"
#include "visuals/props/prop_surface.hpp"
#include "visuals/terrain/terrain_bake.hpp"
#include "visuals/terrain/terrain_material.hpp"
#include "visuals/textures/texture_sets.hpp"

namespace {

using ew::testing::brightness;

eng::Color colour_of(const ew::Srgba& c) {
    return eng::Color::srgb(c.r, c.g, c.b);
}

// Generated stand-ins for the six prop texture files, so the prop shader can be seen at work.
ew::PixelReader generated_prop_textures() {
    return [](const std::string& path, bool srgb) -> std::optional<ew::RgbaPixels> {
        using namespace ew::textures;
        TexelFunction f = path.find("bark") != std::string::npos     ? wood_grain_texel
                          : path.find("leaves") != std::string::npos ? planks_texel
                                                                     : cracked_stone_texel;
        std::vector<SurfaceTexel> texels(65536);
        std::vector<Rgb> colours(65536);
        for (std::uint32_t i = 0; i < 65536; ++i) {
            texels[i] = f(texel_u(i), texel_v(i));
            colours[i] = {texels[i].r, texels[i].g, texels[i].b};
        }
        const bool normal = path.find("_nor") != std::string::npos;
        (void)srgb;
        return ew::RgbaPixels{256, 256, pack_rgba8(normal ? height_to_normal_map(texels, 2.0f) : colours)};
    };
}

class DressedLevels : public ew::testing::SceneShot {
protected:
    // Bakes and dresses level `index` of the shipped game; returns the number of dressing props.
    std::size_t build_level(const ew::sim::GameConfig& config, std::uint64_t index) {
        for (eng::Entity e : world().query<eng::Entity, eng::With<ew::MapTile>>().entities())
            world().despawn(e);
        const auto& level = config.levels[index];
        const ew::terrain::ThemePalette palette = ew::terrain::theme_palette(level.map.theme);
        const auto shape =
            ew::terrain::TerrainShape::from_grid(
                ew::terrain::terrain_grid(ew::sim::Grid::from_map(level.map)), palette.liquid_kind)
                .value();
        std::atomic<std::uint32_t> progress{0};
        std::atomic<bool> cancel{false};
        auto bake = ew::bake_terrain(
            shape, palette, level.map.theme, ew::terrain::BakeControl{progress, cancel},
            [](const std::string&, bool) { return std::optional<ew::RgbaPixels>{}; }, eng::Log{});
        EXPECT_TRUE(bake.ok());
        ew::spawn_terrain(world(), std::move(bake).value(), palette);
        ew::dress_level(world(), shape, level.map.theme, index);
        world().insert_resource(eng::ClearColor{colour_of(palette.sky_color)});
        world().insert_resource(
            eng::AmbientLight{colour_of(palette.ambient_color), palette.ambient_brightness * 0.8f});
        if (light != eng::Entity{})
            world().despawn(light);
        light = sun({-0.45f, std::sin(palette.sun_pitch), -0.55f}, colour_of(palette.sun_color),
                    palette.sun_illuminance * 1.15f);
        half_extent = std::max(shape.half_width, shape.half_depth);
        return world().query<eng::Entity, eng::With<ew::MapTile>>().entities().size() - 1;
    }

    eng::Entity light{};
    float half_extent = 0.0f;
};

// The first level of each theme the shipped game uses, in the order the levels come.
std::vector<std::uint64_t> first_level_of_each_theme() {
    const auto config = ew::load_game_config(EW_SOURCE_DIR "/config.json").value();
    std::set<std::string> themes;
    std::vector<std::uint64_t> levels;
    for (std::uint64_t index = 0; index < config->levels.size(); ++index)
        if (themes.insert(config->levels[index].map.theme).second)
            levels.push_back(index);
    return levels;
}

constexpr glm::uvec2 kShot{480, 300};

// A contact sheet of the theme pictures written so far, four to a row at half size; each theme's
// test remakes it, so after the last one it holds them all.
void write_contact_sheet() {
    std::vector<eng::Image> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(ew::testing::shot_path(""))) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("dressed_", 0) != 0 || name.find("sheet") != std::string::npos ||
            name.find("close") != std::string::npos)
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                              std::istreambuf_iterator<char>());
        auto image = eng::decode_image(bytes, eng::ImageDecodeSettings{});
        if (image.ok() && image.value().width == kShot.x && image.value().height == kShot.y)
            pictures.push_back(std::move(image).value());
    }
    if (pictures.empty())
        return;
    const std::uint32_t cols = 4, cw = kShot.x / 2, ch = kShot.y / 2;
    const auto rows = static_cast<std::uint32_t>((pictures.size() + cols - 1) / cols);
    std::vector<std::uint8_t> sheet(std::size_t(cols * cw) * rows * ch * 4, 255);
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        const std::uint32_t ox = static_cast<std::uint32_t>(k % cols) * cw;
        const std::uint32_t oy = static_cast<std::uint32_t>(k / cols) * ch;
        for (std::uint32_t y = 0; y < ch; ++y)
            for (std::uint32_t x = 0; x < cw; ++x) {
                const std::uint8_t* p = &pictures[k].pixels[(std::size_t(2 * y) * kShot.x + 2 * x) * 4];
                std::copy(p, p + 4, sheet.begin() + ((std::size_t(oy + y) * cols * cw + ox + x) * 4));
            }
    }
    ASSERT_TRUE(eng::write_png(ew::testing::shot_path("dressed_contact_sheet.png").string(), cols * cw,
                               rows * ch, sheet)
                    .ok());
}

class DressedTheme : public DressedLevels, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(DressedTheme, ShowsItsDressingAroundAndOnTheBoard) {
    const auto config = ew::load_game_config(EW_SOURCE_DIR "/config.json").value();
    const std::string& theme = config->levels[GetParam()].map.theme;
    camera({0.0f, 27.0f, 30.0f}, {0.0f, 0.0f, 1.0f}, kShot);
    const std::size_t props = build_level(*config, GetParam());
    EXPECT_GT(props, 50u) << theme;
    settle(6);
    const std::uint32_t draws = world().resource<const eng::RenderStats>().draw_calls;
    std::printf("%s: %zu props drawn in %u draw calls\n", theme.c_str(), props, draws);
    EXPECT_LT(draws, 400u) << "props of one kind are drawn together";
    const eng::PixelImage picture = shot();
    ASSERT_EQ(picture.width, kShot.x);
    ASSERT_TRUE(eng::write_png(output("dressed_" + theme + ".png").string(), picture.width, picture.height,
                               picture.rgba)
                    .ok());
    // The band around the board is dressed: the bottom edge of the picture is not bare sky.
    EXPECT_NE(picture.at(kShot.x / 2, kShot.y - 4), picture.at(2, 2)) << theme;
    write_contact_sheet();
}

INSTANTIATE_TEST_SUITE_P(ShippedThemes, DressedTheme, ::testing::ValuesIn(first_level_of_each_theme()));

TEST_F(DressedLevels, CloseUpOfTheGroundCoverAndTheBlockedCells) {
    const auto config = ew::load_game_config(EW_SOURCE_DIR "/config.json").value();
    build_level(*config, 0);
    camera({-4.0f, 3.0f, 6.0f}, {-1.0f, 0.3f, 1.0f}, {480, 300});
    settle(6);
    const eng::PixelImage picture = shot();
    ASSERT_TRUE(
        eng::write_png(output("dressed_close_up.png").string(), picture.width, picture.height, picture.rgba)
            .ok());
}

TEST_F(DressedLevels, PropsTakeTheTexturedMaterialWhenItsFilesExist) {
    ew::load_prop_textures_from(world(), generated_prop_textures());
    const auto* materials = world().get_resource<const ew::PropMaterials>();
    ASSERT_NE(materials, nullptr);
    const ew::PropMaterials shared = *materials;
    const auto config = ew::load_game_config(EW_SOURCE_DIR "/config.json").value();
    build_level(*config, 0); // ruins: columns, mossy boulders, broadleaf trees and shrubs
    camera({0.0f, 20.0f, 21.0f}, {0.0f, 0.0f, 0.0f}, {480, 300});
    settle(6);
    const eng::PixelImage plain = shot();
    // What the effects' surface swap will do for every prop carrying a surface kind.
    int swapped = 0;
    for (eng::Entity e : world().query<eng::Entity, eng::With<ew::PropSurface>>().entities()) {
        const ew::PropSurface surface = *world().get<ew::PropSurface>(e);
        world().remove<eng::MeshMaterial3d>(e);
        world().insert(e, eng::ExtendedMaterial3d{ew::prop_material_for(shared, surface)});
        ++swapped;
    }
    EXPECT_GT(swapped, 100);
    settle(8);
    const eng::PixelImage textured = shot();
    ASSERT_TRUE(
        eng::write_png(output("props_plain.png").string(), plain.width, plain.height, plain.rgba).ok());
    ASSERT_TRUE(
        eng::write_png(output("props_textured.png").string(), textured.width, textured.height, textured.rgba)
            .ok());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < plain.rgba.size(); i += 4)
        differing += plain.rgba[i] != textured.rgba[i];
    EXPECT_GT(differing, plain.rgba.size() / 4 / 50) << "the textured props look different";
}

} // namespace

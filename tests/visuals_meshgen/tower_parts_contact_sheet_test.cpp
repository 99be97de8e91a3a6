// A contact sheet of every named tower part: each part drawn alone with the material a tower
// would give it, in a grid with its name underneath, written as a PNG for a person to look at.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "eng/assets/assets.hpp"
#include "eng/ecs.hpp"
#include "eng/render/image.hpp"
#include "eng/render/lights.hpp"
#include "eng/render/render_plugin.hpp"
#include "eng/text/font_library.hpp"
#include "eng/window/window_plugin.hpp"
#include "visuals/tower_models/part_catalogue.hpp"
#include "visuals/tower_models/tower_mesh_library.hpp"

using namespace eng;

namespace {

// Sizes in pixels. A cell is the 200 by 150 picture plus a 22 high strip for the name, 172 in all;
// with 76 parts in ten columns the sheet has 8 rows and measures 2000 by 1376.
constexpr std::uint32_t kCellW = 200;
constexpr std::uint32_t kViewH = 150;
constexpr std::uint32_t kLabelH = 22;
constexpr std::uint32_t kCellH = kViewH + kLabelH;
constexpr std::uint32_t kColumns = 10;

// The material a tower assembly would give each part (parts built with vertex colours and no
// texture of their own show those colours on plain white).
ew::MaterialHandle display_material(std::string_view name, const ew::TowerMeshLibrary& lib,
                                    ew::MaterialHandle plain) {
    // Both accents are dereferenced unchecked, so the library must have been built with these two
    // towers, as the test below does.
    const ew::TowerAccents& arcane = *lib.tower_accents("arcane_spire");
    const ew::TowerAccents& frost = *lib.tower_accents("frost_obelisk");
    // The numbers mean nothing outside this function; they only link a name to a case of the
    // switch. The map is built on the first call and kept, and its keys are literals, so the views
    // stay valid.
    static const std::map<std::string_view, int> kinds = {
        {"palisade_iron", 1},  {"xbow_iron", 1},   {"bal_iron", 1},    {"cat_frame_iron", 1},
        {"iron_band", 1},      {"cat_axle", 1},    {"pipe", 1},        {"swivel", 1},
        {"scope", 1},          {"mirror", 1},      {"prong", 1},       {"cat_wheel", 1},
        {"shield_plate", 1},   {"xbow_wood", 2},   {"bal_wood", 2},    {"cat_frame", 2},
        {"cat_platform", 2},   {"cat_upright", 2}, {"cat_arm", 2},     {"cat_bucket", 2},
        {"wood_body", 3},      {"hoarding", 3},    {"door", 3},        {"banner_bar", 2},
        {"banner_pole", 2},    {"quiver", 2},      {"xbow_string", 4}, {"bal_string", 4},
        {"finial", 5},         {"trim_ring", 5},   {"lens_ring", 5},   {"orb_ring", 5},
        {"mortar_barrel", 6},  {"vat", 6},         {"tank", 6},        {"cat_weight", 6},
        {"arb_tower", 7},      {"mortar_body", 7}, {"keep_body", 7},   {"tall_body", 7},
        {"spire2", 7},         {"monolith2", 7},   {"obelisk2", 7},    {"stone_block", 7},
        {"gem_crystal", 8},    {"gem_shard", 8},   {"gem_cluster", 8}, {"icicle", 9},
        {"orb_core", 10},      {"lens", 11},       {"orb_shell", 11},  {"banner", 12},
        {"emblem", 13},        {"runestone", 14},  {"rune_band", 14},  {"rune_plate", 14},
        {"palisade_wood", 15}, {"proj_bolt", 15},  {"proj_spear", 15}, {"proj_shard", 16},
        {"proj_orb", 17},      {"proj_vial", 18},  {"proj_stone", 19}, {"fluted_column", 20},
        {"cream", 4}};
    auto it = kinds.find(name);
    // A name that is not in the map becomes 0 and falls to the default, pale stone. A newly added
    // part is therefore drawn without an edit here, though perhaps not in its own material.
    switch (it == kinds.end() ? 0 : it->second) {
    case 1:
        return lib.iron;
    case 2:
        return lib.wood;
    case 3:
        return lib.planks;
    case 4:
        return lib.cream;
    case 5:
        return lib.gold;
    case 6:
        return lib.bronze;
    case 7:
        return lib.stone;
    case 8:
        return arcane.gem;
    case 9:
        return frost.gem;
    case 10:
        return arcane.core;
    case 11:
        return arcane.lens;
    case 12:
        return arcane.banner;
    case 13:
        return arcane.emblem;
    case 14:
        return arcane.runes;
    case 15:
        return plain;
    case 16:
        // This and the next three cases take the first code of the part's group of three: 6 for
        // the shard, 9 for the orb, 15 for the vial and 3 for the stone.
        return lib.projectile_style(6)->material;
    case 17:
        return lib.projectile_style(9)->material;
    case 18:
        return lib.projectile_style(15)->material;
    case 19:
        return lib.projectile_style(3)->material;
    case 20:
        return lib.stone_dark;
    default:
        return lib.stone_pale;
    }
}

// Writes `text` centred in the strip below a cell, in light grey.
void draw_label(std::vector<std::uint8_t>& sheet, std::uint32_t sheet_w, std::uint32_t x0, std::uint32_t y0,
                text::FontLibrary& fonts, text::FontId font, std::string_view label) {
    constexpr float size = 15.0f;
    // A first pass adds up the advances, since the start of a centred line depends on its whole
    // width.
    float width = 0.0f;
    for (const char ch : label)
        width += fonts.glyph(font, size, static_cast<char32_t>(ch)).advance;
    const float ascent = fonts.metrics(font, size).ascent;
    // A label 80 pixels wide starts 60 pixels into the 200 pixel cell. Labels need to fit the
    // cell: one of 220 would start 10 pixels left of it, over its neighbour.
    float pen = static_cast<float>(x0) + (static_cast<float>(kCellW) - width) / 2.0f;
    const float baseline = static_cast<float>(y0) + 3.0f + ascent;
    for (const char ch : label) {
        const text::Glyph& g = fonts.glyph(font, size, static_cast<char32_t>(ch));
        const text::GlyphAtlas& atlas = fonts.atlas(g.atlas);
        const int left = static_cast<int>(std::lround(pen + g.bearing_x));
        // Sheet rows run downwards and the bearing is added, so a glyph that rises above the
        // baseline has a negative bearing_y.
        const int top = static_cast<int>(std::lround(baseline + g.bearing_y));
        for (int y = 0; y < g.region.height; ++y) {
            for (int x = 0; x < g.region.width; ++x) {
                // The atlas holds one byte of coverage per pixel, scaled here to 0 to 1.
                const float cover = atlas.pixels[(g.region.y + y) * atlas.width + g.region.x + x] / 255.0f;
                const std::size_t p = (static_cast<std::size_t>(top + y) * sheet_w + left + x) * 4;
                // Blends only the three colour channels and leaves alpha opaque. Half coverage
                // over the background value 24 gives 12 + 112.5, stored as 124.
                for (int c = 0; c < 3; ++c)
                    sheet[p + c] = static_cast<std::uint8_t>(sheet[p + c] * (1.0f - cover) + 225.0f * cover);
            }
        }
        // The pen stays fractional and is rounded afresh for each glyph, so rounding errors do not
        // add up along the name.
        pen += g.advance;
    }
}

} // namespace

TEST(TowerPartsContactSheet, EveryPartIsDrawnInItsCellWithItsName) {
    // Checked before the app is built, because opening a window needs a display.
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display (run under xvfb-run)";
    App app;
    WindowPlugin window;
    // The window stays small and hidden: the parts are drawn into an image, not into it.
    window.primary.width = 64;
    window.primary.height = 64;
    window.primary.visible = false;
    app.add_plugins(CorePlugins{}, window, RenderPlugin{});
    // A display alone is not enough; the device resource is there only once the render plugin has
    // got a renderer, so this can be asked only after the plugins are added.
    if (!app.world().has_resource<RenderDevice>())
        GTEST_SKIP() << "no GL renderer here";
    World& w = app.world();

    // Just the two towers whose accents display_material looks up.
    std::vector<ew::sim::TowerConfig> towers(2);
    towers[0].id = "arcane_spire";
    towers[0].color_hex = "#9B5CFF";
    towers[1].id = "frost_obelisk";
    towers[1].color_hex = "#7FD4FF";
    ew::TowerLibrarySources sources;
    sources.towers = towers;
    const ew::TowerMeshLibrary lib = ew::make_tower_mesh_library(
        sources, ew::TowerLibraryStores{w.resource<Assets<Image>>(), w.resource<Assets<Mesh>>(),
                                        w.resource<Assets<StandardMaterial>>()});
    StandardMaterial white;
    white.perceptual_roughness = 0.7f;
    const ew::MaterialHandle plain = w.resource<Assets<StandardMaterial>>().add(white);

    const Handle<Image> target =
        w.resource<Assets<Image>>().add(Image{kCellW, kViewH, ImageFormat::Rgba8Srgb, {}, {}});
    Camera3d cam;
    // The vertical field of view in radians. The camera distance in the loop uses its half, 0.3,
    // so the two have to change together.
    cam.camera.projection.fov_y = 0.6f;
    const Entity camera = w.spawn(cam, RenderToImage{target}, Transform::identity());
    w.insert_resource(ClearColor{Color::srgb(0.16f, 0.18f, 0.22f)});
    w.insert_resource(AmbientLight{Color::white(), 600.0f});
    DirectionalLight sun;
    sun.illuminance = 9000.0f;
    // lookAt gives the matrix from world to eye; its inverse is the placement of the light itself.
    // Only the direction matters for a directional light, so it can sit at the origin.
    w.spawn(sun, Transform::from_matrix(glm::inverse(glm::lookAt(
                     glm::vec3(0.0f), glm::normalize(glm::vec3(-0.4f, -1.0f, -0.6f)), glm::vec3(0, 1, 0)))));

    // Rounds up so that a last, partly filled row gets its space: 76 parts give 85 / 10 = 8 rows.
    const std::uint32_t rows =
        (static_cast<std::uint32_t>(ew::tower_part_names.size()) + kColumns - 1) / kColumns;
    const std::uint32_t sheet_w = kColumns * kCellW;
    const std::uint32_t sheet_h = rows * kCellH;
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(sheet_w) * sheet_h * 4, 24);
    // The fill gave alpha the background's 24 as well; every fourth byte is set back to opaque.
    for (std::size_t i = 3; i < sheet.size(); i += 4)
        sheet[i] = 255;

    text::FontLibrary fonts;
    auto font = fonts.load_file(std::string(EW_SOURCE_DIR) + "/assets/fonts/Inter-Medium.ttf");
    ASSERT_TRUE(font.ok()) << font.error();

    for (std::size_t n = 0; n < ew::tower_part_names.size(); ++n) {
        const std::string_view name = ew::tower_part_names[n];
        const auto mesh = lib.mesh(name);
        ASSERT_TRUE(mesh.ok()) << mesh.error();
        const Aabb box = compute_aabb(*w.resource<const Assets<Mesh>>().get(mesh.value()));
        const glm::vec3 centre = (box.min + box.max) * 0.5f;
        // Half the box's diagonal, the radius of a sphere around the part. The floor of 0.05 keeps
        // the eye away from the centre for a tiny part, as lookAt has no direction when the two
        // coincide.
        const float radius = std::max(glm::length(box.max - box.min) * 0.5f, 0.05f);
        // At radius / sin(0.3) the sphere just touches the edges of the view, and 1.05 adds a
        // small margin. A radius of 1 gives a distance of about 3.55. The height decides, as the
        // picture is wider than it is high.
        const glm::vec3 eye =
            centre + glm::normalize(glm::vec3(0.9f, 0.7f, 1.3f)) * (radius / std::sin(0.3f)) * 1.05f;
        w.insert(camera, Transform::from_matrix(glm::inverse(glm::lookAt(eye, centre, glm::vec3(0, 1, 0)))));
        const Entity model = w.spawn(Mesh3d{mesh.value()}, MeshMaterial3d{display_material(name, lib, plain)},
                                     Transform::identity());
        // One frame draws the part that was just spawned. The image has to be read after it, and
        // the part removed before the next turn, or the following cells would show several parts
        // at once.
        app.update();
        auto px = w.resource<const RenderDevice>().read_image(target);
        ASSERT_TRUE(px.ok()) << px.error();
        w.despawn(model);

        // The part covers some of its cell: pixels that differ from the background.
        const PixelImage& img = px.value();
        std::size_t covered = 0;
        // The corner pixel serves as the background: the part's sphere fits within the picture's
        // height and so does not reach the corners. Reading it avoids reckoning how the clear
        // colour comes out of the renderer.
        const auto bg = img.at(0, 0);
        for (std::uint32_t y = 0; y < img.height; ++y) {
            for (std::uint32_t x = 0; x < img.width; ++x) {
                const auto p = img.at(x, y);
                // The three channel differences are summed, so 24 is about 8 per channel, enough
                // to pass over slight noise.
                if (std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]) > 24)
                    ++covered;
            }
        }
        // One pixel in 200, which is 150 of the cell's 30000.
        EXPECT_GT(covered, img.width * img.height / 200) << name << " is barely visible";

        // Cells fill row by row: part 23 goes to column 3 and row 2, at x 600 and y 344.
        const std::uint32_t cx = static_cast<std::uint32_t>(n % kColumns) * kCellW;
        const std::uint32_t cy = static_cast<std::uint32_t>(n / kColumns) * kCellH;
        // Copied one row at a time, because a row of the picture is 800 bytes and a row of the
        // sheet ten times that.
        for (std::uint32_t y = 0; y < kViewH; ++y)
            std::copy_n(&img.rgba[static_cast<std::size_t>(y) * kCellW * 4], kCellW * 4,
                        &sheet[(static_cast<std::size_t>(cy + y) * sheet_w + cx) * 4]);
        draw_label(sheet, sheet_w, cx, cy + kViewH, fonts, font.value(), name);
    }

    std::filesystem::create_directories(EW_TEST_OUTPUT_DIR);
    const std::string path = std::string(EW_TEST_OUTPUT_DIR) + "/tower_parts_contact_sheet.png";
    // The sheet is written only after the loop has run through, so a part whose mesh or picture
    // fails an assertion leaves no new file.
    EXPECT_TRUE(write_png(path, sheet_w, sheet_h, sheet).ok());
}

// The tower library built into plain asset stores: its parts, materials, accents and
// projectile styles, and how it copes with missing towers, parts and texture files.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "eng/ecs/world.hpp"
#include "eng/render/image.hpp"
#include "state/battle_resources.hpp"
#include "visuals/tower_models/part_catalogue.hpp"
#include "visuals/tower_models/part_shapes.hpp"
#include "visuals/tower_models/tower_mesh_library.hpp"
#include "visuals/tower_models/tower_textures.hpp"

using ew::TowerMeshLibrary;

namespace {

// Fills in only the id and the colour; the rest of the config keeps its defaults, so these tests
// depend on nothing else about a tower.
ew::sim::TowerConfig tower(std::string id, std::string colour) {
    ew::sim::TowerConfig t;
    t.id = std::move(id);
    t.color_hex = std::move(colour);
    return t;
}

// Runs make_tower_mesh_library once, in the constructor, and keeps what it produces: the three
// stores it fills, the icon paths it asks for and the messages it logs. The library holds handles
// rather than meshes or materials, so a test resolves them through the stores of the same Built,
// and handles from two Builts must not be mixed.
struct Built {
    eng::Assets<eng::Image> images;
    eng::Assets<eng::Mesh> meshes;
    eng::Assets<eng::StandardMaterial> materials;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
    std::vector<std::string> icons;
    TowerMeshLibrary library;

    Built(std::vector<ew::sim::TowerConfig> towers,
          std::optional<std::filesystem::path> assets = std::nullopt) {
        ew::TowerLibrarySources sources;
        sources.towers = towers;
        sources.assets = std::move(assets);
        sources.load_icon = [this](const std::string& path) {
            icons.push_back(path);
            // Icons are not loaded: the handle has no image behind it, only an id that tells the
            // requests apart. The path is pushed first, so the first request gets 1001, the second
            // 1002 and the third 1003.
            return eng::Handle<eng::Image>{eng::AssetId{1000 + icons.size()}};
        };
        // Whatever is not an error lands in warnings, whichever level it has, so a test that
        // compares the whole list also rejects stray lower-level messages.
        sources.log.sink = [this](eng::LogLevel level, std::string_view text) {
            (level == eng::LogLevel::Error ? errors : warnings).emplace_back(text);
        };
        library = ew::make_tower_mesh_library(sources, ew::TowerLibraryStores{images, meshes, materials});
    }

    // Dereferences the store's answer without a null check, so pass only handles that this library
    // added to the materials store.
    const eng::StandardMaterial& material(ew::MaterialHandle h) const { return *materials.get(h); }
};

// The first three ids are needed by name: the projectile style test dereferences their accents to
// compare cores, so dropping one of them breaks that test and not just a count.
const std::vector<ew::sim::TowerConfig> kFullSet = {
    tower("frost_obelisk", "#60A0FF"), tower("arcane_spire", "#A040FF"), tower("plague_mortar", "#40C040"),
    tower("arbalest", "#C08040")};

} // namespace

TEST(TowerMeshLibrary, HoldsEveryPartOnceWithTangentsAndReportsNothingWrong) {
    const Built b(kFullSet);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(b.errors.empty()) << b.errors.front();
    EXPECT_TRUE(ew::check_tower_mesh_library(b.library).empty());
    ASSERT_EQ(b.library.meshes.size(), 76u);
    // One stored mesh per part, shared by every tower, and a far copy of each masonry and round
    // part.
    EXPECT_EQ(b.meshes.size(), 76u + ew::masonry_part_names.size() + ew::far_copy_part_names.size());
    // Collects mesh ids to show that no two names share a mesh: a shared one would collapse in the
    // set and leave it smaller than 76.
    std::set<eng::AssetId> ids;
    for (const std::string_view name : ew::tower_part_names) {
        auto h = b.library.mesh(name);
        ASSERT_TRUE(h.ok()) << name;
        ids.insert(h.value().id);
        const eng::Mesh* m = b.meshes.get(h.value());
        ASSERT_NE(m, nullptr) << name;
        // Tangents are per vertex, so a normal-mapped material can be put on a part only if the
        // two arrays have equal length; a mesh without tangents fails here with 0 against its
        // vertex count.
        EXPECT_EQ(m->tangents.size(), m->positions.size()) << name;
    }
    EXPECT_EQ(ids.size(), 76u);
}

TEST(TowerMeshLibrary, MasonryPartsHaveSharpStonedFarCopiesOfTheirOwnShape) {
    const Built b(kFullSet);
    // far_parts is keyed by name, so this sum also requires the two name lists to be disjoint. A
    // part in both would fill one entry and make the map one short.
    ASSERT_EQ(b.library.far_parts.size(), ew::masonry_part_names.size() + ew::far_copy_part_names.size());
    for (const std::string_view name : ew::masonry_part_names) {
        const auto far = b.library.far_parts.find(name);
        ASSERT_NE(far, b.library.far_parts.end()) << name;
        const eng::Mesh& full = *b.meshes.get(b.library.mesh(name).value());
        const eng::Mesh& light = *b.meshes.get(far->second.mesh);
        // Strictly less than half the corners of the full part; a copy of exactly half fails.
        EXPECT_LT(light.corner_count() * 2, full.corner_count()) << name;
        const eng::Aabb a = eng::compute_aabb(full);
        const eng::Aabb l = eng::compute_aabb(light);
        // Within a chamfer: the renderer bounds the copy by the full part.
        for (int k = 0; k < 3; ++k) {
            // The tolerance is the 1.2 cm chamfer that the half-pixel test below reckons with, so
            // a change of the chamfer width has to reach both places.
            EXPECT_NEAR(a.min[k], l.min[k], 0.012f) << name << " axis " << k;
            EXPECT_NEAR(a.max[k], l.max[k], 0.012f) << name << " axis " << k;
        }
        EXPECT_EQ(light.tangents.size(), light.positions.size()) << name;
        // Exact equality on floats is intended: the stored limit must come from the same function
        // applied to the full mesh. Reckoning it from the light copy, whose box may differ by a
        // chamfer, could give another number.
        EXPECT_EQ(far->second.below, ew::sharp_stone_share(full)) << name;
    }
    EXPECT_EQ(b.library.far_parts.count("plinth"), 0u) << "parts without many stones keep one mesh";
}

namespace {

// The renderer bounds a far copy by its full part: their boxes agree within `within` each side.
void expect_same_box(const eng::Mesh& full, const eng::Mesh& light, float within) {
    const eng::Aabb a = eng::compute_aabb(full);
    const eng::Aabb l = eng::compute_aabb(light);
    // Both faces of the box are compared on each axis, and since these are expectations rather
    // than assertions, one run reports all the axes that are off. The part's name comes from the
    // caller's SCOPED_TRACE.
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(a.min[k], l.min[k], within) << "axis " << k;
        EXPECT_NEAR(a.max[k], l.max[k], within) << "axis " << k;
    }
}

} // namespace

TEST(TowerMeshLibrary, TheHoardingAndColumnFarCopiesKeepTheirBoxWithinTheirStray) {
    // The hoarding's copy has sharp timbers, the column's one shaft band and coarser lathes.
    struct Case {
        std::string_view name;
        float stray;
    };
    // The hoarding's stray is a fixed length, while the column's is asked from the shape code, so
    // it follows when the coarser column is reshaped.
    const Case cases[] = {{"hoarding", 0.01f}, {"fluted_column", ew::far_fluted_column_stray()}};
    const Built b(kFullSet);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto far = b.library.far_parts.find(c.name);
        ASSERT_NE(far, b.library.far_parts.end());
        const eng::Mesh& full = *b.meshes.get(b.library.mesh(c.name).value());
        const eng::Mesh& light = *b.meshes.get(far->second.mesh);
        EXPECT_LT(light.corner_count() * 2, full.corner_count());
        expect_same_box(full, light, c.stray);
        // The stray that bounds the box difference also has to be the one the switching share was
        // reckoned from; a library using another stray for the share fails here even if the boxes
        // agree.
        EXPECT_EQ(far->second.below, ew::far_copy_share(full, c.stray));
    }
}

TEST(TowerMeshLibrary, RoundPartsHaveFewerSegmentedFarCopiesWithinTheirStray) {
    // The far copy keeps the part's box exactly, and no corner, edge middle or triangle middle
    // of it falls further inside the round shape than the stray its share is reckoned from.
    struct Round {
        std::string_view name;
        std::function<float(glm::vec3)> off_surface;
    };
    auto ring = [](ew::RingSize r) {
        // The distance to a torus lying flat around the y axis: first how far the point is from
        // the circle in the middle of the tube, then how far that is from the tube's radius. With
        // major 1 and minor 0.1, the point (1.05, 0, 0) is 0.05 from the circle and so 0.05 off
        // the surface. The size is captured by value because the inner function outlives the call
        // to ring.
        return [r](glm::vec3 p) {
            return std::abs(glm::length(glm::vec2(glm::length(glm::vec2(p.x, p.z)) - r.major, p.y)) -
                            r.minor);
        };
    };
    // Radially off the side, or off the base's plane (the cone stands on -y, half its height down).
    auto cone = [](ew::ConeSize c) {
        return [c](glm::vec3 p) {
            // The cone's radius at the point's height: full at y = -height / 2 and zero at the
            // tip, y = +height / 2. With radius 0.2 and height 1 it is 0.1 at y = 0, so a point
            // 0.08 from the axis there is 0.02 off the side. The smaller of the two distances
            // counts, since a point in the middle of the base is far from the side yet on the
            // surface.
            const float side = c.radius * (0.5f - p.y / c.height);
            return std::min(std::abs(side - glm::length(glm::vec2(p.x, p.z))),
                            std::abs(p.y + 0.5f * c.height));
        };
    };
    // The sizes are the constants of the shape code, so resizing a part moves the ideal surface
    // with it and needs no edit here.
    const Round rounds[] = {
        {"icicle", cone(ew::icicle_size)},
        {"prong", cone(ew::prong_size)},
        {"trim_ring", ring(ew::trim_ring_size)},
        {"iron_band", ring(ew::iron_band_size)},
        {"lens_ring", ring(ew::lens_ring_size)},
        {"orb_ring", ring(ew::orb_ring_size)},
        {"orb_shell", [](glm::vec3 p) { return std::abs(glm::length(p) - ew::orb_shell_radius); }},
    };
    const Built b(kFullSet);
    // The library entry is checked here only for its mesh and its share, so the far copies are
    // built again to get at the stray that belongs to each name.
    const std::vector<ew::FarCopyPart> strays = ew::build_far_copy_parts();
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.name);
        const auto far = b.library.far_parts.find(round.name);
        ASSERT_NE(far, b.library.far_parts.end());
        const eng::Mesh& full = *b.meshes.get(b.library.mesh(round.name).value());
        const eng::Mesh& light = *b.meshes.get(far->second.mesh);
        EXPECT_LE(light.corner_count() * 3, full.corner_count());
        // Dropping segments keeps the box only if the coarser ring still has corners on the axes.
        // A ring of 8 segments starting on +x does; one of 6 reaches only 0.866 of the radius
        // along z and would fail.
        expect_same_box(full, light, 1e-5f);
        EXPECT_EQ(light.tangents.size(), light.positions.size());
        const auto stray =
            std::find_if(strays.begin(), strays.end(), [&](const auto& s) { return s.name == round.name; });
        ASSERT_NE(stray, strays.end());
        EXPECT_EQ(far->second.below, ew::far_copy_share(full, stray->stray));
        float worst = 0.0f;
        // Walks the light mesh triangle by triangle, through the indices if it has them and
        // straight through the positions if not. Stopping at i + 2 keeps an incomplete last
        // triangle from being read.
        for (std::size_t i = 0; i + 2 < light.corner_count(); i += 3) {
            glm::vec3 p[3];
            for (std::size_t k = 0; k < 3; ++k)
                p[k] = light.positions[light.indexed() ? light.indices[i + k] : i + k];
            // A flat facet with its corners on a round surface sinks furthest in its middle, so
            // edge middles and the triangle's middle are sampled and not just a corner.
            for (const glm::vec3 q : {p[0], (p[0] + p[1]) * 0.5f, (p[1] + p[2]) * 0.5f, (p[2] + p[0]) * 0.5f,
                                      (p[0] + p[1] + p[2]) / 3.0f})
                worst = std::max(worst, round.off_surface(q));
        }
        // The factor leaves room for float rounding. Together with the next check it brackets the
        // stray: for a stray of 0.01, the worst sample must lie above 0.005 and at most at
        // 0.010001.
        EXPECT_LE(worst, stray->stray * 1.0001f);
        EXPECT_GT(worst, stray->stray * 0.5f) << "the stray is not reckoned far too wide either";
    }
}

TEST(TowerMeshLibrary, FarCopiesServeWhileAChamferIsUnderHalfAPixel) {
    // A box of diagonal 2 r: at the share returned, 1.2 cm covers 360 × share × 0.012 / r = 0.5 px.
    for (const float r : {0.5f, 1.0f, 2.0f}) {
        // Two opposite corners are enough of a mesh, since only its extent matters here: each side
        // is 2 r / √3 long, which gives the diagonal 2 r. The share grows in step with r, from
        // about 0.058 at 0.5 to 0.116 at 1 and 0.231 at 2.
        eng::Mesh m;
        m.positions = {glm::vec3(-r / std::sqrt(3.0f)), glm::vec3(r / std::sqrt(3.0f))};
        const float share = ew::sharp_stone_share(m);
        EXPECT_NEAR(360.0f * share * 0.012f / r, 0.5f, 1e-5f) << r;
    }
}

TEST(TowerMeshLibrary, AnUnknownPartIsAnErrorValueNamingIt) {
    // Parts are registered even without towers, so the failed lookup below is down to the name and
    // not to an empty library. The code 18 is likewise the first one past the end, as the styles
    // run from 0 to 17.
    const Built b({});
    auto limb = b.library.mesh("limb");
    ASSERT_FALSE(limb.ok());
    EXPECT_EQ(limb.error(), "tower mesh 'limb' not registered");
    EXPECT_EQ(b.library.tower_accents("arbalest"), nullptr);
    EXPECT_EQ(b.library.projectile_style(18), nullptr);

    // A default-built library has neither parts nor styles. The check reports one problem for
    // each, 94 in all, with parts before styles, which the first and last messages pin down.
    // Missing accents are not among the problems.
    TowerMeshLibrary empty;
    const auto problems = ew::check_tower_mesh_library(empty);
    EXPECT_EQ(problems.size(), 76u + 18u);
    EXPECT_EQ(problems.front(), "tower mesh 'palisade_wood' not registered");
    EXPECT_EQ(problems.back(), "projectile style 17 not registered");
}

TEST(TowerMeshLibrary, ProjectileStylesCoverEveryCodeWithTheirScaleLightAndTumble) {
    const Built b(kFullSet);
    struct Case {
        std::uint8_t code;
        std::string_view part;
        float scale;
        bool light;
        bool tumble;
    };
    // Codes come in threes that share a part, and code / 3 picks the part. Within the table,
    // tumble goes with the part, stones and vials, while light belongs to single codes: 4, 11 and
    // 14.
    const Case cases[] = {
        {0, "proj_bolt", 1.0f, false, false},   {1, "proj_bolt", 1.35f, false, false},
        {2, "proj_bolt", 1.0f, false, false},   {3, "proj_stone", 1.0f, false, true},
        {4, "proj_stone", 1.1f, true, true},    {5, "proj_stone", 1.45f, false, true},
        {6, "proj_shard", 1.0f, false, false},  {7, "proj_shard", 1.0f, false, false},
        {8, "proj_shard", 1.4f, false, false},  {9, "proj_orb", 1.0f, false, false},
        {10, "proj_orb", 1.0f, false, false},   {11, "proj_orb", 1.3f, true, false},
        {12, "proj_spear", 1.0f, false, false}, {13, "proj_spear", 1.0f, false, false},
        {14, "proj_spear", 1.3f, true, false},  {15, "proj_vial", 1.5f, false, true},
        {16, "proj_vial", 1.5f, false, true},   {17, "proj_vial", 1.5f, false, true},
    };
    // With 18 styles in the map and the 18 different codes below all found, there is no room for
    // an extra code.
    ASSERT_EQ(b.library.projectile_styles.size(), 18u);
    for (const Case& c : cases) {
        const ew::ProjectileStyle* s = b.library.projectile_style(c.code);
        // The code is cast to int for the message because a uint8_t streams as a character.
        ASSERT_NE(s, nullptr) << int(c.code);
        EXPECT_EQ(s->mesh, b.library.mesh(c.part).value()) << int(c.code);
        EXPECT_EQ(s->scale, glm::vec3(c.scale)) << int(c.code);
        EXPECT_EQ(s->light, c.light) << int(c.code);
        EXPECT_EQ(s->tumble, c.tumble) << int(c.code);
    }
    // Shots take their material either from the ones all towers share, such as steel and ember, or
    // from the core of one tower's accents. Comparing handles shows that the material is reused
    // and not merely equal.
    EXPECT_EQ(b.library.projectile_style(0)->material, b.library.steel);
    EXPECT_EQ(b.library.projectile_style(4)->material, b.library.ember);
    EXPECT_EQ(b.library.projectile_style(7)->material, b.library.tower_accents("frost_obelisk")->core);
    EXPECT_EQ(b.library.projectile_style(10)->material, b.library.tower_accents("arcane_spire")->core);
    EXPECT_EQ(b.library.projectile_style(16)->material, b.library.tower_accents("plague_mortar")->core);
}

TEST(TowerMeshLibrary, WithoutTowersTheAccentsAreEmptyAndAccentShotsGlowWhite) {
    const Built b({});
    EXPECT_TRUE(b.errors.empty());
    EXPECT_TRUE(b.library.accents.empty());
    EXPECT_EQ(b.library.meshes.size(), 76u);
    const ew::MaterialHandle glow = b.library.projectile_style(6)->material;
    // Codes 6 to 10 and 15 to 17 all end up with one fallback handle, so a single white glow
    // stands in for whichever tower is missing.
    for (const std::uint8_t code : {7, 8, 9, 10, 15, 16, 17})
        EXPECT_EQ(b.library.projectile_style(code)->material, glow) << int(code);
    EXPECT_TRUE(b.material(glow).unlit);
    EXPECT_EQ(b.material(glow).emissive, eng::Color::linear(3, 3, 3));
    EXPECT_NE(b.library.projectile_style(11)->material, glow); // the void shot has its own
}

TEST(TowerMeshLibrary, AccentsPerTowerFromItsColour) {
    const Built b(
        {tower("arbalest", "#FF0000"), tower("sun_lens", "not a colour"), tower("arbalest", "#00FF00")});
    ASSERT_EQ(b.library.accents.size(), 2u); // the second arbalest replaced the first
    // Icons are requested in the order of the towers, and also for the arbalest that is replaced
    // later: three requests for two accents.
    EXPECT_EQ(b.icons, (std::vector<std::string>{"icons/tower_arbalest.png", "icons/tower_sun_lens.png",
                                                 "icons/tower_arbalest.png"}));
    const ew::TowerAccents& green = *b.library.tower_accents("arbalest");
    // Pure green pins both ends of the mapping: an empty channel gives 0.25 and a full one 2.45
    // for the base colour, 1.5 and 8.5 for the glow. Had the red arbalest survived, the first two
    // channels would be swapped.
    EXPECT_EQ(b.material(green.core).base_color, eng::Color::linear(0.25f, 2.45f, 0.25f, 3.2f));
    EXPECT_EQ(b.material(green.core).emissive, eng::Color::linear(1.5f, 8.5f, 1.5f, 8.0f));
    EXPECT_TRUE(b.material(green.core).unlit);
    EXPECT_EQ(b.material(green.gem).alpha_mode, eng::AlphaMode::Blend);
    EXPECT_EQ(b.material(green.gem).base_color.a, 0.72f);
    EXPECT_EQ(b.material(green.emblem).alpha_mode, eng::AlphaMode::Mask);
    // Without culling the emblem shows from both sides.
    EXPECT_EQ(b.material(green.emblem).cull_mode, eng::FaceCull::None);
    // The third request belongs to the second arbalest; 1001 would mean that the replaced tower's
    // icon was kept.
    EXPECT_EQ(b.material(green.emblem).base_color_texture->id.value, 1003u); // its icon
    EXPECT_TRUE(b.material(green.runes).normal_map_texture.has_value());

    // A colour that is not six hex digits builds every accent from white.
    const ew::TowerAccents& white = *b.library.tower_accents("sun_lens");
    EXPECT_EQ(b.material(white.lens).base_color, eng::Color::linear(1, 1, 1, 0.5f));
    EXPECT_EQ(b.material(white.runes).emissive, eng::Color::linear(6, 6, 6, 6));
}

TEST(TowerMeshLibrary, RegisteringStylesReplacesEarlierCodesAndAMissingPartRegistersNothing) {
    std::map<std::uint8_t, ew::ProjectileStyle> styles;
    // Ids 5, 6 and 9 stand for nothing in a store: registering only copies handles into styles, so
    // plain maps are enough for this test.
    const std::map<std::string_view, ew::MeshHandle> meshes = {{"proj_bolt", {eng::AssetId{5}}},
                                                               {"proj_vial", {eng::AssetId{6}}}};
    ASSERT_TRUE(
        ew::register_projectile_styles(styles, meshes, {0, 1}, "proj_bolt", {eng::AssetId{9}}, 2.0f, true)
            .ok());
    ASSERT_TRUE(
        ew::register_projectile_styles(styles, meshes, {1}, "proj_vial", {eng::AssetId{9}}, 1.0f, false)
            .ok());
    EXPECT_EQ(styles.at(0).mesh.id.value, 5u);
    EXPECT_EQ(styles.at(1).mesh.id.value, 6u);
    // Tumble follows from the part and not from the last argument: this registration passed false
    // and the vial still tumbles, as it does in the table of all codes.
    EXPECT_TRUE(styles.at(1).tumble);
    const auto missing = ew::register_projectile_styles(styles, meshes, {2}, "proj_orb", {}, 1.0f, false);
    ASSERT_FALSE(missing.ok());
    // Searches for the text instead of comparing the whole message, so the error may say more
    // around it.
    EXPECT_NE(missing.error().find("tower mesh 'proj_orb' not registered"), std::string::npos);
    EXPECT_FALSE(styles.contains(2));
}

TEST(TowerMeshLibrary, MissingTextureFilesFallBackWithAWarningAndPresentOnesAreUsed) {
    const std::filesystem::path root = std::filesystem::path(EW_TEST_OUTPUT_DIR) / "tower_library_assets";
    std::filesystem::create_directories(root / "textures" / "tower");
    // 64 bytes: 4 by 4 pixels of four channels.
    const std::vector<std::uint8_t> grey(4 * 4 * 4, 128);
    // Both files of the set are written, colour and normals. They hold PNG data under a .jpg name,
    // so they are read only if the loader goes by the content and not by the extension.
    for (const char* file : {"rough_wood_diff.jpg", "rough_wood_nor.jpg"})
        ASSERT_TRUE(eng::write_png((root / "textures" / "tower" / file).string(), 4, 4, grey).ok());
    const Built b({}, root);
    // The whole list is compared, so it fixes the order of the warnings and also shows that the
    // wood set, whose files exist, gave none.
    EXPECT_EQ(b.warnings, (std::vector<std::string>{
                              "Texture set tower/stone_brick_wall_001 not found; using the procedural one",
                              "Texture set tower/castle_wall_varriation not found; using the procedural one",
                              "Texture set tower/weathered_planks not found; using the procedural one"}));
    const eng::Image& wood =
        *b.images.get(eng::Handle<eng::Image>{b.material(b.library.wood).base_color_texture->id});
    // The width tells the source apart: 4 is the file written above, 256 the procedural texture.
    EXPECT_EQ(wood.width, 4u);
    const eng::Image& stone =
        *b.images.get(eng::Handle<eng::Image>{b.material(b.library.stone).base_color_texture->id});
    EXPECT_EQ(stone.width, 256u);
    EXPECT_EQ(stone.sampler.address_u, eng::AddressMode::Repeat);
}

TEST(TowerTextures, BannerHemAndTrimTakeTheGoldColour) {
    // The texel's place in a 256 wide texture stored row by row: (28, 128) becomes 128 × 256 + 28
    // = 32796, and 28 / 256 is the u of 0.11 named in the table.
    auto index = [](int u, int v) { return static_cast<std::uint32_t>(v * 256 + u); };
    const glm::vec3 tint(0.2f, 0.3f, 0.9f);
    struct Case {
        const char* name;
        std::uint32_t i;
        bool gold;
    };
    // At v 0.5 the samples cross the edge from the side: 5 is gold, 22 cloth and 28 gold again, so
    // hem and trim must stay two stripes with cloth between them.
    const Case cases[] = {
        {"trim stripe at u 0.11, v 0.5", index(28, 128), true},
        {"top hem at u 0.5, v 0.05", index(128, 13), true},
        {"side hem", index(5, 128), true},
        {"cloth in the middle", index(128, 128), false},
        {"between hem and trim", index(22, 128), false},
    };
    for (const Case& c : cases) {
        // Ratios of channels are compared because they stay put when a texel is lightened or
        // darkened as a whole. Blue over red is 0.3 for gold and 4.5 for this tint, too far apart
        // to be confused.
        const glm::vec3 t = ew::banner_texel(c.i, tint);
        if (c.gold) {
            EXPECT_NEAR(t.r / t.g, 0.8f / 0.6f, 1e-5f) << c.name;
            EXPECT_NEAR(t.b / t.r, 0.3f, 1e-5f) << c.name;
        } else {
            EXPECT_NEAR(t.b / t.r, 0.9f / 0.2f, 1e-4f) << c.name;
        }
    }
    const glm::vec3 vein = ew::vein_texel(1234);
    EXPECT_EQ(vein.r, vein.g);
    EXPECT_GE(vein.r, 0.3f);
}

TEST(BuildTowerMeshLibrary, TheStartUpSystemInsertsTheLibraryFromTheConfiguration) {
    struct Case {
        const char* name;
        bool with_config;
        std::size_t accents;
    };
    const Case cases[] = {{"configuration with towers", true, 2}, {"no configuration: no towers", false, 0}};
    for (const Case& c : cases) {
        // A fresh world per case, so a library left by the first case cannot satisfy the second.
        eng::World world;
        world.insert_resource(eng::Assets<eng::Image>{});
        world.insert_resource(eng::Assets<eng::Mesh>{});
        world.insert_resource(eng::Assets<eng::StandardMaterial>{});
        std::vector<std::string> errors;
        eng::Log log;
        log.sink = [&](eng::LogLevel level, std::string_view text) {
            if (level == eng::LogLevel::Error)
                errors.emplace_back(text);
        };
        world.insert_resource(log);
        // The second case has no configuration resource at all, which must count as an empty list
        // of towers: the parts are built, no accents are, and no error is logged.
        if (c.with_config) {
            auto config = std::make_shared<ew::sim::GameConfig>();
            config->towers = {tower("arbalest", "#C08040"), tower("catapult", "#806040")};
            world.insert_resource(ew::ConfigResource{config});
        }
        ew::build_tower_mesh_library(world);
        const TowerMeshLibrary* lib = world.get_resource<const TowerMeshLibrary>();
        ASSERT_NE(lib, nullptr) << c.name;
        EXPECT_EQ(lib->accents.size(), c.accents) << c.name;
        EXPECT_EQ(lib->meshes.size(), 76u) << c.name;
        EXPECT_TRUE(errors.empty()) << c.name;
    }

    // Without the asset stores nothing can be built: an error, and no library.
    eng::World bare;
    std::vector<std::string> errors;
    eng::Log log;
    // Unlike the sink above, this one keeps messages of every level, so the count of one also
    // rules out warnings beside the error.
    log.sink = [&](eng::LogLevel, std::string_view text) { errors.emplace_back(text); };
    bare.insert_resource(log);
    ew::build_tower_mesh_library(bare);
    EXPECT_FALSE(bare.has_resource<TowerMeshLibrary>());
    EXPECT_EQ(errors.size(), 1u);
}

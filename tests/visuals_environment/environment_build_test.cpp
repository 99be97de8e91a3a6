// The environment build: the loading bar while the ground bakes, and in the frame the bake ends
// the scenery of the theme (liquid or none, the sky dome, the mountains but not over the sky
// theme, the level's effect record and the ground's shape).

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "asset_store_counts.hpp"
#include "eng/app/app.hpp"
#include "eng/assets/assets.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/render/render_components.hpp"
#include "eng/transform/transform.hpp"
#include "environment_fixtures.hpp"
#include "ew/terrain/terrain_shape.hpp"
#include "state/battle_resources.hpp"
#include "visuals/environment/environment_animation.hpp"
#include "visuals/environment/environment_build.hpp"
#include "visuals/environment/level_fx.hpp"
#include "visuals/environment/sky_dome.hpp"
#include "visuals/landmarks/landmark_components.hpp"
#include "visuals/terrain/terrain_bake_systems.hpp"
#include "visuals/terrain/terrain_material.hpp"
#include "visuals/tower_models/tower_mesh_library.hpp"

// GCC 12 sees LevelLoading's optional failure text as maybe uninitialised when the fixture's
// init_resource moves a fresh one in (the optional is empty there); a false alarm of its inliner.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace {

using namespace std::chrono_literals;

TEST(LoadingBar, RunsFromTwoPerCentToNinetyWhileTheGroundBakes) {
    EXPECT_FLOAT_EQ(ew::loading_progress(0), 0.02f);
    EXPECT_FLOAT_EQ(ew::loading_progress(500), 0.46f);
    EXPECT_FLOAT_EQ(ew::loading_progress(1000), 0.90f);
}

TEST(LiquidSurface, LooksDriftAndStandByKind) {
    struct Case {
        std::uint8_t look;
        glm::vec2 drift;
        float height;
        float tile;
    };
    const Case cases[] = {{0, {0.012f, 0.007f}, 0.08f, 6.0f},
                          {1, {0.004f, 0.002f}, 0.08f, 14.0f},
                          {2, {0.006f, 0.002f}, -2.4f, 14.0f}};
    for (const Case& c : cases) {
        const ew::LiquidPlacement p = ew::liquid_placement(c.look);
        EXPECT_EQ(p.drift, c.drift) << int(c.look);
        EXPECT_FLOAT_EQ(p.height, c.height) << int(c.look);
        EXPECT_FLOAT_EQ(p.tile, c.tile) << int(c.look);
    }
    const eng::StandardMaterial water = ew::liquid_material({{0.1f, 0.3f, 0.3f, 0.8f}, 0}, 10.0f, 5.0f);
    EXPECT_FLOAT_EQ(water.uv_transform[0][0], 98.0f / 6.0f);
    EXPECT_FLOAT_EQ(water.uv_transform[1][1], 88.0f / 6.0f);
    EXPECT_EQ(water.alpha_mode, eng::AlphaMode::Blend);
    const eng::StandardMaterial lava = ew::liquid_material({{1, 1, 1, 1}, 1}, 10.0f, 5.0f);
    EXPECT_EQ(lava.alpha_mode, eng::AlphaMode::Opaque);
    EXPECT_EQ(lava.emissive, eng::Color::linear(1.0f, 0.4f, 0.125f))
        << "no colour image: a quarter of the glow";
    // With the generated images each look takes its own: water ripples as a normal map, lava its
    // crust as colour and glow at the full strength, clouds a colour image and no normal map.
    eng::Assets<eng::TextureData> store;
    const auto color = store.add(eng::TextureData{});
    const auto normal = store.add(eng::TextureData{});
    const eng::StandardMaterial rippled =
        ew::liquid_material({{0.1f, 0.3f, 0.3f, 0.8f}, 0}, 10.0f, 5.0f, {{}, normal});
    EXPECT_EQ(rippled.normal_map_texture, eng::ImageRef(normal));
    EXPECT_FALSE(rippled.base_color_texture.has_value());
    const eng::StandardMaterial crust = ew::liquid_material({{1, 1, 1, 1}, 1}, 10.0f, 5.0f, {color, normal});
    EXPECT_EQ(crust.emissive, eng::Color::linear(4.0f, 1.6f, 0.5f));
    EXPECT_EQ(crust.base_color_texture, eng::ImageRef(color));
    EXPECT_EQ(crust.emissive_texture, eng::ImageRef(color));
    EXPECT_EQ(crust.normal_map_texture, eng::ImageRef(normal));
    const eng::StandardMaterial cloud = ew::liquid_material({{1, 1, 1, 0.6f}, 2}, 10.0f, 5.0f, {color, {}});
    EXPECT_EQ(cloud.base_color_texture, eng::ImageRef(color));
    EXPECT_FALSE(cloud.normal_map_texture.has_value());
    const eng::Aabb plane = eng::compute_aabb(ew::liquid_plane(10.0f, 5.0f));
    EXPECT_FLOAT_EQ(plane.max.x, 49.0f);
    EXPECT_FLOAT_EQ(plane.max.z, 44.0f);
}

// A 4 × 2 board with a road through row 1; the environment's build around the ground's bake.
struct BuildApp {
    eng::App app;
    bool shows_bar = true;
    explicit BuildApp(std::vector<std::string> themes, bool with_library = true) {
        app.init_resource<eng::Assets<eng::Mesh>>();
        app.init_resource<eng::Assets<eng::TextureData>>();
        app.init_resource<eng::Assets<eng::ExtendedMaterial>>();
        app.init_resource<eng::Assets<eng::StandardMaterial>>();
        app.init_resource<eng::Assets<eng::Image>>();
        app.insert_resource(ew::ConfigResource{ew::testing::themed_levels(std::move(themes))});
        app.insert_resource(ew::testing::board(4, 2, 1.0f, {{{0, 1}, {3, 1}}}));
        app.insert_resource(ew::TerrainTextureSource{
            [](const std::string&, bool) { return std::optional<ew::RgbaPixels>{}; }});
        if (with_library)
            app.insert_resource(ew::TowerMeshLibrary{});
        shows_bar = with_library;
        app.world().init_resource<ew::LevelLoading>();
        ew::add_terrain_bake(app);
        ew::add_environment_build(app);
    }
    eng::World& world() { return app.world(); }
    bool build(std::uint64_t level) {
        world().spawn(ew::PendingEnvironment{level}, ew::MapTile{});
        for (int i = 0; i < 6000; ++i) {
            app.update();
            if (!world().has_resource<ew::EnvironmentBuild>())
                return true;
            const float bar = world().resource<const ew::LevelLoading>().progress;
            if (shows_bar) {
                EXPECT_GE(bar, 0.02f);
                EXPECT_LE(bar, 0.90f);
            }
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
    template <class C>
    std::size_t count() {
        return world().query<eng::Entity, eng::With<C>>().count();
    }
    // The level's entities less the landmarks that the ground's bake stands on the path ends,
    // with the ground counted once however many pieces it is drawn in.
    std::size_t scenery_tiles() {
        return count<ew::MapTile>() - count<ew::visuals::landmarks::GateFx>() -
               count<ew::visuals::landmarks::KeepFx>() - count<ew::TerrainPiece>();
    }
    std::optional<float> liquid_height() {
        std::optional<float> y;
        world().query<const ew::LiquidSurface, const eng::Transform>().each(
            [&](const ew::LiquidSurface&, const eng::Transform& at) { y = at.translation.y; });
        return y;
    }
};

TEST(EnvironmentBuild, TheSceneryStandsTheFrameTheBakeEnds) {
    BuildApp a({"swamp"});
    ASSERT_TRUE(a.build(0));
    EXPECT_EQ(a.count<ew::SkyDome>(), 1u);
    EXPECT_TRUE(a.world().has_resource<ew::terrain::TerrainShape>());
    ASSERT_TRUE(a.world().has_resource<ew::LevelFx>());
    EXPECT_EQ(a.world().resource<const ew::LevelFx>().theme, "swamp");
    EXPECT_FLOAT_EQ(a.world().resource<const ew::LevelLoading>().progress, 0.92f);
    EXPECT_FALSE(a.world().resource<const ew::LevelLoading>().active);
    EXPECT_EQ(a.liquid_height(), std::optional<float>(0.08f));
    // Ground, liquid, dome and mountains, all of the level.
    EXPECT_EQ(a.scenery_tiles(), 4u);
    a.app.update();
    EXPECT_EQ(a.count<ew::SkyDome>(), 1u) << "built once";
}

TEST(EnvironmentBuild, LiquidsAndMountainsFollowTheTheme) {
    struct Case {
        const char* theme;
        std::optional<float> liquid;
        std::size_t level_entities; // ground, liquid, dome, ring
    };
    const Case cases[] = {
        {"verdant", std::nullopt, 3},
        {"desert", std::nullopt, 3},
        {"canyon", std::nullopt, 3},
        {"storm", std::nullopt, 3},
        {"sunken", 0.08f, 4},
        {"hell", 0.08f, 4},
        {"sky", -2.4f, 3},
    };
    for (const Case& c : cases) {
        BuildApp a({c.theme});
        ASSERT_TRUE(a.build(0)) << c.theme;
        EXPECT_EQ(a.liquid_height(), c.liquid) << c.theme;
        EXPECT_EQ(a.scenery_tiles(), c.level_entities) << c.theme;
        EXPECT_EQ(a.count<ew::SkyDome>(), 1u) << c.theme;
    }
}

// Three levels, the first and last of one theme, each with liquids and their generated images,
// mountains, a slowing patch, graves and a flood: everything the scenery makes for a level.
std::shared_ptr<ew::sim::GameConfig> levels_with_every_scenery() {
    auto config = ew::testing::themed_levels({"hell", "swamp", "hell"});
    ew::sim::LevelModifier bog;
    bog.kind.value = ew::sim::ModifierKind::Terrain{{{1, 1}, {2, 1}}, 0.5f};
    ew::sim::LevelModifier flood;
    flood.kind.value = ew::sim::ModifierKind::Flood{{{{1, 1}}}};
    ew::sim::WaveConfig rising; // enemies rising mid-path, at a grave
    rising.groups.emplace_back();
    rising.groups[0].enemy_id = "grunt";
    rising.groups[0].path = 0;
    rising.groups[0].spawn_at = 0.5f;
    for (ew::sim::LevelConfig& level : config->levels) {
        level.modifiers = {bog, flood};
        level.waves = {rising};
    }
    return config;
}

TEST(EnvironmentBuild, TheNextLevelsSceneryGivesBackTheLastOnesAssets) {
    BuildApp a({"hell", "swamp", "hell"});
    a.world().insert_resource(ew::ConfigResource{levels_with_every_scenery()});
    const auto leave_level = [&] { // as starting the next level does
        for (eng::Entity e : a.world().query<eng::Entity, eng::With<ew::MapTile>>().entities())
            if (a.world().contains(e))
                eng::despawn_recursive(a.world(), e);
    };
    ASSERT_TRUE(a.build(0));
    ASSERT_TRUE(a.world().has_resource<ew::LevelFx>());
    EXPECT_TRUE(a.world().resource<const ew::LevelFx>().flood_mesh.has_value());
    EXPECT_FALSE(a.world().resource<const ew::LevelFx>().grave_fx.empty());
    const asset_counts::StoreCounts first = asset_counts::store_counts(a.world());
    for (std::uint64_t level : {1, 2}) {
        leave_level();
        ASSERT_TRUE(a.build(level));
    }
    // The third level is the first's theme again: it holds what the first held, no more.
    EXPECT_EQ(asset_counts::store_counts(a.world()), first);
    // And what stands is all still there to be drawn (the landmarks' stone and wood come from
    // the empty tower library here: no handle).
    a.world().query<const eng::Mesh3d>().each([&](const eng::Mesh3d& m) {
        EXPECT_TRUE(a.world().resource<const eng::Assets<eng::Mesh>>().contains(m.mesh));
    });
    a.world().query<const eng::MeshMaterial3d>().each([&](const eng::MeshMaterial3d& m) {
        if (m.material.valid()) {
            EXPECT_TRUE(a.world().resource<const eng::Assets<eng::StandardMaterial>>().contains(m.material));
        }
    });
}

TEST(EnvironmentBuild, WithoutTheTowerLibraryNothingIsBuilt) {
    BuildApp a({"verdant"}, false);
    ASSERT_TRUE(a.build(0));
    a.app.update();
    EXPECT_EQ(a.count<ew::SkyDome>(), 0u);
    EXPECT_FALSE(a.world().has_resource<ew::LevelFx>());
}

} // namespace

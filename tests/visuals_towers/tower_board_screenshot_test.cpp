// Every shipped tower type on a board, in rows: built, upgraded, first branch, second branch
// (front to back), with one shot of each projectile tower of the second row leaving its muzzle
// toward the camera, trail behind it.
// The picture is written to the test output folder for a person to look at.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "battle/sim_bridge.hpp"
#include "battle/tower_entity.hpp"
#include "eng/assets/assets.hpp"
#include "eng/ecs.hpp"
#include "eng/render/image.hpp"
#include "eng/render/lights.hpp"
#include "eng/render/primitives.hpp"
#include "eng/render/render_plugin.hpp"
#include "eng/window/window_plugin.hpp"
#include "fixture.hpp"
#include "projectiles/projectile_visuals.hpp"
#include "save/save_data.hpp"
#include "startup/startup_data.hpp"
#include "state/battle_resources.hpp"
#include "state/frame_events.hpp"
#include "visuals/tower_models/tower_model_components.hpp"
#include "visuals/tower_models/tower_model_systems.hpp"
#include "visuals/vfx/vfx_systems.hpp"

using namespace eng;

namespace {

constexpr std::uint32_t kWidth = 1600;
constexpr std::uint32_t kHeight = 900;
constexpr float kSpacing = 3.0f;

struct Look {
    std::uint32_t stage;
    std::optional<std::uint64_t> branch;
};
// Front row first.
constexpr Look kRows[] = {{1, std::nullopt}, {2, std::nullopt}, {3, 0}, {3, 1}};

glm::vec3 tower_spot(std::size_t column, std::size_t row) {
    return {(static_cast<float>(column) - 3.5f) * kSpacing, 0.5f,
            (1.5f - static_cast<float>(row)) * kSpacing};
}

TEST(TowerBoardScreenshot, EveryTowerAtEveryLookWithItsShot) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display (run under xvfb-run)";
    App app;
    WindowPlugin window;
    window.primary.width = 64;
    window.primary.height = 64;
    window.primary.visible = false;
    app.add_plugins(CorePlugins{}, window, RenderPlugin{});
    if (!app.world().has_resource<RenderDevice>())
        GTEST_SKIP() << "no GL renderer here";
    // The effect layer draws the shots' trails.
    ew::add_vfx_asset_setup(app);
    ew::add_vfx_frame_systems(app);
    World& w = app.world();

    auto loaded = ew::load_game_config(EW_SOURCE_DIR "/config.json");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    const std::shared_ptr<const ew::sim::GameConfig> config = loaded.value();
    ASSERT_EQ(config->towers.size(), 8u);
    ew::TowerLibrarySources sources;
    sources.towers = config->towers;
    w.insert_resource(ew::make_tower_mesh_library(
        sources, ew::TowerLibraryStores{w.resource<Assets<Image>>(), w.resource<Assets<Mesh>>(),
                                        w.resource<Assets<StandardMaterial>>()}));

    // The board: one slab the towers stand on.
    StandardMaterial grass;
    grass.base_color = Color::srgb(0.33f, 0.42f, 0.27f);
    grass.perceptual_roughness = 0.95f;
    Transform slab = Transform::from_xyz(0.0f, 0.4f, 0.0f);
    slab.scale = glm::vec3(8.0f * kSpacing + 2.0f, 0.2f, 4.0f * kSpacing + 2.0f);
    w.spawn(Mesh3d{w.resource<Assets<Mesh>>().add(cuboid_mesh(glm::vec3(1.0f)))},
            MeshMaterial3d{w.resource<Assets<StandardMaterial>>().add(grass)}, slab);

    // A battle holding the towers of the second row and one shot of each, a third of the way
    // toward a point in front of its tower.
    ew::sim::Sim battle;
    battle.config = config;
    ew::SimEntities entities;
    std::vector<ew::sim::SimEvent> shots;
    std::uint32_t next_id = 1;
    for (std::size_t column = 0; column < config->towers.size(); ++column) {
        const ew::sim::TowerConfig& type = config->towers[column];
        for (std::size_t row = 0; row < std::size(kRows); ++row) {
            ew::Tower record;
            record.id = type.id;
            record.stage = kRows[row].stage;
            record.branch = kRows[row].branch;
            record.fire_rate = 1.0f;
            const glm::vec3 spot = tower_spot(column, row);
            const Entity tower = w.spawn(Transform::from_translation(spot), ew::TowerVisualLevel{0}, record);
            if (row != 1 || !std::holds_alternative<ew::sim::AttackKind::Projectile>(type.attack.value))
                continue;
            ew::sim::SimTower t;
            t.id = next_id++;
            t.tower_type = column;
            t.fire_rate = 1.0f;
            t.position = {spot.x, spot.z};
            battle.towers.push_back(t);
            entities.towers[t.id] = tower;
            ew::sim::SimProjectile p;
            p.id = next_id++;
            p.tower_id = t.id;
            p.tower_type = column;
            p.origin = {spot.x, spot.z};
            p.target_pos = {spot.x + 0.8f, spot.z + 2.7f};
            p.position = {spot.x + 0.24f, spot.z + 0.8f};
            battle.projectiles.push_back(p);
            shots.push_back(ew::sim::SimEvent{ew::sim::SimEvent::TowerFired{t.id, p.id}});
        }
    }
    w.insert_resource<ew::SimResource>(std::move(battle));
    w.insert_resource(std::move(entities));
    w.insert_resource(ew::GameSettings{});
    ew::rebuild_tower_models(w);
    // The picture shows the grown models, turned a little toward the camera.
    for (const Entity e : w.query<Entity, With<ew::Grow>>().entities())
        w.remove<ew::Grow>(e);
    w.query<Transform, const ew::TurretTop>().each([](Transform& at, const ew::TurretTop&) {
        at.rotation = glm::angleAxis(0.35f, glm::vec3(0, 1, 0));
        at.scale = glm::vec3(1.0f);
    });
    w.query<Transform, const ew::Tower>().each(
        [](Transform& at, const ew::Tower&) { at.scale = glm::vec3(1.0f); });
    w.insert_resource(ew::FrameEvents{std::move(shots)});
    ew::projectile_event_visuals(w);
    // A few steps of flight, so the trails have a length to show (nothing ages them here).
    for (int step = 0; step < 5; ++step) {
        for (ew::sim::SimProjectile& p : w.resource<ew::SimResource>().projectiles) {
            p.position.x += 0.03f * (p.target_pos.x - p.origin.x);
            p.position.z += 0.03f * (p.target_pos.z - p.origin.z);
        }
        ew::projectile_flight_visuals(w);
    }
    EXPECT_EQ(w.resource<const ew::SimEntities>().projectiles.size(), 6u) << "six of the towers shoot";

    const Handle<Image> target =
        w.resource<Assets<Image>>().add(Image{kWidth, kHeight, ImageFormat::Rgba8Srgb, {}, {}});
    Camera3d cam;
    cam.camera.projection.fov_y = 0.62f;
    const Entity camera = w.spawn(cam, RenderToImage{target}, Transform::identity());
    w.insert_resource(ClearColor{Color::srgb(0.52f, 0.62f, 0.72f)});
    w.insert_resource(AmbientLight{Color::white(), 700.0f});
    DirectionalLight sun;
    sun.illuminance = 9000.0f;
    sun.shadows_enabled = true;
    w.spawn(sun, Transform::from_matrix(glm::inverse(glm::lookAt(
                     glm::vec3(0.0f), glm::normalize(glm::vec3(-0.5f, -1.0f, -0.4f)), glm::vec3(0, 1, 0)))));

    // The whole board, then the row that shoots from close by.
    struct View {
        const char* file;
        glm::vec3 eye;
        glm::vec3 focus;
    };
    const View views[] = {{"tower_board.png", {0.0f, 14.5f, 21.0f}, {0.0f, 0.6f, 0.6f}},
                          {"tower_board_shots.png", {-3.5f, 3.2f, 6.5f}, {-9.0f, 1.9f, 2.0f}}};
    std::filesystem::create_directories(EW_TEST_OUTPUT_DIR);
    for (const View& view : views) {
        w.insert(camera,
                 Transform::from_matrix(glm::inverse(glm::lookAt(view.eye, view.focus, glm::vec3(0, 1, 0)))));
        app.update();
        app.update();
        auto px = w.resource<const RenderDevice>().read_image(target);
        ASSERT_TRUE(px.ok()) << px.error();
        const PixelImage& img = px.value();
        const std::string path = std::string(EW_TEST_OUTPUT_DIR) + "/" + view.file;
        ASSERT_TRUE(write_png(path, img.width, img.height, img.rgba).ok());
        // The sky shows above the board and the board is not the sky.
        EXPECT_NE(img.at(kWidth / 2, kHeight * 3 / 4), img.at(4, 4)) << view.file;
    }
    w.remove_resource<RenderDevice>();
}

} // namespace

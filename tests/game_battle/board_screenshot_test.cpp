// The board as a player first sees it: a small level with three towers built by clicking their
// cells and enemies walking, through the board camera at its start pose. The picture is written
// to the test output folder to be looked at.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "battle/battle_registration.hpp"
#include "battle/board_geometry.hpp"
#include "battle/main_camera.hpp"
#include "battle/scene_view.hpp"
#include "battle_app.hpp"
#include "eng/input/input_event.hpp"
#include "eng/render/image.hpp"
#include "eng/render/render_plugin.hpp"
#include "eng/ui/world_anchor.hpp"
#include "save/save_data.hpp"
#include "shell/app_assembly.hpp"
#include "startup/startup_data.hpp"
#include "visuals/board_feedback/hover_cell.hpp"
#include "visuals/environment/bar_assets.hpp"
#include "visuals/terrain/terrain_bake_systems.hpp"
#include "visuals/tower_models/tower_mesh_library.hpp"
#include "visuals/tower_models/tower_model_systems.hpp"

namespace {

using ew::GameState;

// The engine's facilities with a hidden 960 x 540 window and the game's assets.
void open_game_window(eng::App& app) {
    eng::WindowSettings window;
    window.width = 960;
    window.height = 540;
    window.visible = false;
    ew::add_default_facilities(app, ew::FacilityOptions{window, EW_SOURCE_DIR "/assets", true});
}

class BoardScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display (run under xvfb-run)";
        open_game_window(app);
        if (!app.world().has_resource<eng::RenderDevice>())
            GTEST_SKIP() << "no GL renderer here";
        ew::sim::GameConfig config = ew::testing::battle_config();
        config.towers[0].color_hex = "#3b6fd8";
        config.towers[1].color_hex = "#e0a030";
        config.levels[0].map.waypoints = {{0, 2}, {6, 2}, {6, 6}, {9, 6}};
        config.levels[0].waves = {ew::sim::testing::wave_of({ew::sim::testing::group("grunt", 8, 0.9f)})};
        ew::sim::Sim battle = ew::testing::battle_sim(config);
        battle.gold = 2000;
        app.init_state(GameState::MainMenu);
        app.insert_resource<ew::SimResource>(std::move(battle));
        app.insert_resource(ew::BattleCounters{});
        app.insert_resource(ew::WaveStatus{});
        app.insert_resource(ew::LevelState{});
        app.insert_resource(ew::MapGrid{});
        app.insert_resource(ew::SelectedBuild{});
        app.insert_resource(ew::SelectedEntity{});
        app.insert_resource(ew::HoverCell{});
        app.insert_resource(ew::GameSettings{});
        app.add_plugins(ew::SimBridgePlugin{});
        ew::add_sound_requests(app);
        ew::add_main_camera_spawn(app);
        ew::add_scene_view_setup(app);
        ew::add_scene_view_resize(app);
        ew::add_sim_visual_systems(app);
        ew::add_camera_control(app);
        ew::add_level_framing(app);
        ew::add_grid_input(app);
        ew::add_hover_cell(app);
        // What draws the board: the baked ground, the tower models and the enemies.
        app.insert_resource(ew::LevelLoading{});
        ew::add_terrain_bake(app);
        app.add_systems(eng::Startup, ENG_SYSTEM(ew::build_tower_mesh_library),
                        ENG_SYSTEM(ew::setup_bar_assets));
        ew::add_tower_entity_sync(app);
        ew::add_tower_model_refresh(app);
        ew::add_enemy_resources(app);
        ew::add_enemy_animation_systems(app);
        ew::add_enemy_deaths(app);
        ew::add_variant_materials(app);
    }

    // The renderer's GL objects go while the window's context still exists (the world's
    // resources are not dropped in any fixed order).
    void TearDown() override { app.world().remove_resource<eng::RenderDevice>(); }

    eng::World& world() { return app.world(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            app.update();
    }

    // Moves the pointer over a cell's centre, as seen through the board camera, and clicks.
    void click_cell(ew::sim::Cell cell) {
        const ew::MapGrid& board = world().resource<const ew::MapGrid>();
        const glm::vec2 ground = ew::cell_centre(board, cell);
        eng::CameraView view;
        glm::vec2 target_size(0.0f);
        world().query<const eng::Camera3d, const eng::Transform, eng::With<ew::MainCamera>>().each(
            [&](const eng::Camera3d& camera, const eng::Transform& at) {
                view = eng::CameraView{camera.camera, at.compute_matrix()};
            });
        world().query<const ew::SceneView>().each(
            [&](const ew::SceneView& v) { target_size = glm::vec2(v.width, v.height); });
        const auto pixel = eng::world_to_viewport(view, target_size, {ground.x, ew::board_height, ground.y});
        ASSERT_TRUE(pixel.has_value());
        const auto& window = world().resource<const eng::PrimaryWindow>();
        const glm::vec2 pointer =
            eng::ui::target_to_window(*pixel, eng::ui::RenderTargetInfo{target_size, 1.0f},
                                      glm::vec2(window.physical_size), window.scale_factor);
        world().send(eng::InputEvent{eng::CursorMoved{pointer}});
        frames(1);
        world().send(
            eng::InputEvent{eng::MouseButtonInput{eng::MouseButton::Left, eng::ButtonState::Pressed}});
        frames(1);
        world().send(
            eng::InputEvent{eng::MouseButtonInput{eng::MouseButton::Left, eng::ButtonState::Released}});
        frames(1);
    }

    eng::App app;
};

TEST_F(BoardScreenshot, ThreeTowersAndWalkingEnemiesAtTheStartPose) {
    world().resource<eng::NextState<GameState>>().set(GameState::Gameplay);
    frames(3);
    ASSERT_EQ(world().resource<const eng::State<GameState>>().current, GameState::Gameplay);

    const ew::sim::Cell cells[] = {{2, 3}, {5, 4}, {7, 5}};
    const char* kinds[] = {"arbalest", "catapult", "arbalest"};
    for (int i = 0; i < 3; ++i) {
        world().resource<ew::SelectedBuild>().tower = kinds[i];
        click_cell(cells[i]);
        EXPECT_EQ(world().resource<const ew::SimEntities>().towers.size(), static_cast<std::size_t>(i + 1))
            << "click " << i << " built";
    }
    ASSERT_EQ(world().resource<const ew::SimResource>().towers.size(), 3u);
    // The ground is baked in the background; the picture waits for it as the loading screen does.
    for (int i = 0; i < 3000 && world().has_resource<ew::EnvironmentBuild>(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        frames(1);
    }
    world().resource<ew::SimResource>().apply_command({ew::sim::SimCommand::NextWave{}});
    // Frames until a few enemies walk: a slow machine takes longer steps of the clock per frame,
    // so a fixed number of frames could see the whole wave gone.
    for (int i = 0; i < 2000 && world().resource<const ew::SimResource>().enemies.size() < 3; ++i)
        frames(1);
    ASSERT_FALSE(world().resource<const ew::SimResource>().enemies.empty()) << "enemies on the path";

    // The start pose: default orbit, distance framed for the level.
    const auto orbit = world().query<const ew::MainCamera>().single();
    ASSERT_TRUE(orbit.has_value());
    EXPECT_FLOAT_EQ(std::get<0>(*orbit).distance, 24.0f * 0.72f);
    EXPECT_NEAR(std::get<0>(*orbit).yaw, 0.0f, 0.002f) << "only the menu's turn of the first frames";

    eng::Handle<eng::Image> image;
    world().query<const ew::SceneView>().each([&](const ew::SceneView& v) { image = v.image; });
    const auto pixels = world().resource<const eng::RenderDevice>().read_image(image);
    ASSERT_TRUE(pixels.ok()) << pixels.error();
    const eng::PixelImage& shot = pixels.value();
    EXPECT_EQ(shot.width, 960u);
    EXPECT_EQ(shot.height, 540u);
    const std::filesystem::path out = std::filesystem::path(EW_TEST_OUTPUT_DIR) / "game_battle";
    std::filesystem::create_directories(out);
    ASSERT_TRUE(
        eng::write_png((out / "board_three_towers.png").string(), shot.width, shot.height, shot.rgba).ok());

    // The board fills the middle of the view; the sky shows at the top corners.
    EXPECT_NE(shot.at(shot.width / 2, shot.height / 2), shot.at(4, 4));

    // The window shows the scene image beneath the UI: same picture, pixel for pixel.
    const auto& window = world().resource<const eng::PrimaryWindow>();
    const auto shown = world().resource<const eng::RenderDevice>().renderer->read_pixels(
        eng::RenderTarget{}, window.physical_size);
    ASSERT_TRUE(shown.ok()) << shown.error();
    ASSERT_TRUE(eng::write_png((out / "board_in_window.png").string(), shown.value().width,
                               shown.value().height, shown.value().rgba)
                    .ok());
    for (const glm::uvec2 p : {glm::uvec2(480, 270), glm::uvec2(4, 4), glm::uvec2(300, 200)})
        EXPECT_EQ(shown.value().at(p.x, p.y), shot.at(p.x, p.y)) << p.x << "," << p.y;
}

} // namespace

namespace {

// The whole game as assembled at start-up, with the shipped data: the first level's board turns
// slowly behind the (not yet built) main menu.
TEST(AssembledBoard, TheFirstLevelShowsBehindTheMenu) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display (run under xvfb-run)";
    ::setenv("EW_CAPTURE_DIR", "", 1); // never touch a real save folder
    ew::StartupData data;
    data.config = ew::load_game_config(EW_SOURCE_DIR "/config.json").value();
    data.first = ew::build_first_battle(data.config, data.save).value();
    eng::App app;
    open_game_window(app);
    if (!app.world().has_resource<eng::RenderDevice>())
        GTEST_SKIP() << "no GL renderer here";
    ew::assemble_game(app, std::move(data));
    for (int i = 0; i < 5; ++i)
        app.update();
    // The ground is baked in the background: wait for it as the loading screen does.
    for (int i = 0; i < 3000 && app.world().has_resource<ew::EnvironmentBuild>(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        app.update();
    }
    app.update();
    const ew::MapGrid& board = app.world().resource<const ew::MapGrid>();
    EXPECT_GT(board.width, 0u);
    const auto orbit = app.world().query<const ew::MainCamera>().single();
    ASSERT_TRUE(orbit.has_value());
    // Framed for the new level, then easing in on the keep end where the menu's towers stand.
    EXPECT_LE(std::get<0>(*orbit).distance, ew::framing_distance(board));
    EXPECT_GE(std::get<0>(*orbit).distance, 13.0f);
    const auto& primary = app.world().resource<const eng::PrimaryWindow>();
    const auto shown = app.world().resource<const eng::RenderDevice>().renderer->read_pixels(
        eng::RenderTarget{}, primary.physical_size);
    ASSERT_TRUE(shown.ok()) << shown.error();
    const std::filesystem::path out = std::filesystem::path(EW_TEST_OUTPUT_DIR) / "game_battle";
    std::filesystem::create_directories(out);
    ASSERT_TRUE(eng::write_png((out / "first_level_behind_menu.png").string(), shown.value().width,
                               shown.value().height, shown.value().rgba)
                    .ok());
    EXPECT_NE(shown.value().at(480, 270), shown.value().at(4, 4)) << "the board in the middle, sky around";
    app.world().remove_resource<eng::RenderDevice>();
    ::unsetenv("EW_CAPTURE_DIR");
}

} // namespace

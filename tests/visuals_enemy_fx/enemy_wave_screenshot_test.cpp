// A wave of mixed enemies halfway along the first level's path, most of them wounded so their
// bars show, some slowed and shedding frost, the ones with an aura look glowing, and one of them
// just killed and falling. The picture is written to the test output folder to be looked at.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "battle/camera_orbit.hpp"
#include "battle/enemy_entities.hpp"
#include "battle/scene_view.hpp"
#include "battle/sim_bridge.hpp"
#include "eng/app/state.hpp"
#include "eng/assets/asset_server.hpp"
#include "eng/render/image.hpp"
#include "eng/render/render_plugin.hpp"
#include "eng/time/time.hpp"
#include "shell/app_assembly.hpp"
#include "startup/startup_data.hpp"
#include "state/battle_resources.hpp"
#include "state/game_state.hpp"
#include "ui/level_start.hpp"
#include "visuals/terrain/terrain_bake_systems.hpp"

namespace {

TEST(EnemyWaveScreenshot, MixedEnemiesMidPathWithBarsAndOneDying) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display (run under xvfb-run)";
    ::setenv("EW_CAPTURE_DIR", "", 1); // never touch a real save folder
    ew::StartupData data;
    data.config = ew::load_game_config(EW_SOURCE_DIR "/config.json").value();
    data.first = ew::build_first_battle(data.config, data.save).value();
    eng::App app;
    eng::WindowSettings window;
    window.width = 1280;
    window.height = 720;
    window.visible = false;
    ew::add_default_facilities(app, ew::FacilityOptions{window, EW_SOURCE_DIR "/assets", true});
    if (!app.world().has_resource<eng::RenderDevice>())
        GTEST_SKIP() << "no GL renderer here";
    ew::assemble_game(app, std::move(data));
    app.update();
    eng::World& w = app.world();
    ew::start_level(w, 0);
    w.resource<eng::NextState<ew::GameState>>().set(ew::GameState::Gameplay);
    app.update();
    for (int i = 0; i < 4000 && w.has_resource<ew::EnvironmentBuild>(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        app.update();
    }

    // From here on the game clock steps 1/60 s a frame, however slow the drawing, so the body
    // is caught mid-fall.
    app.insert_resource(eng::TimeSource::manual(eng::Duration(16'666'667)));

    // Twelve kinds, one after another along the first path.
    auto& battle = w.resource<ew::SimResource>();
    battle.lives = 1'000'000;
    battle.wave_countdown.reset();                                           // only these enemies walk
    const std::uint64_t kinds[] = {0, 1, 2, 4, 6, 9, 11, 14, 18, 24, 3, 21}; // the boss last
    float along = 0.0f;
    for (const std::uint64_t kind : kinds) {
        ASSERT_LT(kind, battle.config->enemies.size());
        battle.spawn_enemy(kind, 0, 0, 6.0f + along);
        along += 1.5f;
    }
    ASSERT_EQ(battle.enemies.size(), std::size(kinds));
    for (std::size_t i = 0; i < battle.enemies.size(); ++i) {
        ew::sim::SimEnemy& e = battle.enemies[i];
        // A wounded boss would call its escort: bosses stay whole.
        const bool whole = i % 4 == 3 || battle.config->enemies[e.enemy_type].boss;
        e.health = e.max_health * (whole ? 1.0f : 0.2f + 0.25f * static_cast<float>(i % 4));
        e.speed *= 0.2f; // they barely move while the models load
        if (i % 3 == 1) {
            e.slow = 0.4f;
            e.slow_timer = 100.0f;
        }
    }
    // The models load and take their looks.
    const auto animated = [&] {
        std::size_t n = 0;
        w.query<const ew::EnemyVisual>().each([&](const ew::EnemyVisual& v) { n += v.player ? 1 : 0; });
        return n;
    };
    for (int i = 0; i < 240 && animated() < std::size(kinds); ++i) {
        w.resource<const eng::AssetServer>().wait_idle();
        app.update();
    }
    for (int i = 0; i < 10; ++i)
        app.update();
    ASSERT_EQ(w.resource<const ew::SimEntities>().enemies.size(), std::size(kinds));

    // The shieldbearer dies; a few frames later it is falling.
    const ew::sim::SimEnemy victim = battle.enemies[2];
    battle.enemies.erase(battle.enemies.begin() + 2);
    battle.events.push_back(ew::sim::SimEvent{ew::sim::SimEvent::EnemyKilled{victim.id}});
    for (int i = 0; i < 14; ++i)
        app.update();
    EXPECT_EQ((w.query<eng::Entity, eng::With<ew::DyingEnemy>>().count()), 1u);

    // Close on the middle of the wave.
    glm::vec3 mid(0.0f);
    for (const ew::sim::SimEnemy& e : battle.enemies)
        mid += glm::vec3(e.position.x, 0.0f, e.position.z);
    mid /= static_cast<float>(battle.enemies.size());
    w.query<ew::MainCamera>().each([&](ew::MainCamera& orbit) {
        orbit.focus = mid;
        orbit.distance = 15.0f;
        orbit.pitch = 0.75f;
    });
    for (int i = 0; i < 4; ++i)
        app.update();

    eng::Handle<eng::Image> image;
    w.query<const ew::SceneView>().each([&](const ew::SceneView& v) { image = v.image; });
    auto pixels = w.resource<const eng::RenderDevice>().read_image(image);
    ASSERT_TRUE(pixels.ok()) << pixels.error();
    const std::filesystem::path out = std::filesystem::path(EW_TEST_OUTPUT_DIR) / "visuals_enemy_fx";
    std::filesystem::create_directories(out);
    const eng::PixelImage& p = pixels.value();
    EXPECT_TRUE(eng::write_png((out / "enemy_wave.png").string(), p.width, p.height, p.rgba).ok());
    w.remove_resource<eng::RenderDevice>();
    ::unsetenv("EW_CAPTURE_DIR");
}

} // namespace

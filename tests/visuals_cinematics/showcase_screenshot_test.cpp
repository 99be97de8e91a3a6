// The towers shown behind the main menu on the first level, as the camera settles on the keep
// end of the path; written to the test output folder to be looked at.

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "battle/camera_orbit.hpp"
#include "battle/scene_view.hpp"
#include "eng/ecs/query.hpp"
#include "eng/render/image.hpp"
#include "eng/render/render_plugin.hpp"
#include "shell/app_assembly.hpp"
#include "startup/startup_data.hpp"
#include "state/battle_resources.hpp"
#include "state/cinematics.hpp"
#include "visuals/terrain/terrain_bake_systems.hpp"

namespace {

TEST(ShowcaseScreenshot, TowersStandNearTheKeepBehindTheMenu) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display (run under xvfb-run)";
    ::setenv("EW_CAPTURE_DIR", "", 1); // never touch a real save folder
    ew::StartupData data;
    data.config = ew::load_game_config(EW_SOURCE_DIR "/config.json").value();
    data.first = ew::build_first_battle(data.config, data.save).value();
    eng::App app;
    eng::WindowSettings window;
    window.width = 960;
    window.height = 540;
    window.visible = false;
    ew::add_default_facilities(app, ew::FacilityOptions{window, EW_SOURCE_DIR "/assets", true});
    if (!app.world().has_resource<eng::RenderDevice>())
        GTEST_SKIP() << "no GL renderer here";
    ew::assemble_game(app, std::move(data));
    app.update();
    for (int i = 0; i < 4000 && !app.world().has_resource<ew::terrain::TerrainShape>(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        app.update();
    }
    // Until the camera has settled (a loaded machine draws few frames a second) and the towers'
    // models have grown.
    const auto settled = [&] {
        bool near = false;
        app.world().query<const ew::MainCamera>().each(
            [&](const ew::MainCamera& c) { near = std::abs(c.distance - 13.0f) < 0.3f; });
        return near;
    };
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!settled() && std::chrono::steady_clock::now() < give_up)
        app.update();
    for (int i = 0; i < 30; ++i)
        app.update();
    const auto& battle = app.world().resource<const ew::SimResource>();
    EXPECT_FALSE(battle.towers.empty());
    EXPECT_FALSE(app.world().resource<const ew::Cinematics>().showcase_requested);
    app.world().query<const ew::MainCamera>().each([](const ew::MainCamera& c) {
        EXPECT_NEAR(c.distance, 13.0f, 0.5f);
        EXPECT_NEAR(c.pitch, 0.42f, 0.05f);
    });

    eng::Handle<eng::Image> image;
    app.world().query<const ew::SceneView>().each([&](const ew::SceneView& v) { image = v.image; });
    auto pixels = app.world().resource<const eng::RenderDevice>().read_image(image);
    ASSERT_TRUE(pixels.ok()) << pixels.error();
    const eng::PixelImage& p = pixels.value();
    const std::filesystem::path out = std::filesystem::path(EW_TEST_OUTPUT_DIR) / "visuals_cinematics";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(eng::write_png((out / "showcase_level_0.png").string(), p.width, p.height, p.rgba).ok());
    EXPECT_NE(p.at(p.width / 2, p.height / 2), p.at(p.width / 2, 4));
    app.world().remove_resource<eng::RenderDevice>();
    ::unsetenv("EW_CAPTURE_DIR");
}

} // namespace

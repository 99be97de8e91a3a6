// One level of every theme the shipped configuration uses, as the player sees it behind the
// menu: the baked ground with its sky, mountains, liquid, lighting and ambience. Each picture is
// written to the test output folder to be looked at.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "battle/camera_orbit.hpp"
#include "battle/scene_view.hpp"
#include "eng/render/image.hpp"
#include "eng/render/render_plugin.hpp"
#include "shell/app_assembly.hpp"
#include "startup/startup_data.hpp"
#include "ui/level_start.hpp"
#include "visuals/environment/sky_dome.hpp"
#include "visuals/terrain/terrain_bake_systems.hpp"

namespace {

TEST(ThemeScreenshots, EveryShippedThemeShowsItsSurroundings) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display (run under xvfb-run)";
    ::setenv("EW_CAPTURE_DIR", "", 1); // never touch a real save folder
    ew::StartupData data;
    data.config = ew::load_game_config(EW_SOURCE_DIR "/config.json").value();
    data.first = ew::build_first_battle(data.config, data.save).value();
    const auto config = data.config;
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

    const std::filesystem::path out = std::filesystem::path(EW_TEST_OUTPUT_DIR) / "visuals_environment";
    std::filesystem::create_directories(out);
    std::set<std::string> shown;
    for (std::uint64_t level = 0; level < config->levels.size(); ++level) {
        const std::string theme = config->levels[level].map.theme;
        if (!shown.insert(theme).second)
            continue;
        ew::start_level(app.world(), level);
        app.update();
        for (int i = 0; i < 4000 && app.world().has_resource<ew::EnvironmentBuild>(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            app.update();
        }
        for (int i = 0; i < 20; ++i)
            app.update();
        EXPECT_EQ((app.world().query<eng::Entity, eng::With<ew::SkyDome>>().count()), 1u) << theme;

        const auto shot = [&](const std::string& name) {
            eng::Handle<eng::Image> image;
            app.world().query<const ew::SceneView>().each([&](const ew::SceneView& v) { image = v.image; });
            auto pixels = app.world().resource<const eng::RenderDevice>().read_image(image);
            EXPECT_TRUE(pixels.ok()) << pixels.error();
            if (pixels.ok()) {
                const eng::PixelImage& p = pixels.value();
                EXPECT_TRUE(eng::write_png((out / name).string(), p.width, p.height, p.rgba).ok());
            }
            return pixels;
        };
        const std::string stem = "level_" + std::to_string(level) + "_" + theme;
        const auto start_pose = shot(stem + ".png");
        ASSERT_TRUE(start_pose.ok());
        // The board fills the middle; the sky or the mountains the top.
        const eng::PixelImage& board = start_pose.value();
        EXPECT_NE(board.at(board.width / 2, board.height / 2), board.at(board.width / 2, 4)) << theme;

        // Low and far: the sky dome and the mountains around the board.
        app.world().query<ew::MainCamera>().each([](ew::MainCamera& orbit) {
            orbit.pitch = 0.3f;
            orbit.distance = 48.0f;
        });
        for (int i = 0; i < 3; ++i)
            app.update();
        const auto wide = shot(stem + "_wide.png");
        ASSERT_TRUE(wide.ok());
        EXPECT_NE(wide.value().at(wide.value().width / 2, 4),
                  wide.value().at(wide.value().width / 2, wide.value().height - 4))
            << theme << ": sky above, ground below";
    }
    EXPECT_GE(shown.size(), 10u);
    app.world().remove_resource<eng::RenderDevice>();
    ::unsetenv("EW_CAPTURE_DIR");
}

} // namespace

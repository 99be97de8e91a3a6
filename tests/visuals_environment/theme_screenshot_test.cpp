// One level of every theme the shipped configuration uses, as the player sees it behind the
// menu: the baked ground with its sky, mountains, liquid, lighting and ambience. Each picture is
// written to the test output folder to be looked at.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include <glm/common.hpp>
#include <glm/vec3.hpp>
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

// The mean colour of a block of the picture: single pixels can fall in a tower's moving shadow,
// which is as dark as a night sky.
glm::vec3 mean_colour(const eng::PixelImage& p, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1,
                      std::uint32_t y1) {
    glm::vec3 sum(0.0f);
    for (std::uint32_t y = y0; y < y1; ++y)
        for (std::uint32_t x = x0; x < x1; ++x) {
            const auto c = p.at(x, y);
            sum += glm::vec3(c[0], c[1], c[2]);
        }
    return sum / static_cast<float>((x1 - x0) * (y1 - y0));
}

// Whether two mean colours differ by more than rounding in some channel.
bool differ(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = glm::abs(a - b);
    return std::max({d.x, d.y, d.z}) > 2.0f;
}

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
        EXPECT_TRUE(differ(
            mean_colour(board, board.width / 4, board.height / 3, 3 * board.width / 4, 2 * board.height / 3),
            mean_colour(board, board.width / 4, 0, 3 * board.width / 4, 8)))
            << theme;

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

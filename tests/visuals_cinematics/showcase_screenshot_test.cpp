// The towers shown behind the main menu on the first level, as the camera settles on the keep
// end of the path; written to the test output folder to be looked at.

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "battle/camera_orbit.hpp"
#include "real_game.hpp"
#include "state/battle_resources.hpp"
#include "state/cinematics.hpp"

namespace {

TEST(ShowcaseScreenshot, TowersStandNearTheKeepBehindTheMenu) {
    eng::App app;
    if (const std::string skip = real_game::open(app, 960, 540); !skip.empty())
        GTEST_SKIP() << skip;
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

    const auto pixels = real_game::scene_pixels(app.world());
    ASSERT_TRUE(pixels.ok()) << pixels.error();
    const eng::PixelImage& p = pixels.value();
    EXPECT_TRUE(real_game::save_png(p, "visuals_cinematics", "showcase_level_0.png"));
    EXPECT_NE(p.at(p.width / 2, p.height / 2), p.at(p.width / 2, 4));
    real_game::close(app);
}

} // namespace

// A won battle of the real game three seconds into its show: the camera has swung in towards the
// keep, a firework has just burst over it and the result screen lies on top. Written to the test output
// folder to be looked at; the asserts check the camera came in and sparks are in the air.

#include <chrono>
#include <cmath>

#include <gtest/gtest.h>

#include "battle/main_camera.hpp"
#include "eng/ecs/query.hpp"
#include "eng/time/time.hpp"
#include "real_game.hpp"
#include "save/victory_records.hpp"
#include "shell/end_of_battle_show.hpp"
#include "visuals/vfx/vfx_state.hpp"

namespace {

ew::MainCamera board_camera(eng::World& w) {
    ew::MainCamera out;
    w.query<const ew::MainCamera>().each([&](const ew::MainCamera& orbit) { out = orbit; });
    return out;
}

TEST(VictoryShowScreenshot, FireworksOverTheKeepBehindTheResult) {
    eng::App app;
    if (const std::string skip = real_game::open(app, 1280, 720, 4); !skip.empty())
        GTEST_SKIP() << skip;
    eng::World& w = app.world();
    ASSERT_TRUE(real_game::play_level(app, 1));
    const float start_distance = board_camera(w).distance;

    // Won: three seconds of the show at a steady 1/20 s a frame, whatever the renderer costs.
    w.insert_resource(eng::TimeSource::manual(std::chrono::milliseconds(50)));
    w.resource<ew::LastVictory>().stars = 3;
    w.resource<eng::NextState<ew::GameState>>().set(ew::GameState::Victory);
    for (int i = 0; i < 61; ++i)
        app.update();
    ASSERT_EQ(w.resource<const ew::Finale>().phase, ew::FinalePhase::Victory);
    EXPECT_LT(std::abs(board_camera(w).distance - 12.0f), std::abs(start_distance - 12.0f) * 0.2f)
        << "the camera has come most of the way in";
    EXPECT_GT(w.resource<const ew::Vfx>().glow.size(), 50u) << "sparks in the air";

    // The picture is taken a fifth of a second after the next firework bursts.
    for (int i = 0; i < 20; ++i) {
        const std::size_t before = w.resource<const ew::Vfx>().glow.size();
        app.update();
        if (w.resource<const ew::Vfx>().glow.size() > before + 50) {
            for (int j = 0; j < 4; ++j)
                app.update();
            break;
        }
    }
    const auto shown = real_game::window_pixels(w);
    ASSERT_TRUE(shown.ok()) << shown.error();
    EXPECT_TRUE(real_game::save_png(shown.value(), "game_shell", "victory_show_1280x720.png"));
    real_game::close(app);
}

} // namespace

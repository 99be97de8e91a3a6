// One level of every theme the shipped configuration uses, as the player sees it behind the
// menu: the baked ground with its sky, mountains, liquid, lighting and ambience. Each picture is
// written to the test output folder to be looked at.

#include <algorithm>
#include <set>
#include <string>

#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "battle/camera_orbit.hpp"
#include "eng/time/time.hpp"
#include "real_game.hpp"
#include "state/battle_resources.hpp"
#include "visuals/environment/sky_dome.hpp"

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

// Of the middle half of two rows, the share of columns whose pixels differ. One pixel of each
// can match by chance where a dark sky meets a dark ground (the hell theme's sky and its fogged
// ground share a brown); a picture whose top shows the same as its bottom matches in most.
float share_of_columns_that_differ(const eng::PixelImage& p, std::uint32_t row_a, std::uint32_t row_b) {
    std::uint32_t differing = 0;
    for (std::uint32_t x = p.width / 4; x < 3 * p.width / 4; ++x)
        differing += p.at(x, row_a) != p.at(x, row_b) ? 1u : 0u;
    return static_cast<float>(differing) / static_cast<float>(3 * p.width / 4 - p.width / 4);
}

// Twenty frames a second, about what the menu draws on eight cores with software GL.
constexpr eng::Duration frame_time = std::chrono::milliseconds(50);

TEST(ThemeScreenshots, EveryShippedThemeShowsItsSurroundings) {
    eng::App app;
    if (const std::string skip = real_game::open(app, 960, 540); !skip.empty())
        GTEST_SKIP() << skip;
    // Each frame stands for the same time on any machine: the menu's camera eases towards the
    // keep by the time passed, and on a slow machine twenty frames of real time would bring it
    // close enough that only stone and fog fill the picture.
    app.world().insert_resource(eng::TimeSource::manual(frame_time));
    const auto config = app.world().resource<const ew::ConfigResource>().config;

    std::set<std::string> shown;
    for (std::uint64_t level = 0; level < config->levels.size(); ++level) {
        const std::string theme = config->levels[level].map.theme;
        if (!shown.insert(theme).second)
            continue;
        real_game::show_level(app, level);
        for (int i = 0; i < 20; ++i)
            app.update();
        EXPECT_EQ((app.world().query<eng::Entity, eng::With<ew::SkyDome>>().count()), 1u) << theme;

        const auto shot = [&](const std::string& name) {
            auto pixels = real_game::scene_pixels(app.world());
            EXPECT_TRUE(pixels.ok()) << pixels.error();
            if (pixels.ok()) {
                EXPECT_TRUE(real_game::save_png(pixels.value(), "visuals_environment", name));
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
        const eng::PixelImage& far = wide.value();
        EXPECT_GT(share_of_columns_that_differ(far, 4, far.height - 4), 0.5f)
            << theme << ": sky above, ground below";
    }
    EXPECT_GE(shown.size(), 10u);
    real_game::close(app);
}

} // namespace

// A battle of the real game with a synergy link: a frost obelisk beside an arbalest, the
// arbalest selected so its link line glows between them. Written to the test output folder to
// be looked at; the asserts check that the line's middle glows violet.

#include <algorithm>

#include <gtest/gtest.h>

#include "battle/sim_bridge.hpp"
#include "real_game.hpp"
#include "state/battle_resources.hpp"
#include "state/selection.hpp"
#include "visuals/board_feedback/scene_projection.hpp"

namespace {

TEST(LinkScreenshot, ASelectedTowerShowsItsLinkLine) {
    eng::App app;
    if (const std::string skip = real_game::open(app, 960, 540, 4); !skip.empty())
        GTEST_SKIP() << skip;
    eng::World& w = app.world();
    ASSERT_TRUE(real_game::play_level(app, 2)); // the frost obelisk's first level

    // Two free cells side by side near the middle of the board.
    ew::sim::Sim& battle = w.resource<ew::SimResource>();
    battle.gold = 5000;
    std::optional<ew::sim::Cell> left;
    const std::uint64_t mid_x = battle.grid.width / 2, mid_y = battle.grid.depth / 2;
    for (std::uint64_t r = 0; r < battle.grid.width && !left; ++r)
        for (std::uint64_t y = mid_y > r ? mid_y - r : 0; y <= mid_y + r && !left; ++y)
            for (std::uint64_t x = mid_x > r ? mid_x - r : 0; x <= mid_x + r && !left; ++x)
                if (battle.grid.is_buildable({x, y}) && battle.grid.is_buildable({x + 2, y}))
                    left = ew::sim::Cell{x, y};
    ASSERT_TRUE(left.has_value());
    const auto frost = battle.config->tower_index("frost_obelisk");
    const auto arbalest = battle.config->tower_index("arbalest");
    ASSERT_TRUE(frost && arbalest);
    ASSERT_EQ(battle.apply_command({ew::sim::SimCommand::Build{*frost, *left}}).kind,
              ew::sim::CommandResult::Kind::DoneWithId);
    const ew::sim::CommandResult built =
        battle.apply_command({ew::sim::SimCommand::Build{*arbalest, {left->x + 2, left->y}}});
    ASSERT_EQ(built.kind, ew::sim::CommandResult::Kind::DoneWithId);
    // Long enough for the towers to grow in and the new link's pulse to pass.
    for (int i = 0; i < 150; ++i)
        app.update();
    const ew::sim::SimTower& bolt = *w.resource<const ew::SimResource>().tower_by_id(built.id);
    ASSERT_FALSE(bolt.synergy_links.empty()) << "the obelisk lends the arbalest its cold";
    const auto entity = w.resource<const ew::SimEntities>().towers.find(built.id);
    ASSERT_NE(entity, w.resource<const ew::SimEntities>().towers.end());
    w.resource<ew::SelectedEntity>().entity = entity->second;
    for (int i = 0; i < 3; ++i)
        app.update();

    const auto shown = real_game::window_pixels(w);
    ASSERT_TRUE(shown.ok()) << shown.error();
    ASSERT_TRUE(real_game::save_png(shown.value(), "game_synergy", "battle_with_link_line.png"));

    // The line's middle, a little above the board where the beam runs, glows violet.
    const ew::sim::SimTower& cold = w.resource<const ew::SimResource>().towers.front();
    const glm::vec3 middle((cold.position.x + bolt.position.x) / 2.0f, 0.55f,
                           (cold.position.z + bolt.position.z) / 2.0f);
    const auto camera = ew::main_scene_camera(w);
    const auto metrics = ew::primary_window_metrics(w);
    ASSERT_TRUE(camera && metrics);
    // How violet the picture is around a point: the most blue over green within 4 px (the beam is
    // thin; the sand is yellow, with less blue than green).
    const auto violet_near = [&](glm::vec3 point) {
        const auto at = ew::world_to_window(*camera, *metrics, point);
        EXPECT_TRUE(at.has_value());
        const glm::ivec2 pixel(at.value_or(glm::vec2(0.0f)) * metrics->scale_factor);
        int most = -255;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const auto c = shown.value().at(static_cast<std::uint32_t>(pixel.x + dx),
                                                static_cast<std::uint32_t>(pixel.y + dy));
                most = std::max(most, static_cast<int>(c[2]) - static_cast<int>(c[1]));
            }
        return most;
    };
    EXPECT_GT(violet_near(middle), violet_near(middle + glm::vec3(0.0f, -0.25f, 1.5f)) + 10)
        << "the line against the sand beside it";
    real_game::close(app);
}

} // namespace

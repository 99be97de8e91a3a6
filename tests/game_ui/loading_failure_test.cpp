// A level whose ground cannot be made: the cover shows why, then the game goes back to the level
// list rather than leave the player on an empty board.

#include <gtest/gtest.h>

#include "eng/app/state.hpp"
#include "eng/ecs/query.hpp"
#include "state/game_state.hpp"
#include "state/level_loading.hpp"
#include "ui/loading_screen.hpp"
#include "ui/loading_view.hpp"
#include "ui/ui_action.hpp"
#include "ui_test_app.hpp"
#include "visuals/terrain/terrain_bake_systems.hpp"

namespace {

TEST(LoadingFailure, ShowsTheReasonThenReturnsToTheLevelList) {
    ew::SaveData save;
    save.unlocked_levels = 3;
    save.tutorial_done = true;
    ui_test::UiTestApp game(std::move(save));
    eng::World& world = game.world();
    world.insert_resource(ew::LoadingView{});
    game.perform(ew::UiAction::PlayLevel{2});
    game.frames(3);
    ASSERT_EQ(world.resource<const eng::State<ew::GameState>>().current, ew::GameState::Gameplay);
    world.remove_resource<ew::EnvironmentBuild>();
    world.resource<ew::LevelLoading>() = ew::LevelLoading{2, 0.0f, false, std::string("the ground cracked")};
    game.frames(2);

    const eng::Entity root = world.query<eng::Entity, eng::With<ew::LoadingRoot>>().entities().at(0);
    EXPECT_TRUE(game.shown(root));
    std::string status;
    world.query<const eng::ui::Text, eng::With<ew::LoadingStatus>>().each(
        [&](const eng::ui::Text& t) { status = t.value; });
    EXPECT_EQ(status, ew::loading_failure_text("the ground cracked"));
    EXPECT_EQ(world.resource<const eng::State<ew::GameState>>().current, ew::GameState::Gameplay);

    world.resource<ew::LoadingView>().failed_for = ew::loading_failure_hold;
    game.frames(2);
    EXPECT_EQ(world.resource<const eng::State<ew::GameState>>().current, ew::GameState::MainMenu);
    EXPECT_EQ(world.resource<const ew::UiScreen>().screen, ew::MenuScreen::LevelSelect);
    // Leaving rebuilds the level behind the menus; its cover tells of that preparation, not of
    // the failure.
    world.query<const eng::ui::Text, eng::With<ew::LoadingStatus>>().each(
        [&](const eng::ui::Text& t) { status = t.value; });
    EXPECT_NE(status, ew::loading_failure_text("the ground cracked"));
    EXPECT_TRUE(world.resource<const ew::LoadingView>().failure_handled ||
                world.resource<const ew::LevelLoading>().active);
}

} // namespace

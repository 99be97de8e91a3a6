// A Gauntlet run from a fresh save by input alone: "The Gauntlet" opened from the main menu, a new
// run begun, a battle of the first floor chosen, entered and won through the HUD, a reward taken;
// then the program is closed and started again on the same save folder, and the road map shows
// the run where it was left. Screenshots of the main steps go to <test output>/playthrough.

#include <variant>

#include <gtest/gtest.h>

#include "../save/temp_folder.hpp"
#include "battle/map_layout.hpp"
#include "eng/app/state.hpp"
#include "game_player.hpp"
#include "save/save_codec.hpp"
#include "save/save_data.hpp"
#include "script_player.hpp"
#include "state/battle_resources.hpp"
#include "state/cinematics.hpp"
#include "state/game_speed.hpp"
#include "state/game_state.hpp"
#include "state/level_loading.hpp"
#include "visuals/terrain/terrain_bake_systems.hpp"

namespace {

using Kind = ew::GauntletAction::Kind;
using playthrough::GamePlayer;

const ew::run::RunState& run_of(GamePlayer& p) {
    return *p.world().resource<const ew::SaveData>().run;
}

// Starts the game, waits for the main menu's board and opens "The Gauntlet".
void open_gauntlet(GamePlayer& p) {
    ASSERT_TRUE(p.wait_until(
        [&] { return p.ground_built() && !p.gauntlet_button(Kind::OpenGauntlet).is_null(); }, 3000));
    ASSERT_TRUE(p.click(p.gauntlet_button(Kind::OpenGauntlet)));
}

TEST(GauntletPlaythrough, FirstBattleWonAndTheRunContinuesAfterARestart) {
    ew::test::TempFolder home;
    std::uint64_t node = 0;
    ew::run::RunState left;
    {
        GamePlayer p;
        if (const std::string skip = p.start(home.path()); !skip.empty())
            GTEST_SKIP() << skip;
        eng::World& w = p.world();
        open_gauntlet(p);
        ASSERT_TRUE(p.wait_until([&] { return !p.gauntlet_button(Kind::NewRun).is_null(); }, 100));
        p.frames(10);
        EXPECT_TRUE(p.screenshot("gauntlet_1_start"));
        ASSERT_TRUE(p.click(p.gauntlet_button(Kind::NewRun)));
        ASSERT_TRUE(p.wait_until([&] { return w.resource<const ew::SaveData>().run.has_value(); }, 100));

        // Every node of the first floor is a battle; the player takes the first open one.
        const std::vector<std::uint64_t> open = run_of(p).reachable_nodes();
        ASSERT_FALSE(open.empty());
        node = open.front();
        ASSERT_EQ(run_of(p).nodes[node].kind, ew::run::NodeKind::Battle);
        ASSERT_TRUE(p.wait_until([&] { return !p.gauntlet_button(Kind::ChooseNode, node).is_null(); }, 100));
        p.frames(10);
        EXPECT_TRUE(p.screenshot("gauntlet_2_road_map"));
        ASSERT_TRUE(p.click(p.gauntlet_button(Kind::ChooseNode, node)));
        ASSERT_TRUE(p.wait_until([&] { return !p.gauntlet_button(Kind::EnterBattle).is_null(); }, 100));
        p.frames(10);
        EXPECT_TRUE(p.screenshot("gauntlet_3_battle_chosen"));
        ASSERT_TRUE(p.click(p.gauntlet_button(Kind::EnterBattle)));

        ASSERT_TRUE(p.wait_until([&] { return p.battle_ready(); }, 3000)) << "the run's battle loads";
        ASSERT_TRUE(w.resource<const ew::LevelState>().gauntlet.has_value());
        // The first-battle tutorial, should it come up here too, is skipped by its button.
        p.frames(5);
        if (const eng::Entity skip = p.button_of<ew::UiAction::SkipTutorial>(); !skip.is_null())
            p.click(skip);
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(p.click(p.button_of<ew::UiAction::CycleSpeed>()));
        EXPECT_FLOAT_EQ(w.resource<const ew::GameSpeed>().value, 4.0f);

        // The run's board is drawn from the node's seed, so it has no shipped script: the run's
        // first tower along the path, each upgraded in turn.
        ASSERT_FALSE(run_of(p).towers.empty());
        const auto script =
            playthrough::path_side_script(w.resource<const ew::MapGrid>(), run_of(p).towers.front(), 10);
        ASSERT_FALSE(script.empty());
        playthrough::ScriptPlayer player(p, script, run_of(p).towers);
        // The run's seed comes from the clock, so its waves differ from run to run: a board with
        // three enemies on it is wanted for the picture, but a run whose tower never lets three
        // gather still shows the most it had.
        std::size_t enemies_shown = 0;
        const bool won = p.play_until_decided(
            [&] {
                player.step();
                const std::size_t alive = w.resource<const ew::SimResource>().enemies.size();
                if (enemies_shown < 3 && alive > enemies_shown && p.screenshot("gauntlet_4_battle"))
                    enemies_shown = alive;
            },
            3000);
        ASSERT_TRUE(won) << player.play().actions_done << " actions done";
        EXPECT_GT(enemies_shown, 0u) << "the battle was pictured with its enemies";

        // The result screen's "Continue" leads to the reward cards.
        ASSERT_TRUE(p.wait_until([&] { return !p.gauntlet_button(Kind::ReturnToMap).is_null(); }, 600));
        ASSERT_TRUE(p.click(p.gauntlet_button(Kind::ReturnToMap)));
        ASSERT_TRUE(p.wait_until([&] { return !p.gauntlet_button(Kind::TakeReward, 0).is_null(); }, 100));
        ASSERT_TRUE(std::holds_alternative<ew::run::Pending::Reward>(run_of(p).pending.value));
        // The board behind the map is raised again under the loading cover first.
        ASSERT_TRUE(p.wait_until([&] { return p.ground_built(); }, 3000));
        p.frames(10);
        EXPECT_TRUE(p.screenshot("gauntlet_5_reward"));
        const ew::run::RunState before_reward = run_of(p);
        ASSERT_TRUE(p.click(p.gauntlet_button(Kind::TakeReward, 0)));
        ASSERT_TRUE(p.wait_until(
            [&] { return std::holds_alternative<ew::run::Pending::Map>(run_of(p).pending.value); }, 100));
        left = run_of(p);
        EXPECT_NE(left, before_reward) << "the card changed the run";
        EXPECT_EQ(left.battles_won, 1u);
        EXPECT_EQ(left.at, node);
        p.frames(5);
    }

    // save.json holds the run as it was left, and the game started again continues it.
    const auto saved = ew::parse_save(ew::test::file_bytes(home.path() / "emberwall" / "save.json"));
    ASSERT_TRUE(saved.ok());
    ASSERT_TRUE(saved.value().run.has_value());
    EXPECT_EQ(*saved.value().run, left);

    GamePlayer again;
    ASSERT_TRUE(again.start(home.path()).empty());
    open_gauntlet(again);
    ASSERT_TRUE(again.world().resource<const ew::SaveData>().run.has_value());
    EXPECT_EQ(run_of(again), left);
    const std::vector<std::uint64_t> next = left.reachable_nodes();
    ASSERT_FALSE(next.empty());
    ASSERT_TRUE(again.wait_until(
        [&] { return !again.gauntlet_button(Kind::ChooseNode, next.front()).is_null(); }, 100))
        << "the road map offers the next floor";
    EXPECT_TRUE(again.gauntlet_button(Kind::NewRun).is_null());
    again.frames(10);
    EXPECT_TRUE(again.screenshot("gauntlet_6_map_after_restart"));
}

} // namespace

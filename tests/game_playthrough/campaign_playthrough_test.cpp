// The first campaign level played from a fresh save by input alone: main menu, level select, the
// tutorial skipped, the level's build script carried out through the HUD at the fastest speed,
// every wave called, Victory and the result screen; then save.json holds the stars and the
// second level open. Screenshots of the main steps go to <test output>/playthrough.

#include <gtest/gtest.h>

#include "../save/temp_folder.hpp"
#include "eng/app/state.hpp"
#include "eng/ecs/query.hpp"
#include "game_player.hpp"
#include "save/save_codec.hpp"
#include "save/save_data.hpp"
#include "save/save_keys.hpp"
#include "script_player.hpp"
#include "state/battle_resources.hpp"
#include "state/cinematics.hpp"
#include "state/game_speed.hpp"
#include "state/game_state.hpp"
#include "state/level_loading.hpp"
#include "ui/menu_overlay.hpp"
#include "ui/result_screen.hpp"
#include "ui/tutorial_panel.hpp"
#include "visuals/terrain/terrain_bake_systems.hpp"

namespace {

using playthrough::GamePlayer;

TEST(CampaignPlaythrough, FirstLevelWonFromAFreshSaveThroughTheInputAlone) {
    ew::test::TempFolder home;
    GamePlayer p;
    if (const std::string skip = p.start(home.path()); !skip.empty())
        GTEST_SKIP() << skip;
    eng::World& w = p.world();

    // The board behind the main menu loads first, under the loading cover.
    ASSERT_TRUE(p.wait_until(
        [&] { return p.ground_built() && !p.button_of<ew::UiAction::LevelSelect>().is_null(); }, 3000));
    p.frames(10);
    EXPECT_TRUE(p.screenshot("campaign_1_main_menu"));
    ASSERT_TRUE(p.click(p.button_of<ew::UiAction::LevelSelect>()));

    const auto first_level = [&] {
        return p.button_where([](const ew::UiAction& a) {
            const auto* play = a.get<ew::UiAction::PlayLevel>();
            return play != nullptr && play->level == 0;
        });
    };
    ASSERT_TRUE(p.wait_until([&] { return !first_level().is_null(); }, 100));
    p.frames(10);
    EXPECT_TRUE(p.screenshot("campaign_2_level_select"));
    ASSERT_TRUE(p.click(first_level()));

    // A fresh save starts the tutorial on the first level; its own button skips it.
    ASSERT_TRUE(p.wait_until([&] { return p.battle_ready(); }, 3000)) << "the level loads";
    ASSERT_TRUE(p.wait_until([&] { return !p.button_of<ew::UiAction::SkipTutorial>().is_null(); }, 200));
    ASSERT_TRUE(p.click(p.button_of<ew::UiAction::SkipTutorial>()));
    p.frames(2);
    EXPECT_TRUE(p.marked<ew::TutorialPanel>().is_null()) << "the tutorial panel is gone";
    EXPECT_TRUE(w.resource<const ew::SaveData>().tutorial_done);

    // The speed button twice: 1 -> 2 -> 4 times.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(p.click(p.button_of<ew::UiAction::CycleSpeed>()));
    EXPECT_FLOAT_EQ(w.resource<const ew::GameSpeed>().value, 4.0f);

    const std::uint64_t level = w.resource<const ew::LevelState>().level;
    const ew::sim::Difficulty difficulty = w.resource<const ew::LevelState>().difficulty;
    ASSERT_EQ(level, 0u);
    std::vector<std::string> towers;
    for (const auto& tower : w.resource<const ew::SimResource>().config->towers)
        towers.push_back(tower.id);
    const auto script = playthrough::level_script(level);
    ASSERT_FALSE(script.empty());
    playthrough::ScriptPlayer player(p, script, towers);

    bool board_shot = false;
    bool wave_shot = false;
    const bool won = p.play_until_decided(
        [&] {
            player.step();
            const ew::WaveStatus& waves = w.resource<const ew::WaveStatus>();
            if (!board_shot && waves.wave_started) {
                board_shot = p.screenshot("campaign_3_board_with_towers");
            } else if (!wave_shot && waves.wave_started && waves.wave + 1 >= waves.wave_count / 2 &&
                       w.resource<const ew::SimResource>().enemies.size() >= 6) {
                wave_shot = p.screenshot("campaign_4_mid_wave");
            }
        },
        3000);
    ASSERT_TRUE(won) << player.play().actions_done << " actions done";
    // The script goes on as the gold allows; a won level has seen several towers and upgrades.
    EXPECT_GE(player.play().towers_built, 3u);
    EXPECT_GE(player.play().upgrades, 1u);
    EXPECT_TRUE(player.play().problems.empty()) << player.play().problems.front();
    EXPECT_EQ(player.play().waves_called + player.play().waves_by_themselves,
              w.resource<const ew::WaveStatus>().wave_count);
    // One wave may still beat the player to it: its countdown can run out while an upgrade is
    // being clicked at a full second of battle a frame.
    EXPECT_LE(player.play().waves_by_themselves, 1u) << "the waves called with the button";
    EXPECT_TRUE(board_shot && wave_shot);

    // The result screen comes up over the end of the victory show.
    const auto next_level = [&] { return p.button_of<ew::UiAction::NextLevel>(); };
    ASSERT_TRUE(
        p.wait_until([&] { return !p.marked<ew::ResultRoot>().is_null() && !next_level().is_null(); }, 600));
    p.frames(30);
    EXPECT_TRUE(p.screenshot("campaign_5_result"));

    const std::string text = ew::test::file_bytes(home.path() / "emberwall" / "save.json");
    ASSERT_FALSE(text.empty()) << "save.json written";
    const auto saved = ew::parse_save(text);
    ASSERT_TRUE(saved.ok());
    EXPECT_GE(saved.value().level_stars(0, difficulty), 1);
    EXPECT_EQ(saved.value().level_stars(0, difficulty),
              w.resource<const ew::SaveData>().level_stars(0, difficulty));
    EXPECT_GE(saved.value().unlocked_levels, 2u) << "the second level is open";
    EXPECT_TRUE(saved.value().tutorial_done);
}

} // namespace

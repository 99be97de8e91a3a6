// Entering Victory records the battle in the save: stars by lives kept, the next level opened
// and the achievements; the result screen then offers the level just opened. A Gauntlet battle,
// god mode and the automatic player record nothing but the last-victory stars.

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "save/save_data.hpp"
#include "save/victory_records.hpp"
#include "state/battle_resources.hpp"
#include "state/dev_switches.hpp"
#include "ui_test_app.hpp"

namespace {

using ew::GameState;

// A battle won on normal with `lives` of 20 left.
struct Win {
    // Zero-based: a win on level 0 is the one that opens the level shown to the player as level 2.
    std::uint64_t level = 0;
    std::int32_t lives = 20;
};

// The results must be in the resources before Victory is entered, because entering that state is
// what records them. The game should already be in Gameplay, as each test here arranges first.
void win(ui_test::UiTestApp& ui, Win w) {
    ui.world().resource<ew::LevelState>().level = w.level;
    ui.world().resource<ew::LevelState>().difficulty = 1;
    ui.world().resource<ew::BattleCounters>().lives = w.lives;
    ui.world().resource<ew::BattleCounters>().max_lives = 20;
    ui.set_state(GameState::Victory);
    // The tests read the save, the last-victory stars and the result screen's buttons straight
    // afterwards, so the frames have to run here.
    ui.frames(2);
}

TEST(VictoryProgress, AWonLevelKeepsItsStarsAndOpensTheNext) {
    struct Case {
        std::int32_t lives;
        std::uint8_t stars;
    };
    // The edges of the star rule: all 20 lives give three stars, exactly half (10 of 20) still
    // gives two, and one fewer gives one.
    for (const Case c : {Case{20, 3}, Case{10, 2}, Case{9, 1}}) {
        ui_test::UiTestApp ui;
        ui.set_state(GameState::Gameplay);
        ui.frames(1);
        win(ui, {0, c.lives});
        const ew::SaveData& save = ui.world().resource<const ew::SaveData>();
        EXPECT_EQ(save.level_stars(0, 1), c.stars) << c.lives << " lives";
        EXPECT_EQ(ui.world().resource<const ew::LastVictory>().stars, c.stars);
        // A new save has one level open, so 2 means that this win opened exactly one more.
        EXPECT_EQ(save.unlocked_levels, 2u);
        EXPECT_EQ(save.achievements.count("first_victory"), 1u);
        EXPECT_EQ(save.achievements.count("flawless"), c.lives == 20 ? 1u : 0u);
        EXPECT_FALSE(ui.button_labelled("Next Level").is_null()) << "the result screen offers level 2";
    }
}

TEST(VictoryProgress, AReplayNeverLowersTheStars) {
    ew::SaveData before;
    before.record_victory(0, 1, 3, 16);
    ui_test::UiTestApp ui(before);
    ui.set_state(GameState::Gameplay);
    ui.frames(1);
    win(ui, {0, 5});
    EXPECT_EQ(ui.world().resource<const ew::SaveData>().level_stars(0, 1), 3);
    // The two values part here: 5 of 20 lives earn one star for this battle, while the save keeps
    // the best result, three.
    EXPECT_EQ(ui.world().resource<const ew::LastVictory>().stars, 1);
}

TEST(VictoryProgress, NothingIsRecordedForAGauntletBattleGodModeOrTheAutopilot) {
    const std::vector<std::function<void(eng::World&)>> unrecorded = {
        [](eng::World& w) {
            w.resource<ew::LevelState>().gauntlet = ew::GauntletLives{20, 20};
        },
        [](eng::World& w) { w.insert_resource(ew::GodMode{true}); },
        [](eng::World& w) { w.insert_resource(ew::Autopilot{true}); },
    };
    for (std::size_t i = 0; i < unrecorded.size(); ++i) {
        ui_test::UiTestApp ui;
        ui.set_state(GameState::Gameplay);
        ui.frames(1);
        // Applied once the battle is running and before win(), which leaves these switches alone,
        // so the switch is in force when Victory is entered.
        unrecorded[i](ui.world());
        win(ui, {0, 20});
        const ew::SaveData& save = ui.world().resource<const ew::SaveData>();
        EXPECT_EQ(save.level_stars(0, 1), 0) << "case " << i;
        EXPECT_EQ(save.unlocked_levels, 1u) << "case " << i;
        EXPECT_TRUE(save.achievements.empty()) << "case " << i;
        // The stars for the result screen are still worked out from the lives, 20 of 20, even
        // though the save stays untouched.
        EXPECT_EQ(ui.world().resource<const ew::LastVictory>().stars, 3) << "case " << i;
    }
}

} // namespace

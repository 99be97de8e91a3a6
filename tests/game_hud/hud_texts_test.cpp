// The HUD's words: the wave panel's status line and counter, the start-wave label, the title with
// its challenge, the counters and the selected tower's panel texts per stage.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/hud/build_bar_rules.hpp"
#include "ui/hud/hud_numbers.hpp"
#include "ui/hud/hud_texts.hpp"

namespace {

using ew::HudTextKind;
using ew::WaveStatus;

// Calls the text and number functions directly on hand-filled inputs, without a world or a layout.
// waves and base_tower build those inputs, and hud_text picks out one string by its kind. Several
// tests keep a single HudTextInputs and change it step by step, so later expectations rest on the
// assignments before them. The last two tests cover number rounding, card numbering and build
// prices.
WaveStatus waves(bool started, std::uint64_t wave, std::uint64_t active, std::uint64_t total,
                 std::optional<float> next_in = std::nullopt) {
    WaveStatus w;
    w.wave_started = started;
    w.wave = wave;
    w.active_spawns = active;
    w.wave_count = total;
    w.next_wave_in = next_in;
    return w;
}

TEST(HudTexts, StatusLineAndStartLabelFollowTheWaves) {
    struct Case {
        WaveStatus w;
        const char* status;
        const char* label;
        const char* counter;
    };
    // The wave index counts from zero, so a started wave 3 shows as 4, while before the start the
    // counter shows 0. The countdown rounds up: 2.01 gives 3s and 3.2 gives 4s. An active spawn
    // turns the label into the early call, unless index plus one reaches the total, as 9 of 10
    // does; a level with no waves counts as being at its last.
    const std::vector<Case> cases = {
        {waves(false, 0, 0, 10), "Build your defenses, then start the first wave", "Start Wave",
         "Wave 0 / 10"},
        {waves(true, 0, 1, 10), "Enemies approaching", "Call Early +50", "Wave 1 / 10"},
        {waves(true, 3, 2, 10), "2 waves attacking at once!", "Call Early +50", "Wave 4 / 10"},
        {waves(true, 3, 0, 10, 3.0f), "Next wave in 3s", "Next Wave", "Wave 4 / 10"},
        {waves(true, 3, 0, 10, 2.01f), "Next wave in 3s", "Next Wave", "Wave 4 / 10"},
        {waves(true, 3, 0, 10, 3.2f), "Next wave in 4s", "Next Wave", "Wave 4 / 10"},
        {waves(true, 4, 0, 10), "Clear the field", "Next Wave", "Wave 5 / 10"},
        // The last wave started: the button says so even while it still spawns.
        {waves(true, 9, 1, 10), "Enemies approaching", "Final Wave", "Wave 10 / 10"},
        {waves(false, 0, 0, 0), "Build your defenses, then start the first wave", "Final Wave", "Wave 0 / 0"},
    };
    for (const Case& c : cases) {
        ew::HudTextInputs in;
        in.waves = c.w;
        // The total sits in two fields; both get the same number so that the texts agree on which
        // wave is last.
        in.level_waves = c.w.wave_count;
        EXPECT_EQ(ew::hud_text(HudTextKind::StatusLine, in), c.status);
        EXPECT_EQ(ew::hud_text(HudTextKind::StartWaveLabel, in), c.label);
        EXPECT_EQ(ew::hud_text(HudTextKind::WaveCounter, in), c.counter);
    }
}

TEST(HudTexts, CountersTitleSpeedAndFps) {
    ew::HudTextInputs in;
    // Lives of -3 must show as 0. Gold is the third value and score the fourth; the second is not
    // checked here.
    in.counters = {-3, 20, 150, 1234};
    in.level_name = "Old Mill";
    EXPECT_EQ(ew::hud_text(HudTextKind::Lives, in), "0");
    EXPECT_EQ(ew::hud_text(HudTextKind::Gold, in), "150");
    EXPECT_EQ(ew::hud_text(HudTextKind::Score, in), "1234");
    EXPECT_EQ(ew::hud_text(HudTextKind::LevelTitle, in), "Old Mill");
    in.challenge = ew::sim::ChallengeKind::Heroic;
    // The challenge is appended only once it is set; before that the title is the bare level name.
    EXPECT_EQ(ew::hud_text(HudTextKind::LevelTitle, in), "Old Mill  \u00b7  CHALLENGE: Heroic");
    EXPECT_EQ(ew::hud_text(HudTextKind::Speed, in), "1x");
    in.speed = 4.0f;
    EXPECT_EQ(ew::hud_text(HudTextKind::Speed, in), "4x");
    in.fps = 59.5f;
    // The rate is already known here, yet the text stays empty until show_fps is switched on.
    EXPECT_EQ(ew::hud_text(HudTextKind::Fps, in), "");
    in.show_fps = true;
    EXPECT_EQ(ew::hud_text(HudTextKind::Fps, in), "60 FPS"); // 59.5 ties to the even 60
}

// A first-stage tower that can still be upgraded. Its damage of 12 and range of 4 lead to the
// preview "+4 dmg" and "+0.6 range" expected below.
ew::Tower base_tower() {
    ew::Tower t;
    t.id = "archer";
    t.name = "Archer Tower";
    t.stage = 1;
    t.damage = 12.0f;
    t.range = 4.0f;
    t.fire_rate = 1.5f;
    t.upgrade_cost = 48;
    t.refund = 42;
    t.can_upgrade = true;
    return t;
}

TEST(HudTexts, TowerPanelPerStage) {
    ew::sim::TowerConfig record;
    record.id = "archer";
    // Two branches make 0 and 1 the valid indexes; only the second is given a name.
    record.branches.resize(2);
    record.branches[1].name = "Longbow";
    ew::HudTextInputs in;
    const std::vector<HudTextKind> tower_kinds = {HudTextKind::TowerName,  HudTextKind::TowerLevel,
                                                  HudTextKind::TowerStats, HudTextKind::UpgradePreview,
                                                  HudTextKind::Targeting,  HudTextKind::UpgradeCost,
                                                  HudTextKind::SellLabel};
    // in.tower is still null here, and each of these kinds must answer with an empty string rather
    // than read through it.
    for (HudTextKind k : tower_kinds)
        EXPECT_EQ(ew::hud_text(k, in), "") << "no tower selected, kind " << int(k);

    ew::Tower t = base_tower();
    // The inputs hold a pointer, so the later edits to t are seen without assigning it again; t
    // has to outlive the calls.
    in.tower = &t;
    in.record = &record;
    EXPECT_EQ(ew::hud_text(HudTextKind::TowerName, in), "Archer Tower");
    EXPECT_EQ(ew::hud_text(HudTextKind::TowerLevel, in), "Level 1");
    EXPECT_EQ(ew::hud_text(HudTextKind::UpgradePreview, in), "+4 dmg\n+0.6 range");
    EXPECT_EQ(ew::hud_text(HudTextKind::UpgradeCost, in), "Upgrade 48");
    EXPECT_EQ(ew::hud_text(HudTextKind::SellLabel, in), "Sell 42");
    EXPECT_EQ(ew::hud_text(HudTextKind::Targeting, in), "Target: First");
    // Arming changes only the wording: the refund stays 42.
    in.sell_armed = true;
    EXPECT_EQ(ew::hud_text(HudTextKind::SellLabel, in), "Confirm +42");

    t.stage = 2;
    // With no further plain upgrade the preview is empty, although the tower is only at stage 2.
    t.can_upgrade = false;
    // Mode 0, the default, reads "First" and mode 2 reads "Strongest".
    t.target_mode = 2;
    EXPECT_EQ(ew::hud_text(HudTextKind::TowerLevel, in), "Level 2");
    EXPECT_EQ(ew::hud_text(HudTextKind::UpgradePreview, in), "");
    EXPECT_EQ(ew::hud_text(HudTextKind::Targeting, in), "Target: Strongest");

    t.stage = 3;
    // From stage 3 the branch name replaces the level number; index 1 is the second branch,
    // "Longbow".
    t.branch = 1;
    EXPECT_EQ(ew::hud_text(HudTextKind::TowerLevel, in), "Longbow \u00b7 Max level");
    t.branch = 5; // no such branch: the stage is shown instead
    EXPECT_EQ(ew::hud_text(HudTextKind::TowerLevel, in), "Level 3");
}

TEST(HudNumbers, HalvesGoToTheEvenDigitAndTheSignIsKept) {
    // 4.25, 12.5 and 13.5 are exact in binary, so these are true ties: they go to 4.2, 12 and 14.
    EXPECT_EQ(ew::fixed_text(4.25f, 1), "4.2");
    EXPECT_EQ(ew::fixed_text(12.5f, 0), "12");
    EXPECT_EQ(ew::fixed_text(13.5f, 0), "14");
    EXPECT_EQ(ew::signed_fixed_text(0.0f, 0), "+0");
    EXPECT_EQ(ew::signed_fixed_text(-0.0f, 0), "+0");
    // The sign comes from the value before rounding, so -0.3 keeps its minus at zero decimals,
    // while negative zero counts as not negative and gets a plus.
    EXPECT_EQ(ew::signed_fixed_text(-0.3f, 0), "-0");
    EXPECT_EQ(ew::signed_fixed_text(25.0f, 0), "+25");
    EXPECT_EQ(ew::signed_fixed_text(-20.0f, 0), "-20");
}

TEST(BuildBar, UnlockedCardsAreNumberedInConfigurationOrder) {
    std::vector<ew::sim::TowerConfig> towers(4);
    const char* ids[] = {"a", "b", "c", "d"};
    const std::uint64_t unlocks[] = {0, 0, 2, 5};
    for (int i = 0; i < 4; ++i) {
        towers[i].id = ids[i];
        towers[i].unlock_level = unlocks[i];
    }
    // At level 2 the unlock levels 0, 0 and 2 pass and 5 does not, so the bound is inclusive.
    const auto unlocked = ew::collect_unlocked_tower_ids(towers, 2);
    EXPECT_EQ(unlocked, (std::vector<std::string>{"a", "b", "c"}));
    // The label is the position among the unlocked ids, counted from 1; an id outside that list
    // gets an empty label.
    EXPECT_EQ(ew::build_hotkey_label(unlocked, "a"), "1");
    EXPECT_EQ(ew::build_hotkey_label(unlocked, "c"), "3");
    EXPECT_EQ(ew::build_hotkey_label(unlocked, "d"), "");
    EXPECT_TRUE(ew::collect_unlocked_tower_ids({}, 9).empty());

    ew::sim::GameConfig config;
    config.towers = towers;
    // The configuration holds its own copy of the towers, so this price does not touch the vector
    // above.
    config.towers[1].cost = 70;
    EXPECT_EQ(ew::build_price(config, "b"), 70);
    // An unknown id costs 0 instead of failing.
    EXPECT_EQ(ew::build_price(config, "nothing"), 0);
}

} // namespace

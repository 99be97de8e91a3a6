// The Gauntlet requests applied to the save, the flow and the menu screen, without the game
// around them: starting runs and their refusals, the run requests, abandoning and finishing.

#include <gtest/gtest.h>

#include <variant>

#include "gauntlet_fixtures.hpp"
#include "ui/gauntlet/gauntlet_flow.hpp"

namespace {

using ew::GauntletAction;
using Kind = ew::GauntletAction::Kind;
using ew::run::Pending;

constexpr std::uint32_t today = 20454;
// Twelve hours into the day, so day_number(noon) is today and neither midnight is near.
const ew::WallTime noon{false, today * 86400ull + 43200, 123};

// Holds what a request may change, so that a test can apply several in a row and look at the sum
// of their effects.
struct Requests {
    ew::SaveData save;
    ew::Flow flow;
    ew::UiScreen screen;
    bool active_is_base = true;
    bool save_touched = false;
    bool screen_touched = false;

    void apply(Kind kind, std::optional<std::size_t> index = std::nullopt) {
        // A new scope is built for each request. It refers to the members here, so changes to the
        // save, flow and screen outlast it.
        ew::RequestScope scope{save, flow, screen, *gauntlet_test::shipped_config(), active_is_base, noon};
        ew::apply_gauntlet_request(GauntletAction{kind, index}, scope);
        // Each scope reports only its own request, so the flags are gathered with "or" and stay
        // set once raised.
        save_touched = save_touched || scope.save_touched;
        screen_touched = screen_touched || scope.screen_touched;
    }
};

TEST(StartingRuns, TwoNewRunsInOneFrameMakeOneRun) {
    Requests r;
    r.apply(Kind::NewRun);
    ASSERT_TRUE(r.save.run.has_value());
    // A copy, not a reference, since the second request works on the same save.
    const ew::run::RunState first = *r.save.run;
    EXPECT_EQ(first.seed, ew::new_run_seed(noon));
    // An empty day marks an ordinary run; a daily run carries its day number here.
    EXPECT_FALSE(first.daily.has_value());
    EXPECT_TRUE(std::holds_alternative<Pending::Map>(first.pending.value));
    r.apply(Kind::NewRun);
    EXPECT_EQ(*r.save.run, first);
    EXPECT_TRUE(r.save_touched);
}

TEST(StartingRuns, DailyRunOncePerUtcDay) {
    struct Case {
        const char* what;
        std::optional<ew::DailyResult> daily;
        bool run_in_progress;
        bool starts;
    };
    // A daily run starts only when no run is in progress and the recorded result is not from
    // today. Yesterday's record has day today - 1 and does not block it; the score plays no part.
    const Case cases[] = {
        {"nothing recorded", std::nullopt, false, true},
        {"yesterday's run recorded", ew::DailyResult{today - 1, 900}, false, true},
        {"today's run finished", ew::DailyResult{today, 900}, false, false},
        {"a run in progress", std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        Requests r;
        r.save.daily = c.daily;
        if (c.run_in_progress)
            r.save.run = gauntlet_test::fresh_run(3);
        // Taken before the request, so a refusal can be checked as "nothing changed" both with and
        // without a run in the save.
        const std::optional<ew::run::RunState> before = r.save.run;
        r.apply(Kind::DailyRun);
        if (c.starts) {
            ASSERT_TRUE(r.save.run.has_value()) << c.what;
            EXPECT_EQ(r.save.run->daily, today) << c.what;
            EXPECT_EQ(r.save.run->seed, ew::daily_seed(today)) << c.what;
        } else {
            EXPECT_EQ(r.save.run, before) << c.what;
        }
        // Asked for even on a refusal, so the menu is rebuilt from the save either way.
        EXPECT_TRUE(r.flow.rebuild) << c.what;
    }
}

TEST(StartingRuns, TheDailyRunIsTheSameForEveryPlayerThatDay) {
    Requests a;
    Requests b;
    a.apply(Kind::DailyRun);
    b.apply(Kind::DailyRun);
    // Compares the whole run state, so any field that differed between two fresh saves would show,
    // not just the seed.
    EXPECT_EQ(*a.save.run, *b.save.run);
}

TEST(RunRequests, WithoutARunTouchTheSaveAndDoNothingElse) {
    for (Kind kind : {Kind::ChooseNode, Kind::EnterBattle, Kind::TakeReward, Kind::BuyOffer, Kind::MendWalls,
                      Kind::LeaveShop, Kind::ChooseEvent, Kind::ConfirmAbandon, Kind::FinishRun}) {
        Requests r;
        // The index is given to every kind, so those that need one are not turned away for lacking
        // it.
        r.apply(kind, 0);
        EXPECT_FALSE(r.save.run.has_value());
        // The flag says that a request reached the save, not that the save now differs.
        EXPECT_TRUE(r.save_touched);
        EXPECT_FALSE(r.flow.pending_level.has_value());
        // FinishRun is in the list too: without a run there is nothing to count.
        EXPECT_EQ(r.save.gauntlet_runs, 0u);
    }
}

TEST(RunRequests, EnterBattleHandsTheGeneratedConfigurationOver) {
    Requests r;
    r.save.run = gauntlet_test::fresh_run();
    const auto node = gauntlet_test::first_floor_node(*r.save.run, ew::run::NodeKind::Battle);
    ASSERT_TRUE(node.has_value());
    // Choosing has to come first: it makes the battle on that node the pending step, which
    // EnterBattle then acts on.
    r.apply(Kind::ChooseNode, *node);
    r.apply(Kind::EnterBattle);
    EXPECT_TRUE(r.save.run->battle_started);
    ASSERT_TRUE(r.flow.battle_config.has_value());
    ASSERT_TRUE(r.flow.pending_level.has_value());
    // The pending level is an index into the levels of the generated configuration, so the two
    // must be handed over together. It is not the level_id, which is 1000 or more for generated
    // levels.
    EXPECT_LT(*r.flow.pending_level, r.flow.battle_config->levels.size());
    EXPECT_GE(r.flow.battle_config->levels[*r.flow.pending_level].level_id, 1000u);
}

TEST(RunRequests, APendingBattleOnANodePastTheListStartsNoBattle) {
    Requests r;
    r.save.run = gauntlet_test::fresh_run();
    // Written into the run directly, as choosing a node could not produce this state. Node 999
    // must be refused before it is used as an index, leaving both the level and the configuration
    // unset.
    r.save.run->pending = Pending{Pending::Battle{999}};
    r.apply(Kind::EnterBattle);
    EXPECT_FALSE(r.flow.pending_level.has_value());
    EXPECT_FALSE(r.flow.battle_config.has_value());
}

TEST(Abandoning, ThePromptThenAFinishedLostRun) {
    Requests r;
    r.save.run = gauntlet_test::fresh_run();
    // Asking only raises the prompt. The run itself changes on ConfirmAbandon, so KeepGoing has
    // just the flag to clear.
    r.apply(Kind::AskAbandon);
    EXPECT_TRUE(r.flow.confirm_abandon);
    r.apply(Kind::KeepGoing);
    EXPECT_FALSE(r.flow.confirm_abandon);
    EXPECT_TRUE(std::holds_alternative<Pending::Map>(r.save.run->pending.value));
    r.apply(Kind::AskAbandon);
    r.apply(Kind::ConfirmAbandon);
    EXPECT_FALSE(r.flow.confirm_abandon);
    // Abandoning does not remove the run: it waits as a finished defeat, still in the save, until
    // FinishRun records and removes it.
    const auto* finished = std::get_if<Pending::Finished>(&r.save.run->pending.value);
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->outcome, ew::run::RunOutcome::Defeat);
}

TEST(Finishing, RecordsTheScoreAndRemovesTheRun) {
    struct Case {
        const char* what;
        std::optional<std::uint32_t> daily_day;
        std::uint32_t best_before;
        std::optional<ew::DailyResult> daily_before;
        std::uint32_t best_after;
        std::optional<ew::DailyResult> daily_after;
    };
    // The run below scores 2 x 1000 + 130 + 12 x 20 = 2370.
    const Case cases[] = {
        {"a new best", std::nullopt, 1000, std::nullopt, 2370, std::nullopt},
        {"below the best", std::nullopt, 5000, std::nullopt, 5000, std::nullopt},
        {"a daily run overwrites a better earlier day", today, 9000, ew::DailyResult{today - 3, 9000}, 9000,
         ew::DailyResult{today, 2370}},
    };
    // The best score only ever rises, but the daily result holds the latest day. In the last row
    // 9000 therefore stays the best while the daily record drops to 2370.
    for (const Case& c : cases) {
        Requests r;
        r.save.run = gauntlet_test::fresh_run(5, c.daily_day);
        r.save.run->battles_won = 2;
        r.save.run->renown = 130;
        r.save.run->lives = 12;
        r.save.gauntlet_best = c.best_before;
        // Starts above zero to show that finishing adds one to the count, not that it sets it.
        r.save.gauntlet_runs = 4;
        r.save.daily = c.daily_before;
        r.apply(Kind::FinishRun);
        EXPECT_FALSE(r.save.run.has_value()) << c.what;
        EXPECT_EQ(r.save.gauntlet_best, c.best_after) << c.what;
        EXPECT_EQ(r.save.gauntlet_runs, 5u) << c.what;
        EXPECT_EQ(r.save.daily, c.daily_after) << c.what;
    }
}

TEST(Finishing, WhateverTheRunWaitsFor) {
    Requests r;
    r.save.run = gauntlet_test::fresh_run();
    // This run still waits on the map. Finishing does not ask for a finished state first, so it is
    // recorded and removed all the same.
    r.apply(Kind::FinishRun);
    EXPECT_FALSE(r.save.run.has_value());
    EXPECT_EQ(r.save.gauntlet_runs, 1u);
    // A repeated request finds no run and must not count it twice.
    r.apply(Kind::FinishRun);
    EXPECT_EQ(r.save.gauntlet_runs, 1u);
}

TEST(Screens, OpenAndBack) {
    Requests r;
    // Set beforehand, so that opening the Gauntlet is seen to close the settings.
    r.screen.settings_open = true;
    r.apply(Kind::OpenGauntlet);
    EXPECT_EQ(r.screen.screen, ew::MenuScreen::Gauntlet);
    EXPECT_FALSE(r.screen.settings_open);
    EXPECT_TRUE(r.screen_touched);
    // Back must also drop an open prompt, or it would be showing again on the next visit.
    r.flow.confirm_abandon = true;
    r.apply(Kind::Back);
    EXPECT_EQ(r.screen.screen, ew::MenuScreen::MainMenu);
    EXPECT_FALSE(r.flow.confirm_abandon);
    EXPECT_FALSE(r.flow.to_campaign); // the campaign configuration is already in place
    // With another configuration installed, the same request now asks for the campaign's to be put
    // back.
    r.active_is_base = false;
    r.apply(Kind::Back);
    EXPECT_TRUE(r.flow.to_campaign);
}

TEST(ConfigGuard, OrdinaryMenusWithAGauntletConfigurationInstalled) {
    using ew::GameState;
    using ew::MenuScreen;
    struct Case {
        GameState state;
        MenuScreen screen;
        bool pending;
        bool active_is_base;
        bool needed;
    };
    // The campaign configuration is needed only in the main menu state, on a screen other than the
    // Gauntlet, with no level pending and another configuration installed. The refusing rows break
    // these conditions in turn: a pending level, for example, is about to use the installed
    // configuration, so it must not be swapped out.
    const Case cases[] = {
        {GameState::MainMenu, MenuScreen::MainMenu, false, false, true},
        {GameState::MainMenu, MenuScreen::LevelSelect, false, false, true},
        {GameState::MainMenu, MenuScreen::Credits, false, false, true},
        {GameState::MainMenu, MenuScreen::Gauntlet, false, false, false},
        {GameState::MainMenu, MenuScreen::MainMenu, true, false, false},
        {GameState::MainMenu, MenuScreen::MainMenu, false, true, false},
        {GameState::Gameplay, MenuScreen::None, false, false, false},
        {GameState::Paused, MenuScreen::MainMenu, false, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ew::campaign_config_needed(c.state, {false, false, c.screen}, c.pending, c.active_is_base),
                  c.needed)
            << static_cast<int>(c.state) << " " << static_cast<int>(c.screen);
}

} // namespace

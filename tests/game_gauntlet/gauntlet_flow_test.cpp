// The Gauntlet flow in the assembled game, headless: the overlay and its panels, the hand-over
// of a run battle and back, the configuration swap and its guard, Escape and the abandon prompt,
// a run resumed from the save, and damaged runs.

#include <gtest/gtest.h>

#include <variant>

#include "eng/app/state.hpp"
#include "eng/ecs/query.hpp"
#include "eng/input/input_state.hpp"
#include "ew/run/offers.hpp"
#include "gauntlet_fixtures.hpp"
#include "save/save_codec.hpp"
#include "state/battle_resources.hpp"
#include "ui/gauntlet/gauntlet_flow.hpp"
#include "ui/gauntlet/gauntlet_overlay.hpp"
#include "ui/menu_overlay.hpp"
#include "ui/theme.hpp"
#include "ui_test_app.hpp"

namespace {

using ew::GameState;
using ew::GauntletAction;
using Kind = ew::GauntletAction::Kind;
using ew::run::Pending;

ew::SaveData save_with(ew::run::RunState run) {
    ew::SaveData save;
    save.run = std::move(run);
    return save;
}

// Drives the assembled game from outside: a test queues requests or clicks buttons, runs frames so
// the game reacts, then reads the resources back. References from save() point into the world, so
// a value needed after a change is copied first, as the score is before Finish.
struct Gauntlet {
    ui_test::UiTestApp game;

    explicit Gauntlet(ew::SaveData save = {}) : game(std::move(save)) {}

    // A fresh run in the save, its first floor-0 battle chosen on the open overlay.
    struct FirstBattleChosen {};
    // Uses EXPECT because gtest's fatal ASSERT returns from the enclosing function, which a
    // constructor does not allow; value_or(0) lets the body run on after the reported failure.
    explicit Gauntlet(FirstBattleChosen) : Gauntlet(save_with(gauntlet_test::fresh_run())) {
        const auto node = gauntlet_test::first_floor_node(*save().run, ew::run::NodeKind::Battle);
        EXPECT_TRUE(node.has_value());
        request(Kind::OpenGauntlet);
        request(Kind::ChooseNode, node.value_or(0));
    }

    eng::World& world() { return game.world(); }
    GameState state() { return world().resource<const eng::State<GameState>>().current; }
    const ew::SaveData& save() { return world().resource<const ew::SaveData>(); }
    ew::MenuScreen screen() { return world().resource<const ew::UiScreen>().screen; }
    // Compares the two pointers, not their contents: the answer is true only while the active
    // configuration is the very object kept as the base, so an equal copy would count as swapped.
    bool active_is_base() {
        return world().resource<const ew::ConfigResource>().config ==
               world().resource<const ew::BaseConfig>().config;
    }

    // Queues the request and runs the frame that applies it (and the next, for state changes).
    void request(Kind kind, std::optional<std::size_t> index = std::nullopt, int frames = 2) {
        world().resource<ew::GauntletRequests>().queue.push_back(GauntletAction{kind, index});
        game.frames(frames);
    }
    // The press lives for one frame. Removing the input resource before the second frame keeps one
    // Escape from being read twice, which could close the abandon prompt and the overlay in a
    // single call.
    void press_escape() {
        eng::InputState input;
        input.keys.press(eng::KeyCode::Escape);
        world().insert_resource(std::move(input));
        game.frames(1);
        world().remove_resource<eng::InputState>();
        game.frames(1);
    }
    // Gives null for no panel and also for more than one, so a stale panel left beside a new one
    // fails a test just as a missing one does.
    eng::Entity panel() {
        auto all = world().query<eng::Entity, eng::With<ew::GauntletPanel>>().entities();
        return all.size() == 1 ? all.front() : eng::Entity::null();
    }
    bool overlay_shown() {
        auto roots = world().query<eng::Entity, eng::With<ew::GauntletRoot>>().entities();
        return roots.size() == 1 && game.shown(roots.front());
    }
    // The road map's button for node n.
    eng::Entity node_button(std::uint64_t n) {
        // Kind and index are compared together, so only a button for this very node matches; null
        // stays when there is none.
        eng::Entity found = eng::Entity::null();
        world().query<eng::Entity, const ew::UiAction>().each([&](eng::Entity e, const ew::UiAction& a) {
            const auto* g = a.get<ew::UiAction::Gauntlet>();
            if (g != nullptr && g->action == GauntletAction{Kind::ChooseNode, n})
                found = e;
        });
        return found;
    }
    bool shows(const std::string& text) {
        for (const std::string& t : ui_test::texts_under(world(), panel()))
            if (t == text)
                return true;
        return false;
    }
};

TEST(GauntletOverlay, OpensOnTheStartPanelAndEscapeGoesBack) {
    Gauntlet g;
    EXPECT_FALSE(g.overlay_shown());
    g.request(Kind::OpenGauntlet);
    EXPECT_TRUE(g.overlay_shown());
    EXPECT_TRUE(g.shows("New Run"));
    EXPECT_TRUE(g.shows("Play Today's Run!"));
    EXPECT_FALSE(g.game.button_labelled("Begin").is_null());
    g.press_escape();
    EXPECT_EQ(g.screen(), ew::MenuScreen::MainMenu);
    EXPECT_FALSE(g.overlay_shown());
}

TEST(GauntletOverlay, ARunInTheSaveShowsItsPanelDirectly) {
    Gauntlet g(save_with(gauntlet_test::fresh_run()));
    g.request(Kind::OpenGauntlet);
    EXPECT_TRUE(g.shows("Choose your road: a glowing node above your last one."));
    EXPECT_FALSE(g.shows("New Run"));
}

TEST(GauntletOverlay, OnlyAGlowingNodeCanBeClicked) {
    Gauntlet g(save_with(gauntlet_test::fresh_run()));
    g.request(Kind::OpenGauntlet);
    const std::uint64_t boss = g.save().run->nodes.size() - 1;
    const eng::Entity locked = g.node_button(boss);
    ASSERT_FALSE(locked.is_null());
    // A locked node still has a button, marked Disabled. The click that follows must leave the run
    // without a position.
    EXPECT_NE(g.world().get<ew::Disabled>(locked), nullptr);
    g.game.click(locked);
    g.game.frames(1);
    EXPECT_FALSE(g.save().run->at.has_value());
    const std::uint64_t open = g.save().run->reachable_nodes().front();
    g.game.click(g.node_button(open));
    g.game.frames(1);
    EXPECT_EQ(g.save().run->at, open);
}

// The prompt takes the place of the run panel's heading, and each Escape undoes one layer: the
// first returns to the run, the second to the main menu.
TEST(GauntletOverlay, EscapeClosesTheAbandonPromptFirst) {
    Gauntlet g(save_with(gauntlet_test::fresh_run()));
    g.request(Kind::OpenGauntlet);
    g.request(Kind::AskAbandon);
    EXPECT_TRUE(g.shows("Abandon this run?"));
    EXPECT_FALSE(g.shows("THE GAUNTLET"));
    g.press_escape();
    EXPECT_EQ(g.screen(), ew::MenuScreen::Gauntlet);
    EXPECT_FALSE(g.shows("Abandon this run?"));
    EXPECT_TRUE(g.shows("THE GAUNTLET"));
    g.press_escape();
    EXPECT_EQ(g.screen(), ew::MenuScreen::MainMenu);
}

// Abandoning and recording are two steps. After Abandon the run stays in the save as a finished
// one, so its panel can show the result; Finish then makes the score the new best, raises the run
// count to one and clears the run.
TEST(GauntletOverlay, AbandonThenFinishRecordsTheRun) {
    Gauntlet g(save_with(gauntlet_test::fresh_run()));
    g.request(Kind::OpenGauntlet);
    g.request(Kind::AskAbandon);
    g.game.click(g.game.button_labelled("Abandon"));
    g.game.frames(1);
    EXPECT_TRUE(g.shows("The Run Is Over"));
    EXPECT_TRUE(g.shows("A new best score!"));
    // Read before Finish, which empties the run this score is computed from.
    const std::uint32_t score = g.save().run->score();
    g.game.click(g.game.button_labelled("Finish"));
    g.game.frames(1);
    EXPECT_FALSE(g.save().run.has_value());
    EXPECT_EQ(g.save().gauntlet_best, score);
    EXPECT_EQ(g.save().gauntlet_runs, 1u);
    EXPECT_TRUE(g.shows("New Run"));
}

TEST(GauntletBattle, EnteringSwapsTheConfigurationAndStartsTheBattleInOneFrame) {
    Gauntlet g{Gauntlet::FirstBattleChosen{}};
    EXPECT_TRUE(g.shows("Enter Battle"));
    // A single frame is the point here: configuration, level state and screen must have changed
    // together by its end, while the state Gameplay is checked one frame later.
    g.request(Kind::EnterBattle, std::nullopt, 1);
    EXPECT_FALSE(g.active_is_base());
    EXPECT_EQ(g.screen(), ew::MenuScreen::None);
    const ew::LevelState& level = g.world().resource<const ew::LevelState>();
    ASSERT_TRUE(level.gauntlet.has_value());
    EXPECT_EQ(level.gauntlet->lives, g.save().run->lives);
    // The level index only has meaning within the active configuration; finding an id of 1000 or
    // more there shows that the index and the swapped configuration belong together.
    EXPECT_GE(g.world().resource<const ew::ConfigResource>().config->levels[level.level].level_id, 1000u);
    g.game.frames(1);
    EXPECT_EQ(g.state(), GameState::Gameplay);
    EXPECT_FALSE(g.overlay_shown());
    // Campaign-only pause buttons are hidden in a run battle.
    g.world().query<const eng::ui::Node, eng::With<ew::NotInRun>>().each(
        [](const eng::ui::Node& n) { EXPECT_EQ(n.display, eng::ui::Display::None); });
}

TEST(GauntletBattle, VictoryLeadsToTheRewardAndBackRestoresTheCampaign) {
    Gauntlet g{Gauntlet::FirstBattleChosen{}};
    g.request(Kind::EnterBattle);
    // No battle is played: the counter is set by hand and the state is forced to Victory, and the
    // next frame must turn that into a pending reward and one battle won.
    g.world().resource<ew::BattleCounters>().lives = 17;
    g.game.set_state(GameState::Victory);
    g.game.frames(1);
    ASSERT_TRUE(std::holds_alternative<Pending::Reward>(g.save().run->pending.value));
    EXPECT_EQ(g.save().run->battles_won, 1u);
    EXPECT_FALSE(g.game.button_labelled("Continue").is_null());
    g.request(Kind::ReturnToMap);
    EXPECT_EQ(g.state(), GameState::MainMenu);
    EXPECT_EQ(g.screen(), ew::MenuScreen::Gauntlet);
    EXPECT_TRUE(g.shows("VICTORY"));
    EXPECT_FALSE(g.active_is_base()); // the run battle's field still stands behind the overlay
    // Going back must restore everything checked below in one frame: the active configuration,
    // level 0, a level state with no run data and a simulation on the campaign's levels. A level
    // index left from the run battle would point into the wrong list.
    g.request(Kind::Back, std::nullopt, 1);
    EXPECT_TRUE(g.active_is_base());
    EXPECT_EQ(g.world().resource<const ew::LevelState>().level, 0u);
    EXPECT_FALSE(g.world().resource<const ew::LevelState>().gauntlet.has_value());
    // Level 0 of the campaign stands behind the menu again.
    const ew::sim::Sim& behind = g.world().resource<const ew::SimResource>();
    EXPECT_EQ(behind.level, 0u);
    EXPECT_EQ(behind.config->levels.size(), g.world().resource<const ew::BaseConfig>().config->levels.size());
}

// A defeat leaves the run in the save with a Finished outcome instead of removing it, so the
// run-over panel still has a run to show.
TEST(GauntletBattle, ADefeatEndsTheRun) {
    Gauntlet g{Gauntlet::FirstBattleChosen{}};
    g.request(Kind::EnterBattle);
    g.game.set_state(GameState::GameOver);
    g.game.frames(1);
    const auto* finished = std::get_if<Pending::Finished>(&g.save().run->pending.value);
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->outcome, ew::run::RunOutcome::Defeat);
    g.request(Kind::ReturnToMap);
    EXPECT_TRUE(g.shows("The Run Is Over"));
}

TEST(ConfigGuard, AnOrdinaryMenuBringsTheCampaignBack) {
    Gauntlet g{Gauntlet::FirstBattleChosen{}};
    g.request(Kind::EnterBattle);
    ASSERT_FALSE(g.active_is_base());
    // The pause menu's "Main Menu" returns to the overlay with the battle still pending...
    g.game.perform(ew::UiAction::MainMenu{});
    g.game.frames(2);
    EXPECT_EQ(g.screen(), ew::MenuScreen::Gauntlet);
    EXPECT_FALSE(g.active_is_base());
    EXPECT_TRUE(g.shows("Enter Battle"));
    // Once the battle has been entered the choice is fixed, so the hint about other roads is gone.
    EXPECT_FALSE(g.shows("Or pick another glowing road on the map."));
    // ...and any ordinary menu reached from there restores the campaign.
    g.world().resource<ew::UiScreen>().screen = ew::MenuScreen::LevelSelect;
    g.game.frames(1);
    EXPECT_TRUE(g.active_is_base());
    EXPECT_EQ(g.world().resource<const ew::LevelState>().level, 0u);
}

TEST(SavedRun, ContinuesFromTheSave) {
    ew::SaveData saved;
    {
        // The first game ends with this block, so the second one can only know the run through the
        // saved data.
        Gauntlet g;
        g.request(Kind::OpenGauntlet);
        g.request(Kind::NewRun);
        ASSERT_TRUE(g.save().run.has_value());
        g.request(Kind::ChooseNode, g.save().run->reachable_nodes().front());
        // Quitting writes the save file; starting again reads it back.
        saved = ew::parse_save(ew::encode_save(g.save())).value();
        EXPECT_EQ(saved.run, g.save().run);
    }
    Gauntlet again(saved);
    again.request(Kind::OpenGauntlet);
    EXPECT_EQ(again.save().run, saved.run);
    EXPECT_NE(again.panel(), eng::Entity::null());
    EXPECT_FALSE(again.shows("New Run"));
}

TEST(DamagedRun, BadNodesAndRoadsAreSkippedAndABadBattleIsNone) {
    ew::run::RunState run = gauntlet_test::fresh_run();
    // Each number refers to something the run does not have: a road to 4242, a visited node 777, a
    // position 888 and a battle 999. The panel must read as for a fresh run, and trying to enter
    // the battle must change neither the state nor the configuration.
    run.nodes[0].next.push_back(4242);
    run.path = {0, 777};
    run.at = 888;
    run.pending = Pending{Pending::Battle{999}};
    Gauntlet g(save_with(std::move(run)));
    g.request(Kind::OpenGauntlet);
    EXPECT_TRUE(g.overlay_shown());
    EXPECT_TRUE(g.shows("Choose your road: a glowing node above your last one."));
    EXPECT_FALSE(g.shows("Enter Battle"));
    g.request(Kind::EnterBattle);
    EXPECT_EQ(g.state(), GameState::MainMenu);
    EXPECT_TRUE(g.active_is_base());
    // A shop whose sold marks are short counts the missing ones as not sold.
    ew::run::RunState shop = gauntlet_test::fresh_run();
    Pending::Shop offers;
    offers.offers = {ew::run::relic_card(ew::run::Relic::Tithe),
                     ew::run::relic_card(ew::run::Relic::WarChest)};
    shop.pending = Pending{offers};
    shop.renown = 500;
    Gauntlet s(save_with(std::move(shop)));
    s.request(Kind::OpenGauntlet);
    EXPECT_TRUE(s.shows("THE MERCHANT"));
    EXPECT_FALSE(s.game.button_labelled("Buy \xC2\xB7 90").is_null());
    // The keep is full, so the merchant's healing is greyed out and ignores a click.
    const eng::Entity mend = s.game.button_labelled("Mend the walls: +5 lives \xC2\xB7 30");
    ASSERT_FALSE(mend.is_null());
    EXPECT_NE(s.world().get<ew::Disabled>(mend), nullptr);
    s.game.click(mend);
    s.game.frames(1);
    // A click that went through would have cost 30 and left 470.
    EXPECT_EQ(s.save().run->renown, 500u);
    // Buying needs a mark for every offer; with them in place a purchase shows at once.
    std::get<Pending::Shop>(s.world().resource<ew::SaveData>().run->pending.value).sold = {false, false};
    s.game.frames(1);
    s.game.click(s.game.button_labelled("Buy \xC2\xB7 90"));
    s.game.frames(1);
    // One relic at 90 from 500 leaves 410.
    EXPECT_EQ(s.save().run->renown, 410u);
    EXPECT_TRUE(s.shows("Sold"));
}

} // namespace

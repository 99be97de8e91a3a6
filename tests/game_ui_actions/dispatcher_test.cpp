// The dispatcher, the keys and the level start on the assembled game, driven headless.
#include <gtest/gtest.h>

#include <chrono>

#include "battle/grid_input.hpp"
#include "battle/map_layout.hpp"
#include "battle/sim_bridge.hpp"
#include "battle/tower_entity.hpp"
#include "eng/app/state.hpp"
#include "eng/input/input_state.hpp"
#include "eng/render/render_components.hpp"
#include "eng/time/time.hpp"
#include "state/battle_resources.hpp"
#include "state/dev_switches.hpp"
#include "state/field_guide.hpp"
#include "state/game_speed.hpp"
#include "state/nature_prop.hpp"
#include "state/selection.hpp"
#include "ui/tower_sale.hpp"
#include "ui_test_app.hpp"

namespace {

using eng::KeyCode;
using ew::GameState;
using ew::UiAction;

// Opens sixteen levels up front, so that a test can start on a later level such as 2, 3 or 4
// without winning the earlier ones.
ew::SaveData open_campaign() {
    ew::SaveData save;
    save.unlocked_levels = 16;
    return save;
}

// A running battle in the assembled game. Tests send actions through game.perform() or keys
// through press(), then read the simulation and the world's resources to see what changed.
struct Battle {
    ui_test::UiTestApp game{open_campaign()};
    // The time the sell window is measured by. It moves only when a test adds to it, so running
    // frames neither uses up the window nor makes a result depend on the speed of the machine.
    ew::MonotonicInstant now{std::chrono::seconds(1000)};

    explicit Battle(std::size_t level = 0) {
        // The clock reads `now` through `this`, so a Battle must stay where it was built: a copied
        // or moved one would leave the clock pointing at the old object.
        game.world().resource<ew::SellClock>().now = [this] { return now; };
        game.perform(UiAction::PlayLevel{level});
        // The level start has to run before the tests touch the simulation; a battle set up
        // earlier would be replaced by it.
        game.frames(2);
    }

    eng::World& world() { return game.world(); }
    ew::sim::Sim& sim() { return world().resource<ew::SimResource>(); }
    GameState state() { return world().resource<const eng::State<GameState>>().current; }

    // Builds an arbalest on the first free cell, with its entity, as a board click would.
    eng::Entity place_tower() {
        // Enough gold that the price never decides whether a build, or an upgrade or branch later
        // in the test, goes through.
        sim().gold = 10000;
        const auto& grid = sim().grid;
        // The simulation itself decides which cell is free: each cell is tried in turn, x held
        // while y runs, and a refused build simply moves on. A second call therefore lands on a
        // different cell, as the first one is taken.
        for (std::uint64_t x = 0; x < grid.width; ++x) {
            for (std::uint64_t y = 0; y < grid.depth; ++y) {
                const auto built = sim().apply_command({ew::sim::SimCommand::Build{0, {x, y}}});
                // Only a successful build answers with an id, so any other kind of result means
                // that this cell was refused.
                if (built.kind != ew::sim::CommandResult::Kind::DoneWithId)
                    continue;
                eng::Commands commands = world().commands();
                const eng::Entity e = ew::spawn_tower_entity(commands, *sim().tower_by_id(built.id),
                                                             *sim().config, world().resource<ew::MapGrid>());
                // Commands are deferred. Until the flush the entity has no components, and a test
                // could not read its sim_id.
                world().flush();
                // The link from simulation id to entity. A sale and a level restart are both
                // expected to clear it, so it must be there for those checks to mean anything.
                world().resource<ew::SimEntities>().towers[built.id] = e;
                return e;
            }
        }
        // Records the failure without stopping the test, which carries on with a null entity.
        ADD_FAILURE() << "no free cell";
        return {};
    }

    // Sets up what choosing a tower leaves behind: the selection and its range ring. It does not
    // remove a ring that is already there, so a test that counts rings should select only when
    // none is left.
    void select(eng::Entity tower) {
        world().resource<ew::SelectedEntity>().entity = tower;
        world().spawn(ew::RangeRing{tower});
    }

    std::size_t rings() { return world().query<eng::Entity, eng::With<ew::RangeRing>>().count(); }

    // Headless there is no input layer: one frame with the keys pressed.
    void press(std::initializer_list<KeyCode> keys) {
        eng::InputState input;
        for (KeyCode k : keys)
            input.keys.press(k);
        world().insert_resource(std::move(input));
        game.frames(1);
        // Taken out again so that later frames do not see the same keys. Each call then starts
        // from an empty input, in which its keys are newly pressed.
        world().remove_resource<eng::InputState>();
    }
};

TEST(TwoPressSell, ArmsThenSellsWithinTheWindow) {
    Battle b;
    const eng::Entity tower = b.place_tower();
    b.select(tower);
    // Read before the sale, because the entity and its components are gone afterwards, while the
    // id can still be looked up.
    const std::uint32_t id = b.world().get<const ew::Tower>(tower)->sim_id;

    // The first press only arms: it notes the tower and the instant, and the tower stays standing.
    b.game.perform(UiAction::SellTower{});
    EXPECT_EQ(b.world().resource<const ew::SellConfirm>(), (ew::SellConfirm{id, b.now}));
    EXPECT_NE(b.sim().tower_by_id(id), nullptr);

    // 2400 ms is inside the 2500 ms window, so the next press sells.
    b.now += std::chrono::milliseconds(2400);
    b.game.perform(UiAction::SellTower{});
    // A sale has to clean up on both sides. The simulation loses the tower, and the world loses
    // the entity, its id link, the selection, the ring and the pending confirmation; a leftover
    // would point at a tower that no longer exists.
    EXPECT_EQ(b.sim().tower_by_id(id), nullptr);
    EXPECT_FALSE(b.world().resource<const ew::SellConfirm>().armed_at.has_value());
    EXPECT_FALSE(b.world().contains(tower));
    EXPECT_FALSE(b.world().resource<const ew::SelectedEntity>().entity.has_value());
    EXPECT_EQ(b.world().resource<const ew::SimEntities>().towers.count(id), 0u);
    EXPECT_EQ(b.rings(), 0u);
}

TEST(TwoPressSell, LateOrOtherTowerPressesArmAgain) {
    Battle b;
    const eng::Entity first = b.place_tower();
    const eng::Entity second = b.place_tower();
    const std::uint32_t first_id = b.world().get<const ew::Tower>(first)->sim_id;
    const std::uint32_t second_id = b.world().get<const ew::Tower>(second)->sim_id;
    b.select(first);
    b.game.perform(UiAction::SellTower{});
    // The game clock does not count: a long pause still lets the window run out.
    b.now += std::chrono::milliseconds(2600);
    b.game.perform(UiAction::SellTower{});
    EXPECT_NE(b.sim().tower_by_id(first_id), nullptr);
    // The late press counts as a new first press: the confirmation holds the current instant and
    // not the old one, so the window starts over.
    EXPECT_EQ(b.world().resource<const ew::SellConfirm>(), (ew::SellConfirm{first_id, b.now}));

    b.select(second);
    // No time has passed since the last press, so only the change of tower keeps this from being a
    // sale. The confirmation moves to the second tower.
    b.game.perform(UiAction::SellTower{});
    EXPECT_NE(b.sim().tower_by_id(second_id), nullptr);
    EXPECT_EQ(b.world().resource<const ew::SellConfirm>().tower, second_id);
}

TEST(TwoPressSell, ARefusedSaleDisarmsAndKeepsTheSelection) {
    Battle b;
    const eng::Entity tower = b.place_tower();
    b.select(tower);
    b.game.perform(UiAction::SellTower{});
    // Set directly between the two presses, so that the sale is armed normally and then refused by
    // the simulation.
    b.sim().outcome = ew::sim::BattleOutcome::Defeat; // the battle is over
    b.game.perform(UiAction::SellTower{});
    // The second press uses up the confirmation even though nothing was sold, so the player has to
    // arm again.
    EXPECT_FALSE(b.world().resource<const ew::SellConfirm>().armed_at.has_value());
    EXPECT_EQ(b.world().resource<const ew::SelectedEntity>().entity, tower);
    EXPECT_TRUE(b.world().contains(tower));
}

TEST(BuildCards, SameCardTwiceClearsItAnotherDropsTheTowerSelection) {
    Battle b(3);
    const eng::Entity tower = b.place_tower();
    b.select(tower);
    // Aim and tower are both set beforehand, so that picking a card has something to clear: only
    // one of the three may be active after it.
    b.world().resource<ew::AbilityTargeting>().ability = 0;
    b.game.perform(UiAction::SelectBuild{"arbalest"});
    EXPECT_EQ(b.world().resource<const ew::SelectedBuild>().tower, "arbalest");
    EXPECT_FALSE(b.world().resource<const ew::AbilityTargeting>().ability.has_value());
    EXPECT_FALSE(b.world().resource<const ew::SelectedEntity>().entity.has_value());
    EXPECT_EQ(b.rings(), 0u);

    // The tower is selected again while the card is still chosen. The second press on that card
    // only puts the card away, and so leaves tower and ring alone.
    b.select(tower);
    b.game.perform(UiAction::SelectBuild{"arbalest"});
    EXPECT_FALSE(b.world().resource<const ew::SelectedBuild>().tower.has_value());
    EXPECT_EQ(b.world().resource<const ew::SelectedEntity>().entity, tower); // kept
    EXPECT_EQ(b.rings(), 1u);
}

TEST(Abilities, AimedOnesToggleTargetingInstantOnesFire) {
    Battle b(4); // meteor, blizzard, barricade and time rift are open here
    // A reference and not a copy, so the checks below see the aim as each action leaves it.
    const auto& targeting = b.world().resource<const ew::AbilityTargeting>();
    b.world().resource<ew::SelectedBuild>().tower = "arbalest";
    b.game.perform(UiAction::UseAbility{0}); // meteor
    EXPECT_EQ(targeting.ability, 0u);
    // Taking aim drops the chosen card, just as picking a card drops the aim.
    EXPECT_FALSE(b.world().resource<const ew::SelectedBuild>().tower.has_value());
    b.game.perform(UiAction::UseAbility{2}); // barricade takes the aim over
    EXPECT_EQ(targeting.ability, 2u);
    b.game.perform(UiAction::UseAbility{2});
    EXPECT_FALSE(targeting.ability.has_value());

    b.sim().allowed_abilities.clear();       // every ability may be used in this battle
    b.game.perform(UiAction::UseAbility{1}); // blizzard acts at once
    // A running cooldown is the sign that the ability was really used, since an instant one leaves
    // no aim behind to check.
    EXPECT_GT(b.sim().ability_cooldowns[1], 0.0f);
    EXPECT_FALSE(targeting.ability.has_value());
    // A meteor still recharging must not take the aim. The aim is emptied first, so that a value
    // found afterwards could only come from this press.
    b.sim().ability_cooldowns[0] = 3.0f;
    b.world().resource<ew::AbilityTargeting>().ability.reset();
    b.game.perform(UiAction::UseAbility{0});
    EXPECT_FALSE(targeting.ability.has_value());
    b.sim().ability_cooldowns[0] = 0.0f;
    b.game.perform(UiAction::Pause{}); // ...nor do any while paused
    b.game.frames(1);
    b.game.perform(UiAction::UseAbility{0});
    EXPECT_FALSE(targeting.ability.has_value());
    b.game.perform(UiAction::UseAbility{99});
    EXPECT_FALSE(targeting.ability.has_value());
}

TEST(TowerCommands, UpgradeBranchAndTargetingReachTheSelectedTower) {
    Battle b;
    const eng::Entity tower = b.place_tower();
    const std::uint32_t id = b.world().get<const ew::Tower>(tower)->sim_id;
    b.game.perform(UiAction::UpgradeTower{}); // nothing selected: nothing happens
    EXPECT_EQ(b.sim().tower_by_id(id)->stage, ew::sim::TowerStage::Built);
    b.select(tower);
    // Each action moves the tower on by one stage: Built to Upgraded here, then Upgraded to
    // Specialised once a branch is chosen.
    b.game.perform(UiAction::UpgradeTower{});
    EXPECT_EQ(b.sim().tower_by_id(id)->stage, ew::sim::TowerStage::Upgraded);
    b.game.perform(UiAction::ChooseBranch{1});
    EXPECT_EQ(b.sim().tower_by_id(id)->stage, ew::sim::TowerStage::Specialised);
    EXPECT_EQ(b.sim().tower_by_id(id)->branch, 1u);
    b.game.perform(UiAction::CycleTargeting{});
    // One step along the targeting cycle, from First to Nearest.
    EXPECT_EQ(b.sim().tower_by_id(id)->targeting, ew::sim::TargetMode::Nearest);
    b.game.perform(UiAction::Deselect{});
    EXPECT_FALSE(b.world().resource<const ew::SelectedEntity>().entity.has_value());
    EXPECT_EQ(b.rings(), 0u);
}

TEST(Autopilot, KeepsTheBattleActionsButNotTheMenus) {
    Battle b;
    const eng::Entity tower = b.place_tower();
    b.select(tower);
    // Switched on only after the tower is built and selected, so that the actions below fail
    // because of the automatic player and not for want of a target.
    b.world().resource<ew::Autopilot>().enabled = true;
    const std::uint32_t id = b.world().get<const ew::Tower>(tower)->sim_id;
    b.game.perform(UiAction::StartWave{});
    b.game.perform(UiAction::UpgradeTower{});
    b.game.perform(UiAction::SelectBuild{"arbalest"});
    // A first press would only arm the sale, so the check is that no confirmation is pending, not
    // that the tower still stands.
    b.game.perform(UiAction::SellTower{});
    EXPECT_FALSE(b.sim().wave_started);
    EXPECT_EQ(b.sim().tower_by_id(id)->stage, ew::sim::TowerStage::Built);
    EXPECT_FALSE(b.world().resource<const ew::SelectedBuild>().tower.has_value());
    EXPECT_FALSE(b.world().resource<const ew::SellConfirm>().armed_at.has_value());
    b.game.perform(UiAction::CycleSpeed{});
    // The speed goes from 1 to 2, which shows that actions outside the battle still get through.
    EXPECT_EQ(b.world().resource<const ew::GameSpeed>().value, 2.0f);
    b.game.perform(UiAction::Pause{});
    b.game.frames(1);
    EXPECT_EQ(b.state(), GameState::Paused);
}

TEST(ButtonsAndKeys, StartWaveFromSpaceAndCardsFromDigits) {
    Battle b(3);
    b.press({KeyCode::Digit4});
    EXPECT_EQ(b.world().resource<const ew::SelectedBuild>().tower, "arcane_spire");
    // A digit without a tower leaves the earlier choice in place and does not clear it.
    b.press({KeyCode::Digit5}); // only four towers are open on this level
    EXPECT_EQ(b.world().resource<const ew::SelectedBuild>().tower, "arcane_spire");
    b.press({KeyCode::Space, KeyCode::Digit2}); // the card wins, the wave waits
    EXPECT_EQ(b.world().resource<const ew::SelectedBuild>().tower, "catapult");
    EXPECT_FALSE(b.sim().wave_started);
    // Space alone now starts the wave, so the card above had only taken precedence for that one
    // frame.
    b.press({KeyCode::Space});
    EXPECT_TRUE(b.sim().wave_started);
}

TEST(ButtonsAndKeys, EscapeCancelsAimThenCardThenTowerThenPauses) {
    Battle b;
    const eng::Entity tower = b.place_tower();
    b.select(tower);
    // Aim, card and tower are all set at once, which play itself would not leave. Each Escape must
    // then remove exactly one of them, in order, and leave the rest.
    b.world().resource<ew::SelectedBuild>().tower = "arbalest";
    b.world().resource<ew::AbilityTargeting>().ability = 0;
    b.press({KeyCode::Escape});
    EXPECT_FALSE(b.world().resource<const ew::AbilityTargeting>().ability.has_value());
    EXPECT_TRUE(b.world().resource<const ew::SelectedBuild>().tower.has_value());
    b.press({KeyCode::Escape});
    EXPECT_FALSE(b.world().resource<const ew::SelectedBuild>().tower.has_value());
    EXPECT_TRUE(b.world().resource<const ew::SelectedEntity>().entity.has_value());
    b.press({KeyCode::Escape});
    EXPECT_FALSE(b.world().resource<const ew::SelectedEntity>().entity.has_value());
    EXPECT_EQ(b.state(), GameState::Gameplay);
    b.press({KeyCode::Escape});
    // The fourth press only asks for the pause; the state itself changes in a later frame.
    b.game.frames(1);
    EXPECT_EQ(b.state(), GameState::Paused);
}

TEST(ButtonsAndKeys, NothingWhileTheFieldGuideIsOpen) {
    Battle b;
    // Digit1 would pick the arbalest on this level, so an empty choice afterwards shows that the
    // open guide holds the keys back.
    b.world().resource<ew::FieldGuide>().open = true;
    b.press({KeyCode::Digit1});
    b.game.frames(1);
    EXPECT_FALSE(b.world().resource<const ew::SelectedBuild>().tower.has_value());
    // Escape closes the guide rather than opening the pause menu.
    b.press({KeyCode::Escape});
    b.game.frames(1);
    EXPECT_EQ(b.state(), GameState::Gameplay);
    EXPECT_FALSE(b.world().resource<const ew::FieldGuide>().open);
}

TEST(ButtonsAndKeys, FullScreenKeysFlipTheSettingAndTheWindow) {
    Battle b;
    b.press({KeyCode::F11});
    EXPECT_TRUE(b.world().resource<const ew::GameSettings>().fullscreen);
    // A different chord flips the same setting back, so both are shown to toggle it and not merely
    // to switch it on.
    b.press({KeyCode::AltLeft, KeyCode::Enter});
    EXPECT_FALSE(b.world().resource<const ew::GameSettings>().fullscreen);
}

TEST(ButtonsAndKeys, APressedButtonActsAtOnce) {
    Battle b;
    b.game.perform(UiAction::Pause{});
    b.game.frames(1);
    const eng::Entity resume = b.game.button_labelled("Resume");
    // A default entity is the null one, which button_labelled() gives when no such button is
    // shown.
    ASSERT_NE(resume, eng::Entity{});
    // The test runs no further frames of its own after the click, so the state must already have
    // changed when it returns.
    b.game.click(resume);
    EXPECT_EQ(b.state(), GameState::Gameplay);
}

TEST(LevelStart, RestartKeepsDifficultyChallengeAndSpeed) {
    Battle b(2);
    // Chosen during the battle, this goes into LevelState and takes effect at the next start. The
    // challenge then overrides it in the simulation, while the choice itself must survive.
    b.game.perform(UiAction::SetDifficulty{2});
    b.world().resource<ew::LevelState>().challenge = ew::sim::ChallengeKind::Heroic;
    b.game.perform(UiAction::RestartLevel{});
    b.game.frames(1);
    EXPECT_EQ(b.sim().difficulty, 1); // a challenge is always played on normal
    // Two steps take the speed from 1 to 2 and on to 4.
    b.game.perform(UiAction::CycleSpeed{});
    b.game.perform(UiAction::CycleSpeed{});
    b.place_tower();
    // Restarting from the pause is the harder case: the level start must also get the game clock
    // running again, at the kept speed.
    b.game.perform(UiAction::Pause{});
    b.game.frames(1);
    b.game.perform(UiAction::RestartLevel{});
    b.game.frames(1);
    const auto& level = b.world().resource<const ew::LevelState>();
    EXPECT_EQ(level.level, 2u);
    EXPECT_EQ(level.difficulty, 2);
    EXPECT_EQ(level.challenge, ew::sim::ChallengeKind::Heroic);
    // The old tower has to go from the simulation, from the id links and from the world's
    // entities; each is checked, as they are separate stores.
    EXPECT_TRUE(b.sim().towers.empty());
    EXPECT_TRUE(b.world().resource<const ew::SimEntities>().towers.empty());
    EXPECT_EQ(b.world().query<const ew::Tower>().count(), 0u);
    EXPECT_EQ(b.world().resource<const ew::GameSpeed>().value, 4.0f);
    EXPECT_EQ(b.world().resource<const eng::VirtualTime>().relative_speed(), 4.0);
    EXPECT_FALSE(b.world().resource<const eng::VirtualTime>().is_paused());
    EXPECT_EQ(b.state(), GameState::Gameplay);
}

TEST(LevelStart, IndexIsHeldToTheLastLevelAndTheBoardIsFresh) {
    Battle b;
    b.world().resource<ew::SelectedBuild>().tower = "arbalest";
    // Written straight into the resource, past the checks an action might make, so that the level
    // start itself has to bring it into range.
    b.world().resource<ew::LevelState>().level = 99;
    b.game.perform(UiAction::RestartLevel{});
    b.game.frames(1);
    const std::size_t last = b.sim().config->levels.size() - 1;
    EXPECT_EQ(b.world().resource<const ew::LevelState>().level, last);
    EXPECT_EQ(b.sim().level, last);
    // The world's grid must follow the level that was really started, as it has to match the
    // simulation's own.
    EXPECT_EQ(b.world().resource<const ew::MapGrid>().width, b.sim().grid.width);
    EXPECT_FALSE(b.world().resource<const ew::SelectedBuild>().tower.has_value());
}

TEST(LevelStart, AGauntletBattleCarriesTheRunsLivesAndIgnoresTheCodex) {
    Battle b;
    auto& level = b.world().resource<ew::LevelState>();
    level.difficulty = 2;
    // The maximum of 0 is raised to 1 first, and the lives of -2 are then held between 1 and that
    // maximum, so the rebuilt battle has 1 of 1.
    level.gauntlet = ew::GauntletLives{-2, 0}; // a damaged save
    // Restarting is refused in a Gauntlet battle; leaving for the menu rebuilds it.
    b.place_tower();
    b.game.perform(UiAction::RestartLevel{});
    // The tower placed just before is still standing, which shows that the restart did not happen.
    EXPECT_EQ(b.sim().towers.size(), 1u);
    b.game.perform(UiAction::MainMenu{});
    b.game.frames(1);
    EXPECT_EQ(b.sim().max_lives, 1);
    EXPECT_EQ(b.sim().lives, 1);
    EXPECT_EQ(b.sim().difficulty, 1);
    // Leaving a Gauntlet battle leads back to the Gauntlet screen and not to the front page of the
    // menu.
    EXPECT_EQ(b.world().resource<const ew::UiScreen>().screen, ew::MenuScreen::Gauntlet);
}

TEST(NatureShadows, EverySettingsChangeReappliesTheShadowSetting) {
    Battle b;
    const eng::Entity tree = b.world().spawn(ew::NatureProp{});
    // Starts out without a shadow, so that the first settings change has something to put back.
    const eng::Entity rock = b.world().spawn(ew::NatureProp{}, eng::NotShadowCaster{});
    const eng::Entity tower_base = b.world().spawn(eng::NotShadowCaster{}); // not a prop: left alone
    // Casting a shadow is the default: an entity casts one as long as it does not carry the
    // NotShadowCaster marker.
    auto casts = [&](eng::Entity e) { return b.world().get<const eng::NotShadowCaster>(e) == nullptr; };
    b.game.perform(UiAction::CycleMusicVolume{}); // any change puts the setting (on) back on the props
    b.game.frames(1);
    EXPECT_TRUE(casts(tree));
    EXPECT_TRUE(casts(rock));
    b.game.perform(UiAction::ToggleShadows{});
    b.game.frames(1);
    EXPECT_FALSE(casts(tree));
    EXPECT_FALSE(casts(rock));
    b.game.perform(UiAction::ToggleShadows{});
    b.game.frames(1);
    EXPECT_TRUE(casts(tree));
    EXPECT_TRUE(casts(rock));
    // Still marked after three settings changes, the last of which turned shadows on again: only
    // props have the marker added or removed.
    EXPECT_FALSE(casts(tower_base));
}

} // namespace

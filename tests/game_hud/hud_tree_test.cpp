// The HUD in the assembled game: built once and hidden behind the main menu, shown in battle,
// passing clicks through its empty space, and kept in step with gold, the chosen card and the
// selected tower.

#include "ui_test_app.hpp"

#include <gtest/gtest.h>

#include "battle/sim_bridge.hpp"
#include "battle/tower_entity.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ui/ui_components.hpp"
#include "state/battle_resources.hpp"
#include "state/selection.hpp"
#include "ui/hud/hud_components.hpp"
#include "ui/hud/wave_preview.hpp"
#include "ui/hud_root.hpp"
#include "ui/theme.hpp"

namespace {

using ui_test::UiTestApp;

// Drives the assembled game through actions, clicks, pointer positions and direct writes to its
// resources, then inspects the HUD entities that result. The lookup helpers find nodes by marker,
// text kind or tower id. A write to a resource shows in the tree only after a frame has run, so
// the tests write, run frames and then check. build_and_select and upgrade bring a tower to the
// state that the panel and branch tests start from.
template <class Marker>
std::vector<eng::Entity> all_of(UiTestApp& game) {
    return game.world().query<eng::Entity, eng::With<Marker>>().entities();
}

// Null stands for none as well as for several, so a non-null result proves that exactly one such
// entity exists.
template <class Marker>
eng::Entity the(UiTestApp& game) {
    auto all = all_of<Marker>(game);
    return all.size() == 1 ? all.front() : eng::Entity::null();
}

// Finds the text node by its kind. Null means no node has that kind; if several did, the last one
// visited would win.
eng::Entity hud_text(UiTestApp& game, ew::HudTextKind kind) {
    eng::Entity found = eng::Entity::null();
    game.world().query<eng::Entity, const ew::HudText>().each([&](eng::Entity e, const ew::HudText& h) {
        if (h.kind == kind)
            found = e;
    });
    return found;
}

// Finds a card whether or not it is shown, since hidden cards are entities too. Null means no card
// carries this id.
eng::Entity card_of(UiTestApp& game, const std::string& id) {
    eng::Entity found = eng::Entity::null();
    game.world().query<eng::Entity, const ew::BuildCard>().each([&](eng::Entity e, const ew::BuildCard& c) {
        if (c.id == id)
            found = e;
    });
    return found;
}

// Builds the first tower type on the first free cell the battle accepts and selects it.
eng::Entity build_and_select(UiTestApp& game) {
    // The caller has to provide enough gold beforehand: if the tower cannot be paid for, the scan
    // ends in the failure below.
    auto& battle = game.world().resource<ew::SimResource>();
    for (std::uint64_t y = 0; y < 40; ++y)
        for (std::uint64_t x = 0; x < 40; ++x) {
            const auto r = battle.apply_command(ew::sim::SimCommand{ew::sim::SimCommand::Build{0, {x, y}}});
            // Any other result means the cell was refused, and the scan moves on, row by row.
            if (r.kind == ew::sim::CommandResult::Kind::DoneWithId) {
                game.frames(2);
                // The tower is known by its battle id first; the two frames before this lookup let
                // the game create the matching entity.
                const eng::Entity e = game.world().resource<ew::SimEntities>().towers.at(r.id);
                game.world().resource<ew::SelectedEntity>().entity = e;
                // One more frame lets the panel react to the selection before the caller checks
                // it.
                game.frames(1);
                return e;
            }
        }
    ADD_FAILURE() << "no cell takes a tower";
    return eng::Entity::null();
}

TEST(HudTree, BuiltOnceHiddenOnTheMenuShownInBattle) {
    UiTestApp game;
    const eng::Entity root = the<ew::HudRoot>(game);
    ASSERT_FALSE(root.is_null());
    EXPECT_FALSE(game.shown(root));
    // There is a card for each configured tower, including those the level will not offer, so the
    // count must not change when a battle starts.
    const std::size_t cards = all_of<ew::BuildCard>(game).size();
    EXPECT_EQ(cards, game.world().resource<const ew::ConfigResource>().config->towers.size());
    game.perform(ew::UiAction::PlayLevel{0});
    game.frames(2);
    // The same entity before and after entering the level shows that the tree was kept and not
    // rebuilt.
    EXPECT_EQ(the<ew::HudRoot>(game), root);
    EXPECT_TRUE(game.shown(root));
    EXPECT_EQ(all_of<ew::BuildCard>(game).size(), cards);
    EXPECT_EQ(ui_test::text_of(game.world(), hud_text(game, ew::HudTextKind::StatusLine)),
              "Build your defenses, then start the first wave");
    EXPECT_EQ(ui_test::text_of(game.world(), hud_text(game, ew::HudTextKind::StartWaveLabel)), "Start Wave");
    // Compared with the live counter instead of a fixed number, so a change to the starting gold
    // does not break the test.
    EXPECT_EQ(ui_test::text_of(game.world(), hud_text(game, ew::HudTextKind::Gold)),
              std::to_string(game.world().resource<const ew::BattleCounters>().gold));
    // No boss on the field: the boss bar takes no room.
    EXPECT_FALSE(game.shown(the<ew::BossBar>(game)));
}

TEST(HudTree, EmptySpacePassesThePointerAndPanelsKeepIt) {
    UiTestApp game;
    game.perform(ew::UiAction::PlayLevel{0});
    game.frames(2);
    // Moves the pointer, runs one frame so that the hover flag is worked out again, and returns
    // that flag.
    auto point_at = [&](glm::vec2 at) {
        game.world().resource<eng::ui::UiPointer>().position = at;
        game.frames(1);
        return game.world().resource<const ew::PointerOverUi>().over;
    };
    // The stats panel is reached from the lives text by going up two parents, so another wrapper
    // in between would make this pick a different box.
    const auto stats = game.box(
        eng::parent_of(game.world(), eng::parent_of(game.world(), hud_text(game, ew::HudTextKind::Lives))));
    ASSERT_TRUE(stats.has_value());
    // Ten units in from the corner is on the panel itself rather than on one of its texts.
    EXPECT_TRUE(point_at({stats->x + 10.0f, stats->y + 10.0f}));
    // Between the stats panel and the right column, below the wave panel: the board.
    EXPECT_FALSE(point_at({400.0f, 300.0f}));
    // The bottom bar's empty ends and the top column's empty sides are the board too.
    EXPECT_FALSE(point_at({8.0f, 880.0f}));
    EXPECT_FALSE(point_at({1500.0f, 300.0f}));
    // The first card found has to be one that level 0 shows, or it has no useful box to point at.
    const auto card = game.box(all_of<ew::BuildCard>(game).front());
    ASSERT_TRUE(card.has_value());
    EXPECT_TRUE(point_at({card->x + card->z / 2.0f, card->y + card->w / 2.0f}));
}

// A save with the first three levels open, so a battle offers more than one tower.
ew::SaveData three_levels_open() {
    ew::SaveData save;
    save.unlocked_levels = 3;
    return save;
}

TEST(HudTree, CardsFollowGoldAndTheChosenCard) {
    UiTestApp game(three_levels_open());
    game.perform(ew::UiAction::PlayLevel{2});
    game.frames(2);
    // Stops here if the level did not open, as the checks below need at least two towers on offer.
    ASSERT_EQ(game.world().resource<const ew::LevelState>().level, 2u);
    const auto& config = *game.world().resource<const ew::ConfigResource>().config;
    const std::string first = config.towers.front().id;
    const eng::Entity card = card_of(game, first);
    ASSERT_TRUE(game.shown(card));
    // Gold is written to the simulation itself; the HUD has to pick the change up from there.
    auto& battle = game.world().resource<ew::SimResource>();
    const std::int32_t cost = battle.config->tower(first)->cost;
    // Reads the colour of the price text that belongs to the first tower. The green channel is
    // enough to tell the states apart: 0.77 when affordable, 0.36 when too dear.
    auto price_colour = [&] {
        eng::ui::Color c{};
        game.world().query<const ew::BuildCardCost, const eng::ui::TextColor>().each(
            [&](const ew::BuildCardCost& cc, const eng::ui::TextColor& t) {
                if (cc.id == first)
                    c = t.color;
            });
        return c;
    };
    // Having exactly the price is enough; one coin less, further down, disables the card and
    // changes the price colour.
    battle.gold = cost;
    game.frames(1);
    EXPECT_FALSE(game.world().has<ew::Disabled>(card));
    EXPECT_FLOAT_EQ(price_colour().g, 0.77f);
    battle.gold = cost - 1;
    game.frames(1);
    EXPECT_TRUE(game.world().has<ew::Disabled>(card));
    EXPECT_FLOAT_EQ(price_colour().g, 0.36f);
    // Puts the gold back above the price, so that the card is enabled again for the clicks that
    // follow.
    battle.gold = cost + 100;
    game.frames(1);

    // Clicking the card chooses its tower and outlines it; clicking another moves the outline.
    game.click(card);
    EXPECT_EQ(game.world().resource<const ew::SelectedBuild>().tower, first);
    // The outline component stays on every card checked here and only its alpha changes: 1 for the
    // chosen card, 0 for the others.
    EXPECT_FLOAT_EQ(game.world().get<eng::ui::Outline>(card)->color.a, 1.0f);
    const eng::Entity second = card_of(game, config.towers.at(1).id);
    ASSERT_TRUE(game.shown(second));
    game.click(second);
    EXPECT_FLOAT_EQ(game.world().get<eng::ui::Outline>(card)->color.a, 0.0f);
    EXPECT_FLOAT_EQ(game.world().get<eng::ui::Outline>(second)->color.a, 1.0f);
    // Clicking the chosen card again drops the choice and its outline.
    game.click(second);
    // The choice is an optional, so dropping it leaves it empty rather than naming some tower.
    EXPECT_FALSE(game.world().resource<const ew::SelectedBuild>().tower.has_value());
    EXPECT_FLOAT_EQ(game.world().get<eng::ui::Outline>(second)->color.a, 0.0f);
}

TEST(HudTree, OnlyTheLevelsTowersHaveCardsNumberedInOrder) {
    UiTestApp game(three_levels_open());
    const auto& config = *game.world().resource<const ew::ConfigResource>().config;
    // Both levels run in the same game, so the second pass also checks that cards hidden on level
    // 0 appear, and are numbered, on level 2.
    for (std::uint64_t level : {0u, 2u}) {
        game.perform(ew::UiAction::PlayLevel{level});
        game.frames(2);
        // Counts only the cards on offer, so a locked tower leaves no gap: with the second of
        // three locked, the labels would be 1 and 2.
        std::uint64_t label = 0;
        for (const auto& tower : config.towers) {
            const eng::Entity card = card_of(game, tower.id);
            // Unlock levels and level indexes both count from zero, so a tower with unlock level 2
            // first appears on level index 2.
            const bool offered = tower.unlock_level <= level;
            EXPECT_EQ(game.shown(card), offered) << tower.id << " on level " << level;
            if (offered) {
                // The first text under a card is its hotkey number; the check that the list is not
                // empty guards front().
                const auto texts = ui_test::texts_under(game.world(), card);
                ASSERT_FALSE(texts.empty());
                EXPECT_EQ(texts.front(), std::to_string(++label)) << tower.id;
            }
        }
        // Returns to the menu so that the next level is entered from there, as at the start.
        game.perform(ew::UiAction::MainMenu{});
        game.frames(2);
    }
}

TEST(HudTree, TowerPanelShowsTheSelectedTower) {
    UiTestApp game;
    game.perform(ew::UiAction::PlayLevel{0});
    game.frames(2);
    // Set before building, since the tower has to be paid for and the upgrade button must start
    // out enabled.
    game.world().resource<ew::SimResource>().gold = 100000;
    const eng::Entity panel = the<ew::TowerPanel>(game);
    EXPECT_FALSE(game.shown(panel));
    const eng::Entity tower = build_and_select(game);
    ASSERT_FALSE(tower.is_null());
    EXPECT_TRUE(game.shown(panel));
    // The reference points into the world's storage, and it is used only before further frames
    // run.
    const ew::Tower& t = *game.world().get<ew::Tower>(tower);
    EXPECT_EQ(ui_test::text_of(game.world(), hud_text(game, ew::HudTextKind::TowerName)), t.name);
    EXPECT_EQ(ui_test::text_of(game.world(), hud_text(game, ew::HudTextKind::TowerLevel)), "Level 1");
    EXPECT_EQ(ui_test::text_of(game.world(), hud_text(game, ew::HudTextKind::UpgradeCost)),
              "Upgrade " + std::to_string(t.upgrade_cost));
    EXPECT_TRUE(game.shown(the<ew::UpgradeButton>(game)));
    EXPECT_FALSE(game.world().has<ew::Disabled>(the<ew::UpgradeButton>(game)));
    // Being short of gold greys the button but leaves the panel open.
    game.world().resource<ew::SimResource>().gold = 0;
    game.frames(1);
    EXPECT_TRUE(game.world().has<ew::Disabled>(the<ew::UpgradeButton>(game)));

    game.world().resource<ew::SelectedEntity>().entity.reset();
    game.frames(1);
    EXPECT_FALSE(game.shown(panel));
    // The text is emptied as well as hidden, so the old name cannot linger in the node.
    EXPECT_EQ(ui_test::text_of(game.world(), hud_text(game, ew::HudTextKind::TowerName)), "");
}

// Collects the buttons in the order the query visits them. The tests treat entry 0 as the button
// of branch 0, so that order has to follow the order of the branches.
std::vector<eng::Entity> branch_buttons(UiTestApp& game) {
    std::vector<eng::Entity> out;
    game.world().query<eng::Entity, const ew::UiAction>().each([&](eng::Entity e, const ew::UiAction& a) {
        if (a.is<ew::UiAction::ChooseBranch>())
            out.push_back(e);
    });
    return out;
}

// Upgrades the selected tower as its panel's button does.
void upgrade(UiTestApp& game, eng::Entity tower) {
    // The action works on the current selection, so the tower passed in has to be the selected
    // one; it is used here only to check the result.
    game.perform(ew::UiAction::UpgradeTower{});
    game.frames(2);
    // A failed ASSERT leaves this helper but not the calling test.
    ASSERT_EQ(game.world().get<ew::Tower>(tower)->stage, 2u);
}

TEST(HudTree, BranchChoicesFollowTheSelectedTowerAndTheGold) {
    UiTestApp game;
    game.perform(ew::UiAction::PlayLevel{0});
    game.frames(2);
    game.world().resource<ew::SimResource>().gold = 100000;
    const eng::Entity container = the<ew::BranchChoice>(game);
    const eng::Entity first = build_and_select(game);
    ASSERT_FALSE(first.is_null());
    EXPECT_FALSE(game.shown(container)); // a base-stage tower has no choice yet
    // Upgrading the selected tower shows freshly built choices as soon as the new stage is seen.
    upgrade(game, first);
    ASSERT_TRUE(game.shown(container));
    // The record comes from the battle's own configuration and gives the names, prices and
    // descriptions expected on the buttons.
    const auto& record =
        *game.world().resource<const ew::SimResource>().config->tower(game.world().get<ew::Tower>(first)->id);
    const auto texts = ui_test::texts_under(game.world(), container);
    // One heading plus three texts per branch: name, price and description. With two branches that
    // makes 7 texts, and the second branch starts at index 4.
    ASSERT_EQ(texts.size(), 1 + 3 * record.branches.size());
    EXPECT_EQ(texts[0], "Choose a specialization");
    for (std::size_t i = 0; i < record.branches.size(); ++i) {
        EXPECT_EQ(texts[1 + 3 * i], record.branches[i].name);
        EXPECT_EQ(texts[2 + 3 * i], std::to_string(record.branches[i].cost));
        EXPECT_EQ(texts[3 + 3 * i], record.branches[i].description);
    }
    const std::vector<eng::Entity> built = branch_buttons(game);
    ASSERT_EQ(built.size(), record.branches.size());

    // Gold below a price greys that button at once and frees it again the frame gold suffices.
    auto& battle = game.world().resource<ew::SimResource>();
    // One coin below the price and then exactly the price: the two sides of the limit, each
    // checked after a single frame.
    battle.gold = record.branches[0].cost - 1;
    game.frames(1);
    EXPECT_TRUE(game.world().has<ew::Disabled>(built[0]));
    battle.gold = record.branches[0].cost;
    game.frames(1);
    EXPECT_FALSE(game.world().has<ew::Disabled>(built[0]));
    // Restored so that the second tower, its upgrade and its branch can be paid for later.
    battle.gold = 100000;

    // Deselecting leaves the buttons; with no tower selected every one is greyed; reselecting the
    // same tower shows them again without a rebuild.
    game.world().resource<ew::SelectedEntity>().entity.reset();
    game.frames(1);
    EXPECT_FALSE(game.shown(container));
    for (eng::Entity b : built)
        EXPECT_TRUE(game.world().has<ew::Disabled>(b));
    game.world().resource<ew::SelectedEntity>().entity = first;
    game.frames(1);
    EXPECT_TRUE(game.shown(container));
    // Comparing entity handles, not texts, is what proves that the buttons are the same ones.
    EXPECT_EQ(branch_buttons(game), built);

    // Another upgraded tower of the same type gets buttons of its own.
    const eng::Entity second = build_and_select(game);
    ASSERT_FALSE(second.is_null());
    ASSERT_NE(second, first);
    upgrade(game, second);
    const std::vector<eng::Entity> rebuilt = branch_buttons(game);
    ASSERT_EQ(rebuilt.size(), built.size());
    // The old buttons must be gone from the world altogether, otherwise two sets would pile up in
    // the container.
    for (eng::Entity b : built)
        EXPECT_FALSE(game.world().contains(b));

    // Choosing a branch specialises the tower and hides the choice.
    game.click(rebuilt[0]);
    EXPECT_EQ(game.world().get<ew::Tower>(second)->stage, 3u);
    EXPECT_FALSE(game.shown(container));
}

TEST(HudTree, TooltipFollowsTheHoveredCard) {
    UiTestApp game(three_levels_open());
    game.perform(ew::UiAction::PlayLevel{2});
    game.frames(2);
    const auto& config = *game.world().resource<const ew::SimResource>().config;
    const eng::Entity tip = the<ew::Tooltip>(game);
    const eng::Entity text = the<ew::TooltipText>(game);
    EXPECT_FALSE(game.shown(tip));
    // The ASSERT needs a function returning void and leaves only the lambda, so after a missing
    // box the test goes on with the pointer where it was.
    auto point_at = [&](eng::Entity e) {
        const auto b = game.box(e);
        ASSERT_TRUE(b.has_value());
        game.world().resource<eng::ui::UiPointer>().position = {b->x + b->z / 2.0f, b->y + b->w / 2.0f};
        game.frames(1);
    };
    point_at(card_of(game, config.towers[0].id));
    EXPECT_TRUE(game.shown(tip));
    const std::string first_text = ui_test::text_of(game.world(), text);
    // rfind with position 0 can match only at the start, so this is a prefix test: name,
    // description and a blank line are fixed, and whatever follows is left open.
    EXPECT_EQ(first_text.rfind(config.towers[0].name + "\n" + config.towers[0].description + "\n\n", 0), 0u);
    point_at(card_of(game, config.towers[1].id));
    EXPECT_EQ(ui_test::text_of(game.world(), text).rfind(config.towers[1].name + "\n", 0), 0u);
    // A point over the board, away from the cards, so the tooltip has nothing left to describe.
    game.world().resource<eng::ui::UiPointer>().position = {400.0f, 300.0f};
    game.frames(1);
    EXPECT_FALSE(game.shown(tip));
    point_at(card_of(game, config.towers[0].id));
    EXPECT_TRUE(game.shown(tip));
    // Coming back to the first card must restore its whole text, including the part after the
    // prefix.
    EXPECT_EQ(ui_test::text_of(game.world(), text), first_text);
}

TEST(HudTree, WavePanelPreviewsTheNextWaveAndNamesTheMapsTwists) {
    UiTestApp game(three_levels_open());
    game.perform(ew::UiAction::PlayLevel{2});
    game.frames(2);
    const auto& config = *game.world().resource<const ew::ConfigResource>().config;
    const auto& level = config.levels[2];
    const eng::Entity row = the<ew::WavePreviewRow>(game);
    // Builds the texts the row should hold for a given wave: the heading, one count per enemy
    // type, then the guide button. Counts of 5 and 3 would give "Next:", "x5", "x3" and the guide
    // label.
    auto expected = [&](std::uint64_t wave) {
        std::vector<std::string> texts{"Next:"};
        for (const auto& [id, count] : ew::next_wave_counts(level, wave))
            texts.push_back("x" + std::to_string(count));
        texts.push_back("Guide  \u00b7  B");
        return texts;
    };
    EXPECT_EQ(ui_test::texts_under(game.world(), row), expected(0));
    // Each enemy entry opens the guide on that enemy's page.
    std::vector<ew::GuideRequest> requests;
    // Children without an action, such as the heading, are passed over. Those that have one are
    // taken to open the guide, as the result of get is used without a null check.
    for (eng::Entity child : eng::children_of(game.world(), row))
        if (const auto* action = game.world().get<ew::UiAction>(child))
            requests.push_back(action->get<ew::UiAction::OpenFieldGuide>()->request);
    const auto counts = ew::next_wave_counts(level, 0);
    // One request per enemy and one for the guide button. The size is checked first because the
    // loop below advances an iterator without testing for the end.
    ASSERT_EQ(requests.size(), counts.size() + 1);
    auto req = requests.begin();
    for (const auto& [id, count] : counts)
        EXPECT_EQ(*req++, (ew::GuideRequest{ew::GuideRequest::Open{config.enemy_index(id)}}));
    // The guide button comes last and names no enemy, unlike the entries before it.
    EXPECT_EQ(requests.back(), (ew::GuideRequest{ew::GuideRequest::Open{}}));

    game.perform(ew::UiAction::StartWave{});
    game.frames(2);
    // Once wave 0 has started, the next one is wave 1, and the row has to be rebuilt to match.
    EXPECT_EQ(ui_test::texts_under(game.world(), row), expected(1));
    EXPECT_EQ(ui_test::text_of(game.world(), the<ew::TwistText>(game)),
              "Two gates: enemies march from both portals");
}

} // namespace

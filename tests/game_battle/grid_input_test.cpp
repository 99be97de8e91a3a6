// Clicks on the board, case by case: what gets built, selected, cleared or aimed, and what stays.

#include <functional>

#include "battle/board_geometry.hpp"
#include "battle/grid_input.hpp"
#include "battle_app.hpp"
#include "eng/transform/transform.hpp"

namespace {

using ew::GameState;
using ew::sim::Cell;

// A board app with the grid input and a battle holding one gold-rush ability.
struct ClickBoard {
    // Declared before the other members, so the battle is built and handed to the app first;
    // battle() is static because it runs before the rest of this object exists.
    ew::testing::BattleApp a{battle()};
    int builds = 0; // build sounds heard
    // An entity spawned with no components. As a selection it can't be mistaken for a tower, so a
    // test can tell a selection that stayed from one that a click made.
    eng::Entity outsider;

    // Starts from the shared test configuration and replaces its ability list, so gold rush is the
    // sole ability and has index 0. The cases arm it by that index and read its cooldown from
    // ability_cooldowns[0].
    static ew::sim::Sim battle() {
        ew::sim::GameConfig config = ew::testing::battle_config();
        ew::sim::AbilityConfig rush;
        rush.id = "gold_rush";
        rush.cooldown = 30.0f;
        rush.effect = ew::sim::AbilityEffect{ew::sim::AbilityEffect::GoldRush{2.0f, 10.0f}};
        config.abilities = {rush};
        return ew::testing::battle_sim(config);
    }

    ClickBoard() {
        // The resources go in before the grid input is added and before the first frame runs, so
        // the systems find them when they look.
        a.world().insert_resource(ew::SelectedBuild{});
        a.world().insert_resource(ew::SelectedEntity{});
        a.world().insert_resource(ew::HoverCell{});
        a.world().insert_resource(eng::InputState{});
        ew::add_grid_input(a.app);
        // The system keeps a pointer to this object in order to count, so a ClickBoard must stay
        // where it was constructed: a copy or a move would leave the counter writing to the old
        // one.
        a.app.add_systems(eng::Update, [this](eng::MessageReader<ew::PlaySfx> sfx) {
            sfx.each([&](const ew::PlaySfx& s) { builds += s.kind == ew::SfxKind::build; });
        });
        a.enter(GameState::Gameplay);
        outsider = a.world().spawn_empty();
    }

    eng::World& world() { return a.world(); }
    template <class T>
    T& res() {
        return world().resource<T>();
    }

    // Cell and point are set separately because a pointer can meet the board's plane outside the
    // board, which gives a point without a cell, or miss the plane and give neither.
    void hover(std::optional<Cell> cell, std::optional<glm::vec3> point) {
        res<ew::HoverCell>() = ew::HoverCell{cell, point};
    }
    // One frame in which the given buttons go down.
    void press(bool left, bool right = false) {
        auto& buttons = res<eng::InputState>().mouse_buttons;
        // Edges left from earlier are dropped first, so the update sees just the presses made
        // here. Releasing and clearing again afterwards lets the next call count as a new press.
        // The hover is not touched, so it stays where the last call put it.
        buttons.clear_just();
        if (right)
            buttons.press(eng::MouseButton::Right);
        if (left)
            buttons.press(eng::MouseButton::Left);
        a.app.update();
        buttons.release_all();
        buttons.clear_just();
    }
    // Points at the centre of the cell at board height 0.3, then presses left. cell_centre returns
    // a 2D point whose second component is the world's z, so cell {3, 3} on this board becomes
    // (-1.5, 0.3, -0.5).
    void click(Cell cell) {
        const glm::vec2 c = ew::cell_centre(res<ew::MapGrid>(), cell);
        hover(cell, glm::vec3(c.x, 0.3f, c.y));
        press(true);
    }
    std::size_t rings() { return world().query<const ew::RangeRing>().count(); }
    std::size_t tower_entities() { return world().query<const ew::Tower>().count(); }
};

TEST(GridInput, ABuildOnAFreeCellMakesOneTowerSelectsItAndSoundsOnce) {
    ClickBoard b;
    b.res<ew::SelectedBuild>().tower = "arbalest";
    // The battle starts with 150 gold and this build leaves 50, so an arbalest costs 100 here. The
    // cases below choose their gold around that price.
    b.click({3, 3});
    ASSERT_EQ(b.tower_entities(), 1u);
    const auto& towers = b.res<ew::SimEntities>().towers;
    // Stops the test if the map is empty, since dereferencing begin() below would then be
    // undefined.
    ASSERT_EQ(towers.size(), 1u);
    const eng::Entity e = towers.begin()->second;
    // The link must hold both ways: the map leads from the simulation's id to the entity, and the
    // entity's Tower carries the same id back.
    EXPECT_EQ(b.world().get<ew::Tower>(e)->sim_id, towers.begin()->first);
    // On the 10 x 8 board with cells of 1, x is 3.5 - 5 = -1.5 and z is 3.5 - 4 = -0.5. Halves are
    // exact in floating point, so a plain comparison works.
    EXPECT_EQ(b.world().get<eng::Transform>(e)->translation, glm::vec3(-1.5f, 0.5f, -0.5f));
    EXPECT_EQ(b.builds, 1);
    EXPECT_FALSE(b.res<ew::SelectedBuild>().tower.has_value());
    EXPECT_EQ(b.res<ew::SelectedEntity>().entity, e);
    EXPECT_EQ(b.rings(), 0u) << "a new tower gets no range marker";
    EXPECT_EQ(b.res<ew::SimResource>().gold, 50);
}

// A click case: the state before, the click, and what must hold after.
struct ClickCase {
    // Printed through SCOPED_TRACE with a failure, since the checks inside the lambdas don't name
    // their case. The lambdas in the table capture nothing; what they share passes through the
    // board they are given.
    const char* name;
    std::function<void(ClickBoard&)> before;
    std::function<void(ClickBoard&)> click;
    std::function<void(ClickBoard&)> after;
};

TEST(GridInput, ClickMatrix) {
    const ClickCase cases[] = {
        {"not enough gold: the card and the selection stay, only the markers go",
         [](ClickBoard& b) {
             // Half of the arbalest's price, so the build is refused on a cell that is otherwise
             // free.
             b.res<ew::SimResource>().gold = 50;
             b.res<ew::SelectedBuild>().tower = "arbalest";
             b.res<ew::SelectedEntity>().entity = b.outsider;
             // A marker put there by hand, so that its removal shows even though the build fails.
             b.world().spawn(ew::RangeRing{b.outsider});
         },
         [](ClickBoard& b) {
             b.click({3, 3});
         },
         [](ClickBoard& b) {
             EXPECT_EQ(b.tower_entities(), 0u);
             EXPECT_EQ(b.builds, 0);
             EXPECT_EQ(b.res<ew::SelectedBuild>().tower, "arbalest");
             EXPECT_EQ(b.res<ew::SelectedEntity>().entity, b.outsider);
             EXPECT_EQ(b.rings(), 0u);
             EXPECT_EQ(b.res<ew::SimResource>().gold, 50);
         }},
        {"a path cell cannot be built on",
         [](ClickBoard& b) { b.res<ew::SelectedBuild>().tower = "arbalest"; },
         [](ClickBoard& b) {
             b.click({4, 2});
         },
         [](ClickBoard& b) {
             EXPECT_EQ(b.tower_entities(), 0u);
             EXPECT_EQ(b.res<ew::SelectedBuild>().tower, "arbalest");
             // Still the starting amount: a refused build must not charge.
             EXPECT_EQ(b.res<ew::SimResource>().gold, 150);
         }},
        {"a card the configuration lacks changes nothing",
         [](ClickBoard& b) {
             b.res<ew::SelectedBuild>().tower = "trebuchet";
             b.res<ew::SelectedEntity>().entity = b.outsider;
         },
         [](ClickBoard& b) {
             // The same free cell that takes an arbalest in the first test, so the unknown id is
             // the one reason for the refusal.
             b.click({3, 3});
         },
         [](ClickBoard& b) {
             EXPECT_EQ(b.res<ew::SelectedBuild>().tower, "trebuchet");
             EXPECT_EQ(b.res<ew::SelectedEntity>().entity, b.outsider);
         }},
        {"an occupied cell selects its tower instead of building",
         [](ClickBoard& b) {
             b.res<ew::SelectedBuild>().tower = "arbalest";
             // Really builds the tower that the tested click will hit. That build spends gold,
             // drops the card and selects the tower, so the lines after it restore the card, clear
             // the selection and raise the gold to 500. A second build attempt could then not fail
             // for lack of money.
             b.click({3, 3});
             b.res<ew::SimResource>().gold = 500;
             b.res<ew::SelectedBuild>().tower = "arbalest";
             b.res<ew::SelectedEntity>().entity.reset();
         },
         [](ClickBoard& b) {
             b.click({3, 3});
         },
         [](ClickBoard& b) {
             const eng::Entity tower = b.res<ew::SimEntities>().towers.begin()->second;
             EXPECT_EQ(b.res<ew::SelectedEntity>().entity, tower);
             EXPECT_FALSE(b.res<ew::SelectedBuild>().tower.has_value());
             EXPECT_EQ(b.res<ew::SimResource>().gold, 500) << "no build attempted";
             EXPECT_EQ(b.tower_entities(), 1u);
             // Unlike a new build, selecting a standing tower shows its range. The count is
             // asserted first because the loop below would check nothing if there were no ring.
             ASSERT_EQ(b.rings(), 1u);
             b.world().query<const ew::RangeRing>().each(
                 [&](const ew::RangeRing& r) { EXPECT_EQ(r.tower, tower); });
         }},
        {"no card on an empty cell clears the selection and the markers",
         [](ClickBoard& b) {
             b.res<ew::SelectedEntity>().entity = b.outsider;
             // Two markers, so that removing just the first one found would fail the case.
             b.world().spawn(ew::RangeRing{b.outsider});
             b.world().spawn(ew::RangeRing{b.outsider});
         },
         [](ClickBoard& b) {
             b.click({5, 5});
         },
         [](ClickBoard& b) {
             EXPECT_FALSE(b.res<ew::SelectedEntity>().entity.has_value());
             EXPECT_EQ(b.rings(), 0u);
         }},
        {"an armed ability with the pointer off the board stays armed",
         [](ClickBoard& b) { b.res<ew::AbilityTargeting>().ability = 0; },
         [](ClickBoard& b) {
             // Calls hover and press directly, because click() would fill in both a cell and a
             // point.
             b.hover(std::nullopt, std::nullopt);
             b.press(true);
         },
         [](ClickBoard& b) {
             // The optional holds index 0, which is a valid ability; armed or not depends on
             // whether there is a value, not on the value being non-zero.
             EXPECT_EQ(b.res<ew::AbilityTargeting>().ability, 0u);
             EXPECT_EQ(b.res<ew::SimResource>().ability_cooldowns[0], 0.0f);
         }},
        {"an armed ability is used on the point and disarmed",
         [](ClickBoard& b) { b.res<ew::AbilityTargeting>().ability = 0; },
         [](ClickBoard& b) {
             b.click({5, 5});
         },
         [](ClickBoard& b) {
             EXPECT_FALSE(b.res<ew::AbilityTargeting>().ability.has_value());
             // The full cooldown is 30; the looser bound leaves room for time that may pass during
             // the frame.
             EXPECT_GT(b.res<ew::SimResource>().ability_cooldowns[0], 29.0f);
         }},
        {"an ability still cooling down is refused, and the aim ends anyway",
         [](ClickBoard& b) {
             b.res<ew::AbilityTargeting>().ability = 0;
             // A cooldown still running makes the simulation refuse the ability, while the pointer
             // is on a valid point.
             b.res<ew::SimResource>().ability_cooldowns[0] = 5.0f;
         },
         [](ClickBoard& b) {
             b.click({5, 5});
         },
         [](ClickBoard& b) {
             EXPECT_FALSE(b.res<ew::AbilityTargeting>().ability.has_value());
             // At most 5, not exactly 5, because the cooldown may run down during the frame. A
             // fresh use would have put it near 30.
             EXPECT_LE(b.res<ew::SimResource>().ability_cooldowns[0], 5.0f) << "not started again";
             EXPECT_EQ(b.res<ew::SimResource>().gold_rush_timer, 0.0f);
         }},
        {"right and left together: the right clears first, the left is a plain click",
         [](ClickBoard& b) {
             // An ability and a card are both armed, so a left click handled first would use the
             // ability or build a tower. The checks on cooldown and tower count rule out both.
             b.res<ew::AbilityTargeting>().ability = 0;
             b.res<ew::SelectedBuild>().tower = "arbalest";
             b.res<ew::SelectedEntity>().entity = b.outsider;
         },
         [](ClickBoard& b) {
             const glm::vec2 c = ew::cell_centre(b.res<ew::MapGrid>(), {5, 5});
             // Written out instead of using click(), which presses the left button alone.
             b.hover(Cell{5, 5}, glm::vec3(c.x, 0.3f, c.y));
             b.press(true, true);
         },
         [](ClickBoard& b) {
             EXPECT_FALSE(b.res<ew::AbilityTargeting>().ability.has_value());
             EXPECT_FALSE(b.res<ew::SelectedBuild>().tower.has_value());
             EXPECT_EQ(b.tower_entities(), 0u) << "nothing built";
             EXPECT_EQ(b.res<ew::SimResource>().ability_cooldowns[0], 0.0f) << "no ability used";
             EXPECT_FALSE(b.res<ew::SelectedEntity>().entity.has_value()) << "deselected";
         }},
        {"over a panel a left click does nothing",
         [](ClickBoard& b) {
             b.res<ew::PointerOverUi>().over = true;
             b.res<ew::SelectedBuild>().tower = "arbalest";
         },
         [](ClickBoard& b) {
             b.click({3, 3});
         },
         [](ClickBoard& b) {
             EXPECT_EQ(b.tower_entities(), 0u);
             EXPECT_EQ(b.res<ew::SelectedBuild>().tower, "arbalest");
         }},
        {"a right click clears over a panel too",
         [](ClickBoard& b) {
             // No hover is set in this case: the right button has to clear without a cell or a
             // point under the pointer.
             b.res<ew::PointerOverUi>().over = true;
             b.res<ew::SelectedBuild>().tower = "arbalest";
         },
         [](ClickBoard& b) { b.press(false, true); },
         [](ClickBoard& b) { EXPECT_FALSE(b.res<ew::SelectedBuild>().tower.has_value()); }},
    };
    // Each case gets its own board, so nothing leaks from one to the next. The sound count is
    // zeroed after the setup because a setup may itself build. A failed ASSERT in a lambda leaves
    // just that lambda, and the loop goes on to the next case.
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClickBoard b;
        c.before(b);
        b.builds = 0;
        c.click(b);
        c.after(b);
    }
}

TEST(GridInput, OutsideGameplayOnlyTheRightButtonActs) {
    struct Case {
        const char* name;
        GameState state;
        // Marks the battle as lost while the state remains Gameplay, the moment in which checking
        // the state alone would still let a click build.
        bool battle_over;
    };
    const Case cases[] = {
        {"paused", GameState::Paused, false},
        {"main menu", GameState::MainMenu, false},
        {"victory", GameState::Victory, false},
        {"battle decided, state not yet changed", GameState::Gameplay, true},
    };
    for (const Case& c : cases) {
        ClickBoard b;
        b.a.enter(c.state);
        if (c.battle_over)
            b.res<ew::SimResource>().outcome = ew::sim::BattleOutcome::Defeat;
        b.res<ew::SelectedBuild>().tower = "arbalest";
        b.res<ew::SelectedEntity>().entity = b.outsider;
        // A build that would succeed in a running battle: a free cell, the starting gold and a
        // known card. Only the state or the outcome can stop it.
        b.click({3, 3});
        EXPECT_EQ(b.tower_entities(), 0u) << c.name;
        EXPECT_EQ(b.builds, 0) << c.name;
        EXPECT_EQ(b.res<ew::SelectedBuild>().tower, "arbalest") << c.name;
        // Armed after the left click, so that click is tested with the card alone and the right
        // click then has both to clear.
        b.res<ew::AbilityTargeting>().ability = 0;
        b.press(false, true);
        EXPECT_FALSE(b.res<ew::SelectedBuild>().tower.has_value()) << c.name;
        EXPECT_FALSE(b.res<ew::AbilityTargeting>().ability.has_value()) << c.name;
    }
}

} // namespace

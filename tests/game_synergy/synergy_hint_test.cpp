// The placement hint beside the pointer: shown with its lines over a free cell next to a
// partner while a card is chosen, hidden over the path, an occupied cell or without a card.

#include <gtest/gtest.h>

#include "battle/board_geometry.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ui/ui_components.hpp"
#include "save/save_data.hpp"
#include "synergy_fixture.hpp"
#include "ui/synergy/synergy_hint.hpp"
#include "ui/theme.hpp"
#include "visuals_board_feedback/board_camera.hpp"

namespace {

struct Hint : board_test::BoardCamera {
    Hint() : BoardCamera(std::nullopt, synergy_test::linking_battle()) {
        ew::SaveData save;
        save.discovered_synergies = {"shatter"};
        world().insert_resource(std::move(save));
        world().insert_resource(ew::UiAssets{});
        a.app.add_systems(eng::Update, ENG_SYSTEM(ew::update_synergy_hint));
        a.enter(ew::GameState::Gameplay);
        ew::sim::testing::build(a.battle(), 0, {3, 5});
        ew::sim::testing::build(a.battle(), 1, {6, 5});
        a.app.update(); // spawns the hint
    }
    eng::Entity hint() {
        const auto all = world().query<eng::Entity, eng::With<ew::SynergyHint>>().entities();
        return all.size() == 1 ? all.front() : eng::Entity::null();
    }
    bool shown() { return world().get<const eng::ui::Node>(hint())->display == eng::ui::Display::Flex; }
    std::string text() { return world().get<const eng::ui::Text>(hint())->value; }
    void show(std::optional<std::string> card, std::optional<ew::sim::Cell> cell) {
        world().resource<ew::SelectedBuild>().tower = std::move(card);
        world().resource<ew::HoverCell>().cell = cell;
        a.app.update();
    }
};

TEST(SynergyHintTest, ListsWhatATowerOnTheHoveredCellWouldLink) {
    Hint h;
    ASSERT_FALSE(h.hint().is_null());
    EXPECT_FALSE(h.shown());
    // A catapult beside the arbalest takes Shatter (known) from it and gives it Volley (not yet
    // discovered); the second catapult is of its own kind and adds nothing.
    h.show("catapult", ew::sim::Cell{4, 5});
    ASSERT_TRUE(h.shown());
    EXPECT_EQ(h.text(), "+ Shatter\n+ Unknown synergy");
    // An arbalest beside the catapult forms the same two.
    h.show("arbalest", ew::sim::Cell{5, 5});
    EXPECT_EQ(h.text(), "+ Shatter\n+ Unknown synergy");
    // Placed beside the hovered cell's centre, 0.9 above the board.
    const auto& node = *h.world().get<const eng::ui::Node>(h.hint());
    const glm::vec2 centre = ew::cell_centre(h.world().resource<const ew::MapGrid>(), {5, 5});
    const auto at = ew::world_to_window(*ew::main_scene_camera(h.world()),
                                        *ew::primary_window_metrics(h.world()), {centre.x, 0.9f, centre.y});
    ASSERT_TRUE(at.has_value());
    EXPECT_NEAR(node.left.value, at->x + 34.0f, 1e-3f);
    EXPECT_NEAR(node.top.value, at->y - 12.0f, 1e-3f);
}

TEST(SynergyHintTest, HiddenOverThePathAnOccupiedCellOrWithoutACard) {
    struct Case {
        const char* name;
        std::optional<std::string> card;
        std::optional<ew::sim::Cell> cell;
    };
    const Case cases[] = {
        {"the path", "catapult", ew::sim::Cell{4, 2}},
        {"an occupied cell", "catapult", ew::sim::Cell{3, 5}},
        {"no card", std::nullopt, ew::sim::Cell{4, 5}},
        {"no cell", "catapult", std::nullopt},
        {"no partner in reach", "catapult", ew::sim::Cell{0, 0}},
    };
    for (const Case& c : cases) {
        Hint h;
        h.show("catapult", ew::sim::Cell{4, 5});
        ASSERT_TRUE(h.shown()) << c.name;
        h.show(c.card, c.cell);
        EXPECT_FALSE(h.shown()) << c.name;
        EXPECT_EQ(h.text(), "+ Shatter\n+ Unknown synergy") << c.name << ": the old text stays";
    }
}

} // namespace

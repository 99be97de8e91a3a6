// The cell under the pointer: the world-to-cell rule at the board's edges, the placement check,
// and when the hover state is cleared, kept or filled.

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "battle/board_geometry.hpp"
#include "board_camera.hpp"
#include "visuals/board_feedback/hover_cell.hpp"

namespace {

using ew::sim::Cell;
using ew::testing::board;

TEST(WorldToCell, EdgesOfTheBoard) {
    // 10 x 8 cells of 2 units: x runs over [−10, 10), z over [−8, 8).
    const ew::MapGrid b = board(10, 8, 2.0f);
    // Converting a NaN or an infinity to an integer is undefined in C++, so both have to be
    // refused before the cell index is made.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float x, z;
        std::optional<Cell> cell;
    };
    const Case cases[] = {
        {"the first corner", -10.0f, -8.0f, Cell{0, 0}},
        {"just inside the far corner", 9.999f, 7.999f, Cell{9, 7}},
        {"the far x edge is off", 10.0f, 0.0f, std::nullopt},
        {"the far z edge is off", 0.0f, 8.0f, std::nullopt},
        {"just off the near x edge", -10.001f, 0.0f, std::nullopt},
        {"just off the near z edge", 0.0f, -8.001f, std::nullopt},
        {"the centre", 0.0f, 0.0f, Cell{5, 4}},
        {"a cell boundary goes to the higher cell", -8.0f, -6.0f, Cell{1, 1}},
        {"not a number", nan, 0.0f, std::nullopt},
        {"infinite", 0.0f, inf, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ew::world_to_cell(b, c.x, c.z), c.cell) << c.name;
        // The version that takes a 3D point must agree in every case. Its height of 7 is
        // arbitrary, as only x and z choose the cell.
        EXPECT_EQ(ew::world_to_cell(b, c.x, c.z), ew::cell_from_world(b, {c.x, 7.0f, c.z})) << c.name;
    }
    // A board without columns has no cell to give, and a cell size of 0 must be caught before it
    // is used as a divisor.
    EXPECT_EQ(ew::world_to_cell(board(0, 8, 2.0f), 0.0f, 0.0f), std::nullopt) << "no board";
    EXPECT_EQ(ew::world_to_cell(board(10, 8, 0.0f), 0.0f, 0.0f), std::nullopt) << "no cell size";
}

// The blocked cells are tried with 1000 gold and no card, so only the cell itself can refuse them.
// Without a card gold does not matter, and with one the cost is inclusive: 100 buys the arbalest,
// 99 does not. A card naming no tower is refused however much gold there is.
TEST(HoverPlaceable, BuildableCellCardAndGold) {
    ew::sim::Sim battle = ew::testing::battle_sim(); // arbalest 100, catapult 300; path on row 2
    ew::sim::testing::build(battle, 0, {7, 6});
    const ew::sim::GameConfig& config = *battle.config;
    const auto none = std::optional<std::string>{};
    struct Case {
        const char* name;
        std::optional<Cell> cell;
        std::optional<std::string> card;
        std::int32_t gold;
        bool placeable;
    };
    const Case cases[] = {
        {"a free cell, no card", Cell{5, 5}, none, 0, true},
        {"no cell", std::nullopt, none, 1000, false},
        {"a path cell", Cell{5, 2}, none, 1000, false},
        {"a cell with a tower", Cell{7, 6}, none, 1000, false},
        {"off the grid", Cell{10, 0}, none, 1000, false},
        {"a card with exactly its cost", Cell{5, 5}, "arbalest", 100, true},
        {"a card one gold short", Cell{5, 5}, "arbalest", 99, false},
        {"a dearer card", Cell{5, 5}, "catapult", 299, false},
        {"a card of no tower", Cell{5, 5}, "ghost", 1000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ew::hover_placeable(c.cell, battle.grid, config, c.card, c.gold), c.placeable) << c.name;
}

// The hover is filled only during gameplay, so the constructor enters that state after adding the
// system. Tests then set the pointer and run one frame.
struct HoverSystem : board_test::BoardCamera {
    HoverSystem() {
        ew::add_hover_cell(a.app);
        a.enter(ew::GameState::Gameplay);
    }
    // Refers to the live resource, so its contents change with the next frame; take a copy to
    // compare before and after.
    const ew::HoverCell& hover() { return world().resource<const ew::HoverCell>(); }
    void frame() { a.app.update(); }
};

// A round trip: point_at projects a board point to the window, and the system has to cast it back
// to the same point and cell.
TEST(HoverSystemTest, FindsTheCellAndPointUnderThePointer) {
    HoverSystem h;
    const glm::vec2 centre = ew::cell_centre(h.world().resource<const ew::MapGrid>(), {5, 5});
    // The second part of the cell's centre is a world z. The target must lie at board height,
    // because away from the middle the rays slant and a point at another height would meet the
    // board elsewhere.
    h.point_at({centre.x, ew::board_height, centre.y});
    h.frame();
    ASSERT_TRUE(h.hover().point.has_value());
    EXPECT_NEAR(h.hover().point->x, centre.x, 1e-3f);
    EXPECT_FLOAT_EQ(h.hover().point->y, ew::board_height);
    EXPECT_NEAR(h.hover().point->z, centre.y, 1e-3f);
    EXPECT_EQ(h.hover().cell, (Cell{5, 5}));
    EXPECT_TRUE(h.hover().placeable);

    // The middle of the window is straight below the camera.
    h.world().resource<eng::InputState>().cursor_position = glm::vec2(500.0f, 300.0f);
    h.frame();
    ASSERT_TRUE(h.hover().point.has_value());
    EXPECT_NEAR(h.hover().point->x, 0.0f, 1e-4f);
    EXPECT_NEAR(h.hover().point->z, 0.0f, 1e-4f);
}

// Pointer positions are physical pixels, and the window covers 0 up to but not including 1000 by
// 600: column 999 counts as inside, 1000 does not.
TEST(HoverSystemTest, ClearedOffTheWindowOverPanelsAndOutsideGameplay) {
    struct Case {
        const char* name;
        std::function<void(HoverSystem&)> set;
        bool cleared;
    };
    // Builds a setter for one pointer position. It holds x and y by value, since it is called only
    // after this lambda has returned.
    const auto pointer = [](float x, float y) {
        return [x, y](HoverSystem& h) {
            h.world().resource<eng::InputState>().cursor_position = glm::vec2(x, y);
        };
    };
    const Case cases[] = {
        {"inside the window", pointer(600.0f, 400.0f), false},
        {"the last pixel column", pointer(999.0f, 400.0f), false},
        {"no pointer", [](HoverSystem& h) { h.world().resource<eng::InputState>().cursor_position.reset(); },
         true},
        {"left of the window", pointer(-1.0f, 400.0f), true},
        {"above the window", pointer(600.0f, -0.5f), true},
        {"at the right edge", pointer(1000.0f, 400.0f), true},
        {"at the bottom edge", pointer(600.0f, 600.0f), true},
        {"over a panel", [](HoverSystem& h) { h.world().resource<ew::PointerOverUi>().over = true; }, true},
        {"paused", [](HoverSystem& h) { h.a.enter(ew::GameState::Paused); }, true},
    };
    for (const Case& c : cases) {
        // Each case gets a new app, so a panel flag or a pause cannot leak into the next one.
        HoverSystem h;
        h.world().resource<eng::InputState>().cursor_position = glm::vec2(600.0f, 400.0f);
        h.frame();
        // The hover has to be filled first; otherwise a system that never found a cell would pass
        // every clearing case.
        ASSERT_TRUE(h.hover().cell.has_value()) << c.name;
        c.set(h);
        h.frame();
        // (The window's edge may lie beyond the board: a point with no cell is not cleared.)
        EXPECT_EQ(!h.hover().point.has_value(), c.cleared) << c.name;
        // Clearing empties all three fields together. In the other cases only the point is
        // checked.
        if (c.cleared) {
            EXPECT_FALSE(h.hover().cell.has_value()) << c.name;
            EXPECT_FALSE(h.hover().placeable) << c.name;
        }
    }
}

// A miss is treated differently from a pointer off the window: the old hover is kept, not cleared.
TEST(HoverSystemTest, ARayMissingTheBoardLeavesTheHoverAsItWas) {
    HoverSystem h;
    h.world().resource<eng::InputState>().cursor_position = glm::vec2(600.0f, 400.0f);
    h.frame();
    // A copy, because a reference would show the state after the next frame and the comparison
    // would prove nothing.
    const ew::HoverCell before = h.hover();
    ASSERT_TRUE(before.cell.has_value());
    // Turned to look straight up: the board plane lies behind every ray.
    h.world().get<eng::Transform>(h.camera)->rotation =
        glm::angleAxis(std::numbers::pi_v<float> / 2.0f, glm::vec3(1, 0, 0));
    // The pointer has not moved and is still inside the window, so the turned camera is the only
    // change in this frame.
    h.frame();
    EXPECT_EQ(h.hover().cell, before.cell);
    EXPECT_EQ(h.hover().point, before.point);
    EXPECT_EQ(h.hover().placeable, before.placeable);
}

TEST(HoverSystemTest, APictureAtHalfScaleStillMapsTheWindowMiddleToTheBoardMiddle) {
    // Built by hand because HoverSystem takes no picture size; the system and the gameplay state
    // are therefore set up here in the same order. The pointer stays in window pixels although the
    // picture has half as many each way.
    board_test::BoardCamera half(glm::uvec2(500, 300));
    ew::add_hover_cell(half.a.app);
    half.a.enter(ew::GameState::Gameplay);
    half.world().resource<eng::InputState>().cursor_position = glm::vec2(500.0f, 300.0f);
    half.a.app.update();
    // This reference stays bound to the half-scale app's hover, so after the second update it
    // shows the new point without being fetched again.
    const auto& hover = half.world().resource<const ew::HoverCell>();
    ASSERT_TRUE(hover.point.has_value());
    EXPECT_NEAR(hover.point->x, 0.0f, 1e-4f);
    EXPECT_NEAR(hover.point->z, 0.0f, 1e-4f);
    // A quarter of the way in from the left edge of the window is a quarter in on the picture too.
    half.world().resource<eng::InputState>().cursor_position = glm::vec2(250.0f, 300.0f);
    half.a.app.update();
    // A second app without a picture supplies the expected value: the same pointer position must
    // give the same board x at either scale, within 0.001.
    board_test::BoardCamera full;
    ew::add_hover_cell(full.a.app);
    full.a.enter(ew::GameState::Gameplay);
    full.world().resource<eng::InputState>().cursor_position = glm::vec2(250.0f, 300.0f);
    full.a.app.update();
    ASSERT_TRUE(hover.point && full.world().resource<const ew::HoverCell>().point);
    EXPECT_NEAR(hover.point->x, full.world().resource<const ew::HoverCell>().point->x, 1e-3f);
}

} // namespace

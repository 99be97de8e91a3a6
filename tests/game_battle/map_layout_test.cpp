// The board copy the engine side reads, and the one rule between cells and world points.

#include <cmath>
#include <limits>

#include "battle/board_geometry.hpp"
#include "battle_app.hpp"
#include "eng/ecs/system.hpp"

namespace {

using ew::MapGrid;
using ew::sim::Cell;
using ew::testing::board;

// Takes the shared straight map and overrides its size and route; whatever else that map sets is
// kept. Waypoints are corner cells, and from_map fills in the cells between them: {0, 2} to {9, 2}
// also makes {5, 2} a path cell.
ew::sim::Grid grid_of(std::uint64_t width, std::uint64_t depth, float cell,
                      std::vector<std::pair<std::uint64_t, std::uint64_t>> waypoints) {
    ew::sim::MapConfig map = ew::sim::testing::straight_map();
    map.grid_width = width;
    map.grid_depth = depth;
    map.cell_size = cell;
    map.waypoints.clear();
    for (auto [x, y] : waypoints)
        map.waypoints.push_back({x, y});
    return ew::sim::Grid::from_map(map);
}

// Builds the layout through the engine's commands and counts the environment requests.
struct LayoutWorld {
    eng::World world;
    // Lives across builds, so a second build() writes over a filled board and leftovers would
    // show. Inside this struct the name hides the board() helper imported above.
    MapGrid board;

    void build(std::uint64_t level, const ew::sim::Grid& grid) {
        eng::Commands commands = world.commands();
        ew::build_map_layout(commands, level, grid, board);
        // Applies the queued commands; the board is filled through its reference, but the
        // environment requests are read back from the world.
        world.flush();
    }
    std::vector<std::uint64_t> requests() {
        std::vector<std::uint64_t> levels;
        // Counts a request only if its entity also carries MapTile, so a request without that
        // component would be missing from the list.
        world.query<const ew::PendingEnvironment, eng::With<ew::MapTile>>().each(
            [&](const ew::PendingEnvironment& p) { levels.push_back(p.level); });
        return levels;
    }
};

TEST(MapLayout, CopiesTheBoardAndLiftsThePathsToBoardHeight) {
    ew::sim::Grid grid = grid_of(10, 8, 1.0f, {{0, 2}, {9, 2}});
    // Placed on the finished grid out of order, to show that the copy is sorted by x and then by
    // y: {1, 3}, {1, 7}, {4, 2}.
    grid.shrines = {{4, 2}, {1, 7}, {1, 3}};
    LayoutWorld w;
    w.build(3, grid);
    EXPECT_EQ(w.board.width, 10u);
    EXPECT_EQ(w.board.depth, 8u);
    EXPECT_EQ(w.board.cell_size, 1.0f);
    // The outer index is x, so there are 10 columns, and cells[5][2] means x 5, y 2.
    ASSERT_EQ(w.board.cells.size(), 10u);
    EXPECT_EQ(w.board.cells[0][2], 2) << "the spawn";
    EXPECT_EQ(w.board.cells[5][2], 1) << "the path";
    EXPECT_EQ(w.board.cells[5][5], 0);
    ASSERT_EQ(w.board.path.size(), grid.main_path.size());
    // The grid's path points supply x and z; the height 0.3 is added by the layout. It is the same
    // plane that pointer rays are tested against below.
    EXPECT_EQ(w.board.path.front(), glm::vec3(grid.main_path.front().x, 0.3f, grid.main_path.front().z));
    ASSERT_EQ(w.board.paths.size(), 1u) << "no further paths: the main one alone";
    EXPECT_EQ(w.board.paths[0], w.board.path);
    EXPECT_EQ(w.board.shrines, (std::vector<Cell>{{1, 3}, {1, 7}, {4, 2}}));
    EXPECT_EQ(w.requests(), (std::vector<std::uint64_t>{3}));
}

TEST(MapLayout, RebuildingReplacesEverythingAndAsksForOneEnvironmentPerBuild) {
    const ew::sim::Grid large = grid_of(20, 12, 2.0f, {{0, 1}, {19, 1}, {19, 10}});
    const ew::sim::Grid small = grid_of(4, 4, 1.0f, {{0, 0}, {3, 0}});
    LayoutWorld w;
    w.build(0, large);
    // A copy, not a reference, because the next build overwrites w.board.
    const MapGrid first = w.board;
    w.build(0, large);
    EXPECT_EQ(w.board.cells, first.cells);
    EXPECT_EQ(w.board.path, first.path);
    EXPECT_EQ(w.board.paths, first.paths);
    // Building the same board twice still asks twice, and the first request is still in the world
    // after the second build.
    EXPECT_EQ(w.requests().size(), 2u);

    // Going from 20 x 12 to 4 x 4 catches columns or rows kept from the larger board; growing
    // would not show them.
    w.build(1, small);
    EXPECT_EQ(w.board.width, 4u);
    EXPECT_EQ(w.board.cells.size(), 4u);
    for (const auto& column : w.board.cells)
        EXPECT_EQ(column.size(), 4u);
    EXPECT_EQ(w.board.path.size(), small.main_path.size());
    EXPECT_TRUE(w.board.shrines.empty());
    EXPECT_EQ(w.board.cell_size, 1.0f);
}

TEST(MapLayout, StartUpBuildsTheFirstBattlesBoard) {
    ew::testing::BattleApp a(ew::testing::battle_sim());
    // One update without entering any state is enough for the board and its single request to
    // exist.
    a.app.update();
    EXPECT_EQ(a.world().resource<const MapGrid>().width, 10u);
    EXPECT_EQ(a.world().query<const ew::PendingEnvironment>().count(), 1u);
}

TEST(BoardGeometry, CellCentres) {
    struct Case {
        const char* name;
        MapGrid board;
        Cell cell;
        glm::vec2 centre;
    };
    // A centre is (index + 0.5) * cell size - half the board's extent. For 20 cells of 2 the half
    // extent is 20, so index 0 gives 1 - 20 = -19 and index 19 gives 39 - 20 = 19. The board is
    // centred on the origin, so an odd board has a cell centred there.
    const Case cases[] = {
        {"first cell of 20 x 12 by 2", board(20, 12, 2.0f), {0, 0}, {-19.0f, -11.0f}},
        {"last cell of 20 x 12 by 2", board(20, 12, 2.0f), {19, 11}, {19.0f, 11.0f}},
        {"odd board, middle cell", board(5, 3, 1.0f), {2, 1}, {0.0f, 0.0f}},
        {"10 x 8 by 1", board(10, 8, 1.0f), {3, 2}, {-1.5f, -1.5f}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ew::cell_centre(c.board, c.cell), c.centre) << c.name;
}

TEST(BoardGeometry, CellFromWorld) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        MapGrid board;
        glm::vec3 point;
        std::optional<Cell> cell;
    };
    // The inverse adds the half extent, divides by the cell size and rounds down. 19.99 gives
    // 39.99 / 2 = 19.995, cell 19, while 20 gives 20, one past the last. -20.001 gives -0.0005,
    // which must count as negative: cutting off the fraction would turn it into cell 0. NaN has to
    // be caught before the conversion, since converting it to an integer is undefined.
    const Case cases[] = {
        {"lower corner", board(20, 12, 2.0f), {-20.0f, 0.3f, -12.0f}, Cell{0, 0}},
        {"just inside the far edge", board(20, 12, 2.0f), {19.99f, 0.3f, 11.99f}, Cell{19, 11}},
        {"the far edge itself is off the board", board(20, 12, 2.0f), {20.0f, 0.3f, 0.0f}, std::nullopt},
        {"just before the near edge", board(20, 12, 2.0f), {-20.001f, 0.3f, 0.0f}, std::nullopt},
        {"past the depth", board(20, 12, 2.0f), {0.0f, 0.3f, 12.5f}, std::nullopt},
        {"a cell boundary belongs to the higher cell", board(10, 8, 1.0f), {0.0f, 0.3f, 0.0f}, Cell{5, 4}},
        {"height does not matter", board(10, 8, 1.0f), {0.2f, 40.0f, -3.7f}, Cell{5, 0}},
        {"no board", MapGrid{}, {0.0f, 0.3f, 0.0f}, std::nullopt},
        {"not a number", board(10, 8, 1.0f), {nan, 0.3f, 0.0f}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ew::cell_from_world(c.board, c.point), c.cell) << c.name;
}

TEST(BoardGeometry, EveryCellCentreFindsItsOwnCell) {
    // Sizes such as 1.3 and 0.7 have no exact float form, so centres carry rounding errors. A
    // centre lies half a cell from each edge, which leaves room for them; the 1 x 1 board covers
    // the smallest case.
    for (const MapGrid& b :
         {board(20, 12, 2.0f), board(7, 5, 1.3f), board(33, 21, 0.7f), board(1, 1, 3.0f)}) {
        for (std::uint64_t x = 0; x < b.width; ++x) {
            for (std::uint64_t y = 0; y < b.depth; ++y) {
                const glm::vec2 c = ew::cell_centre(b, {x, y});
                EXPECT_EQ(ew::cell_from_world(b, {c.x, 0.5f, c.y}), (Cell{x, y}))
                    << b.width << " x " << b.depth << " by " << b.cell_size << ", cell " << x << "," << y;
            }
        }
    }
}

TEST(BoardGeometry, PointerRaysMeetTheBoardPlane) {
    const MapGrid b = board(10, 8, 1.0f);
    struct Case {
        const char* name;
        glm::vec3 origin, direction;
        std::optional<glm::vec3> point;
        std::optional<Cell> cell;
    };
    // The ray meets height 0.3 after t = (0.3 - origin.y) / direction.y. The slanted ray has t =
    // -2 / -1 = 2, so x is 2, and 2 + 5 = 7 is its column. For the ray pointing up t is -4.7,
    // behind the origin, so there is neither point nor cell.
    const Case cases[] = {
        {"straight down", {1.2f, 10.3f, -0.5f}, {0, -1, 0}, glm::vec3(1.2f, 0.3f, -0.5f), Cell{6, 3}},
        {"slanted", {0.0f, 2.3f, 0.0f}, {1, -1, 0}, glm::vec3(2.0f, 0.3f, 0.0f), Cell{7, 4}},
        {"off the board: a point but no cell",
         {30.0f, 1.3f, 0.0f},
         {0, -1, 0},
         glm::vec3(30.0f, 0.3f, 0.0f),
         std::nullopt},
        {"parallel", {0.0f, 5.0f, 0.0f}, {1, 5e-7f, 0}, std::nullopt, std::nullopt},
        {"the plane is behind", {0.0f, 5.0f, 0.0f}, {0, 1, 0}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const ew::HoverCell h = ew::hover_from_ray(b, c.origin, c.direction);
        EXPECT_EQ(h.point, c.point) << c.name;
        EXPECT_EQ(h.cell, c.cell) << c.name;
    }
}

} // namespace

// The intro's path, framing, title and frame arithmetic, the recording switches, the focus-loss
// rule and the showcase's choice of cells and towers, each on small fixtures.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "ew/core/angles.hpp"
#include "startup/startup_data.hpp"
#include "visuals/cinematics/camera_path.hpp"
#include "visuals/cinematics/capture_switches.hpp"
#include "visuals/cinematics/focus_pause.hpp"
#include "visuals/cinematics/intro_flight.hpp"
#include "visuals/cinematics/showcase.hpp"

namespace ew {
namespace {

// Exact comparison by component, for points that the code should copy or reach without rounding.
// The name tells which table row failed.
void expect_vec(glm::vec3 got, glm::vec3 want, const char* name) {
    EXPECT_EQ(got.x, want.x) << name;
    EXPECT_EQ(got.y, want.y) << name;
    EXPECT_EQ(got.z, want.z) << name;
}

// The parameter is a share of the whole length, not of the number of points. Values outside 0 to 1
// are clamped to the ends.
TEST(CameraPath, SamplesByArcLength) {
    // A 3-4-5 triangle: the length is 5, so the direction is (0.6, 0, 0.8) and half the way is
    // (1.5, 0, 2), all easy to check by hand.
    const std::vector<glm::vec3> line{{0, 0, 0}, {3, 0, 4}};
    // The first segment has no length and so no direction. Dividing by its length would give NaN,
    // so the direction must come from the segment after it.
    const std::vector<glm::vec3> with_empty{{1, 0, 1}, {1, 0, 1}, {1, 0, 3}};
    const std::vector<glm::vec3> all_empty{{2, 0, 2}, {2, 0, 2}};
    const std::vector<glm::vec3> single{{5, 1, 5}};
    struct Case {
        const char* name;
        const std::vector<glm::vec3>* points;
        float t;
        glm::vec3 position;
        glm::vec3 direction;
    } cases[] = {
        {"middle", &line, 0.5f, {1.5f, 0, 2}, {0.6f, 0, 0.8f}},
        {"start", &line, 0.0f, {0, 0, 0}, {0.6f, 0, 0.8f}},
        {"end", &line, 1.0f, {3, 0, 4}, {0.6f, 0, 0.8f}},
        {"before the start clamps", &line, -1.0f, {0, 0, 0}, {0.6f, 0, 0.8f}},
        {"past the end clamps", &line, 2.0f, {3, 0, 4}, {0.6f, 0, 0.8f}},
        {"an empty segment is stepped over", &with_empty, 0.0f, {1, 0, 1}, {0, 0, 1}},
        {"no length: the last point looking along +z", &all_empty, 0.5f, {2, 0, 2}, {0, 0, 1}},
        {"one point", &single, 0.3f, {5, 1, 5}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        const PathSample s = sample_camera_path(*c.points, c.t);
        // Positions are compared exactly, but directions come from a division by the length and
        // get a small tolerance.
        expect_vec(s.position, c.position, c.name);
        EXPECT_NEAR(s.direction.x, c.direction.x, 1e-6f) << c.name;
        EXPECT_NEAR(s.direction.z, c.direction.z, 1e-6f) << c.name;
    }
}

TEST(CameraPath, SmoothingKeepsTheEndsAndDoublesThePointsEachPass) {
    // A pass keeps both ends and puts two points on each segment, so n points become 2(n - 1) + 2
    // = 2n. Four passes multiply by 16: 2 points give 32 and 3 give 48.
    const auto two = smooth_camera_path({{0, 0, 0}, {16, 0, 0}});
    ASSERT_EQ(two.size(), 32u);
    expect_vec(two.front(), {0, 0, 0}, "first");
    expect_vec(two.back(), {16, 0, 0}, "last");
    // The corner nearest the start is cut four times: 4, 1, 0.25, 0.0625.
    EXPECT_EQ(two[1].x, 0.0625f);
    EXPECT_EQ(smooth_camera_path({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}).size(), 48u);
    // A single point has no segments, but it is kept as both first and last, so it still doubles:
    // 1, 2, 4, 8, 16.
    EXPECT_EQ(smooth_camera_path({{7, 0, 7}}).size(), 16u);
}

// The flight gets one extra point 2 units behind the path's first, and its height is raised by
// 0.1, from 0.3 to 0.4. The yaw is atan2(-x, -z) of the path's direction.
TEST(IntroFlight, StartsTwoUnitsBeforeThePathLookingDownIt) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> path;
        glm::vec3 start;
        float yaw;
    } cases[] = {
        {"along +x", {{0, 0.3f, 0}, {4, 0.3f, 0}, {4, 0.3f, 4}}, {-2, 0.4f, 0}, std::atan2(-1.0f, -0.0f)},
        {"coincident first points",
         {{2, 0.3f, -5}, {2, 0.3f, -5}, {2, 0.3f, 3}},
         {2, 0.4f, -7},
         std::atan2(-0.0f, -1.0f)},
    };
    // In the first case the direction is +x, which gives a yaw of -pi/2. In the second it is +z,
    // and the sign of zero matters: atan2(-0, -1) is -pi, while atan2(+0, -1) would be +pi, hence
    // the written -0.0f in the table.
    for (const Case& c : cases) {
        const IntroStart s = intro_start(c.path);
        expect_vec(s.path.front(), c.start, c.name);
        EXPECT_EQ(s.path.back().y, 0.4f) << c.name;
        // The added point is smoothed along with the rest: a path of 3 points becomes 4, then 4 *
        // 16 = 64.
        EXPECT_EQ(s.path.size(), (c.path.size() + 1) * 16) << c.name;
        EXPECT_EQ(s.yaw, c.yaw) << c.name;
    }
    // Here no two points differ, so the direction falls back to +z instead of dividing by zero,
    // and the yaw is -pi.
    EXPECT_EQ(intro_start({{2, 0.3f, -5}, {2, 0.3f, -5}}).yaw, -kPi);
}

TEST(IntroFlight, TitleLines) {
    // The number on the card is the index plus one. The name is put in capitals and loses
    // everything up to and including the first ": ".
    sim::GameConfig config;
    config.levels.resize(3);
    config.levels[0].name = "The King's Road";
    config.levels[1].name = "Act II: Ember Fields";
    config.levels[2].name = "Rift: Deep: Below";
    using Lines = std::pair<std::string, std::string>;
    EXPECT_EQ(intro_title_lines(config, 0), (Lines{"LEVEL 1", "THE KING'S ROAD"}));
    EXPECT_EQ(intro_title_lines(config, 1), (Lines{"LEVEL 2", "EMBER FIELDS"}));
    EXPECT_EQ(intro_title_lines(config, 2), (Lines{"LEVEL 3", "DEEP: BELOW"}))
        << "cut at the first \": \" only";
    // The clamp applies to the number as well as to the name, so index 1000 of 3 levels reads as
    // level 3.
    EXPECT_EQ(intro_title_lines(config, 1000), (Lines{"LEVEL 3", "DEEP: BELOW"})) << "clamped to the last";
    // With no levels there is nothing to clamp to; the result is number 1 with an empty name, and
    // no element is read.
    EXPECT_EQ(intro_title_lines(sim::GameConfig{}, 4), (Lines{"LEVEL 1", ""}));
}

TEST(IntroFlight, TitleFadesInAndOut) {
    // Alpha rises from 0.4 s to 1.0 s and falls from 3.6 s to 4.5 s. The rows at 0.7 and 4.05 are
    // the middles of those spans, where it is one half; outside them it stays at 0 or 1.
    struct Case {
        float t;
        float alpha;
    } cases[] = {{0.0f, 0.0f}, {0.4f, 0.0f},  {0.7f, 0.5f}, {1.0f, 1.0f}, {2.0f, 1.0f},
                 {3.6f, 1.0f}, {4.05f, 0.5f}, {4.5f, 0.0f}, {9.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(intro_title_alpha(c.t), c.alpha, 1e-5f) << c.t;
}

TEST(IntroFlight, WrapsAnglesIntoOneTurn) {
    // The result lies from -pi up to but not including pi, so pi itself becomes -pi. More than one
    // turn is taken off at once: 4 pi + 0.25 gives 0.25.
    struct Case {
        float in;
        float out;
    } cases[] = {{0.0f, 0.0f},
                 {kPi, -kPi},
                 {-kPi, -kPi},
                 {1.5f * kPi, -0.5f * kPi},
                 {-1.5f * kPi, 0.5f * kPi},
                 {4.0f * kPi + 0.25f, 0.25f}};
    for (const Case& c : cases)
        EXPECT_NEAR(wrap_angle(c.in), c.out, 1e-5f) << c.in;
}

TEST(IntroFlight, FramesFromTheFlightIntoTheBoardFraming) {
    MapGrid board;
    board.width = 20;
    board.depth = 12;
    board.cell_size = 2.0f;
    // The longer side counts: 20 cells of 2 units are 40, and 40 * 0.72 = 28.8. This copy is used
    // for the rest of the test and is not touched when the board shrinks below.
    const MainCamera framing = board_framing(board);
    EXPECT_EQ(framing.distance, 40.0f * 0.72f);
    EXPECT_EQ(framing.pitch, 0.9f);
    EXPECT_EQ(framing.yaw, 0.0f);
    board.width = 4;
    board.depth = 4;
    // The longer side is now 4 * 2 = 8, which is raised to the floor of 24, giving 17.28.
    EXPECT_EQ(board_framing(board).distance, 24.0f * 0.72f) << "small boards keep a floor";

    const IntroStart start = intro_start({{-10, 0.3f, 0}, {10, 0.3f, 0}});
    // The first frame sits at the start of the flight, low and near, the heading unchanged.
    const IntroFrame first = intro_frame(start.path, 0.0f, 0.0f, start.yaw, framing);
    expect_vec(first.camera.focus, start.path.front(), "first focus");
    EXPECT_EQ(first.camera.distance, 6.5f);
    EXPECT_EQ(first.camera.pitch, 0.32f);
    EXPECT_EQ(first.camera.yaw, start.yaw);
    EXPECT_EQ(first.title_alpha, 0.0f);
    // Until 55 % of the flight the camera stays low; then it blends into the framing.
    const IntroFrame mid = intro_frame(start.path, 0.5f * intro_seconds, 1.0f / 60.0f, start.yaw, framing);
    EXPECT_EQ(mid.camera.distance, 6.5f);
    // At 99 % the blend is not quite complete, which is why these checks have tolerances. The
    // exact framing is left to the step that ends the flight.
    const IntroFrame late = intro_frame(start.path, 0.99f * intro_seconds, 1.0f / 60.0f, start.yaw, framing);
    EXPECT_NEAR(late.camera.distance, framing.distance, 0.05f);
    EXPECT_NEAR(late.camera.pitch, 0.9f, 0.01f);
    EXPECT_NEAR(glm::length(late.camera.focus), 0.0f, 0.05f);
    // The heading eases towards the path's direction: 1 − e^(−1.6 dt) of the way each frame.
    const IntroFrame turned = intro_frame(start.path, 1.0f, 0.5f, 0.0f, framing);
    // The path runs along +x, so the target yaw is -pi/2. Starting from 0 with dt = 0.5, the share
    // is 1 - e^(-0.8), about 0.551, and the yaw about -0.865.
    EXPECT_NEAR(turned.yaw, (1.0f - std::exp(-0.8f)) * (-0.5f * kPi), 1e-4f);
}

TEST(CaptureSwitches, DecideTheIntroAndTheFocusPause) {
    struct Case {
        const char* name;
        // The flags are, in order, recording, intro and desktop. The last two matter only while
        // recording: without it both answers are yes, and with it each answer follows its own
        // flag.
        CaptureSwitches s;
        bool intro;
        bool pause;
    } cases[] = {
        {"playing", {false, false, false}, true, true},
        {"playing, switches without recording", {false, true, true}, true, true},
        {"recording", {true, false, false}, false, false},
        {"recording with intros", {true, true, false}, true, false},
        {"recording the desktop", {true, false, true}, false, true},
        {"recording both", {true, true, true}, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(intro_allowed(c.s), c.intro) << c.name;
        EXPECT_EQ(focus_loss_pauses(c.s), c.pause) << c.name;
    }
}

TEST(CaptureSwitches, CountWhenPresentAsTextWhateverTheValue) {
    ::setenv("EW_CAPTURE_DIR", "", 1);
    ::setenv("EW_CAPTURE_INTRO", "0", 1);
    ::setenv("EW_CAPTURE_DESKTOP", "\xff\xfe", 1);
    const CaptureSwitches s = read_capture_switches();
    EXPECT_TRUE(s.capture) << "empty text counts";
    EXPECT_TRUE(s.intro) << "the value is never read";
    EXPECT_FALSE(s.desktop) << "bytes that are not text do not count";
    ::unsetenv("EW_CAPTURE_DIR");
    ::unsetenv("EW_CAPTURE_INTRO");
    ::unsetenv("EW_CAPTURE_DESKTOP");
    // The second call has to see the removal, so the switches must be read from the environment
    // again and not kept from the first call.
    const CaptureSwitches none = read_capture_switches();
    EXPECT_FALSE(none.capture || none.intro || none.desktop);
}

// The values seen are walked in order, starting from the last known one, and a step from true to
// false anywhere counts. So focus lost and regained within one frame still reports a loss, while
// the remembered value ends as true.
TEST(FocusPause, OnlyAFocusedWindowLosingFocusCounts) {
    struct Case {
        const char* name;
        bool last;
        std::vector<bool> seen;
        bool lost;
        bool last_after;
    } cases[] = {
        {"nothing seen", true, {}, false, true},
        {"focused to unfocused", true, {false}, true, false},
        {"never focused yet", false, {false}, false, false},
        {"gained then lost in one frame", false, {true, false}, true, false},
        {"lost then gained in one frame", true, {false, true}, true, true},
        {"stays focused", true, {true}, false, true},
    };
    for (const Case& c : cases) {
        // A copy, because the function writes the newest value back through this argument. With
        // nothing seen it stays as it was.
        bool last = c.last;
        EXPECT_EQ(focus_was_lost(last, c.seen), c.lost) << c.name;
        EXPECT_EQ(last, c.last_after) << c.name;
    }
}

// A 5 x 5 board of 2-unit cells with the path along the middle row, keep at its +x end, and
// one blocked cell beside the path.
sim::Grid path_board() {
    sim::Grid g;
    g.width = 5;
    g.depth = 5;
    g.cell_size = 2.0f;
    // The outer index is x and the inner one y. The centre of a cell lies at ((x - 2) * 2, (y - 2)
    // * 2), so the middle row is on the line from (-4, 0) to (4, 0).
    g.kinds.assign(5, std::vector<sim::CellKind>(5, sim::CellKind::Free));
    for (auto& column : g.kinds)
        column[2] = sim::CellKind::Path;
    // Cell (2, 1) would otherwise be a candidate, being right beside the path.
    g.kinds[2][1] = sim::CellKind::Blocked;
    g.main_path = {{-4.0f, 0.0f}, {4.0f, 0.0f}};
    return g;
}

TEST(Showcase, CandidatesAreFreeCellsBesideThePath) {
    const sim::Grid g = path_board();
    const sim::Vec2 keep{4.0f, 0.0f};
    // Rows 1 and 3 touch the path, which makes 10 cells, less the blocked one. They come out
    // column by column, and the later sort relies on this order for ties.
    const auto cells = collect_free_cells(g, g.main_path, keep);
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> want{{0, 1}, {0, 3}, {1, 1}, {1, 3}, {2, 3},
                                                                    {3, 1}, {3, 3}, {4, 1}, {4, 3}};
    ASSERT_EQ(cells.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(cells[i].x, want[i].first) << i;
        EXPECT_EQ(cells[i].y, want[i].second) << i;
    }
    // The distance is measured from the cell's centre to the keep: (4, 3) is centred at (4, 2), 2
    // units away, and (0, 1) at (-4, -2), so sqrt(64 + 4).
    EXPECT_EQ(cells.back().d, 2.0f);
    EXPECT_EQ(cells.front().d, std::sqrt(68.0f));
    EXPECT_FALSE(path_distance(g, g.main_path, keep, 0, 0)) << "two cells off the path";
    EXPECT_FALSE(path_distance(g, g.main_path, keep, 2, 1)) << "blocked";
    EXPECT_FALSE(path_distance(g, g.main_path, keep, 1, 2)) << "on the path";
    // A single point forms no segment, so there is nothing for a cell to lie beside.
    EXPECT_TRUE(collect_free_cells(g, {{-4.0f, 0.0f}}, keep).empty())
        << "a path of one point reaches nothing";
}

TEST(Showcase, SitesAreEverySecondCellByDistanceToTheKeep) {
    const sim::Grid g = path_board();
    // The sort must keep tied cells in their scan order: (4, 1) and (4, 3) are both 2 units away,
    // and swapping them would change which one is taken.
    const auto sites = showcase_sites(collect_free_cells(g, g.main_path, {4.0f, 0.0f}));
    // By distance, ties in scan order: (4,1) (4,3) (3,1) (3,3) (2,3) (1,1) (1,3) (0,1) (0,3).
    const std::vector<ShowcaseCell> want{
        {4, 3, 2.0f}, {3, 3, std::sqrt(8.0f)}, {1, 1, std::sqrt(40.0f)}, {0, 1, std::sqrt(68.0f)}};
    EXPECT_EQ(sites, want);
    const std::vector<ShowcaseCell> five{
        {0, 0, 5.0f}, {1, 0, 1.0f}, {2, 0, 4.0f}, {3, 0, 2.0f}, {4, 0, 3.0f}};
    // By distance: x = 1, 3, 4, 2, 0; the second and the fourth are taken.
    const std::vector<ShowcaseCell> second_and_fourth{{3, 0, 2.0f}, {2, 0, 4.0f}};
    EXPECT_EQ(showcase_sites(five), second_and_fourth);
    // Picking starts with the second cell, so one candidate alone gives no site.
    EXPECT_TRUE(showcase_sites({{0, 0, 1.0f}}).empty());
}

// Reads the real config.json, so changes to its levels, towers or prices can move the results
// below. EW_SOURCE_DIR must be a string literal, since it is joined to the file name by the
// compiler.
std::shared_ptr<const sim::GameConfig> shipped_config() {
    return load_game_config(EW_SOURCE_DIR "/config.json").value();
}

// The last point of the main path stands for the keep. The path may not be empty, as back() has no
// element to return then.
std::vector<ShowcaseCell> sites_of(const sim::Sim& battle) {
    const sim::Vec2 keep = battle.grid.main_path.back();
    return showcase_sites(collect_free_cells(battle.grid, battle.grid.main_path, keep));
}

TEST(Showcase, BuildsUpgradesAndBranchesRotatingPastLockedKinds) {
    const auto config = shipped_config();
    // The fourth level opens the first four tower kinds; the rest are refused, so the fifth site
    // tries kinds 4 to 7 in vain and takes kind 0.
    sim::Sim battle = sim::Sim::create(config, 3, 1).value();
    const auto sites = sites_of(battle);
    // The loop below reads one site for each of six towers, so a shorter list has to stop the test
    // here.
    ASSERT_GE(sites.size(), 6u);
    const auto ids = build_showcase(battle, sites, config->towers.size());
    ASSERT_EQ(ids.size(), 6u);
    // The choice goes on from the kind after the last one built instead of starting over at each
    // site, which is why the sixth tower is kind 1 and not 0.
    const std::uint64_t kinds[] = {0, 1, 2, 3, 0, 1};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const sim::SimTower* t = battle.tower_by_id(ids[i]);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->tower_type, kinds[i]) << i;
        EXPECT_EQ(t->cell, (sim::Cell{sites[i].x, sites[i].y})) << i;
        // Branches alternate with the site: the first, third and fifth towers take 0, the others
        // 1. A value at all shows that the tower was taken as far as its branch.
        EXPECT_EQ(t->branch, std::optional<std::uint64_t>(i % 2)) << i;
    }
    EXPECT_LT(battle.gold, showcase_gold);
}

TEST(Showcase, FirstLevelBuildsItsOneKindEverywhereAndNoSitesStillPaysOut) {
    const auto config = shipped_config();
    sim::Sim first = sim::Sim::create(config, 0, 1).value();
    // Only kind 0 is open on this level, so at each site the rotation passes the refused kinds and
    // comes back to it.
    const auto ids = build_showcase(first, sites_of(first), config->towers.size());
    EXPECT_FALSE(ids.empty());
    for (std::uint32_t id : ids)
        EXPECT_EQ(first.tower_by_id(id)->tower_type, 0u);

    // A separate battle, since the first has already been built on and has spent its gold.
    sim::Sim bare = sim::Sim::create(config, 0, 1).value();
    EXPECT_TRUE(build_showcase(bare, {}, config->towers.size()).empty());
    // The gold is set even when there is nothing to spend it on.
    EXPECT_EQ(bare.gold, showcase_gold);
    EXPECT_TRUE(bare.towers.empty());
}

TEST(Showcase, ItsSynergyLinksAreForgottenOthersKept) {
    using E = sim::SimEvent;
    // The second argument is the index where the build's own events begin. With 2, the links at
    // indices 2 and 4 go, the link at index 1 stays as an earlier one, and the enemy event between
    // them moves up to index 2.
    std::vector<E> events{E{E::WaveStarted{}}, E{E::SynergyLinked{1, 2, 0}}, E{E::SynergyLinked{3, 4, 1}},
                          E{E::EnemySpawned{}}, E{E::SynergyLinked{5, 6, 2}}};
    forget_synergy_links(events, 2);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<E::WaveStarted>(events[0].payload));
    EXPECT_TRUE(std::holds_alternative<E::SynergyLinked>(events[1].payload)) << "from before the build";
    EXPECT_TRUE(std::holds_alternative<E::EnemySpawned>(events[2].payload));
    forget_synergy_links(events, 10);
    EXPECT_EQ(events.size(), 3u) << "a start past the end removes nothing";
}

TEST(Showcase, CameraEasesTowardsTheKeepEnd) {
    MainCamera start;
    start.distance = 28.0f;
    start.pitch = 0.9f;
    start.yaw = 1.25f;
    start.focus = {0.0f, 0.0f, 0.0f};
    // The target focus is 0.82 of this point, lifted by 0.6: x = 8.2, y = 0.246 + 0.6 = 0.846, z =
    // -4.1.
    const glm::vec3 keep{10.0f, 0.3f, -5.0f};
    EXPECT_EQ(showcase_camera_step(start, keep, 0.0f), start) << "no time, no movement";
    // The share moved is 1.5 * dt, capped at 1. It reaches 1 at 2/3 s; without the cap, dt = 5
    // would give 7.5 and throw the camera far past the target.
    for (float dt : {2.0f / 3.0f, 1.0f, 5.0f}) {
        const MainCamera c = showcase_camera_step(start, keep, dt);
        EXPECT_NEAR(c.focus.x, 8.2f, 1e-5f) << dt;
        EXPECT_NEAR(c.focus.y, 0.82f * 0.3f + 0.6f, 1e-5f) << dt;
        EXPECT_NEAR(c.focus.z, -4.1f, 1e-5f) << dt;
        EXPECT_NEAR(c.distance, 13.0f, 1e-5f) << dt;
        EXPECT_NEAR(c.pitch, 0.42f, 1e-6f) << dt;
        // The yaw takes no part in the easing, so it is compared exactly.
        EXPECT_EQ(c.yaw, 1.25f) << dt;
    }
    // Here the share is 1.5 * 0.1 = 0.15, so the distance falls by 15 * 0.15 = 2.25, from 28 to
    // 25.75.
    const MainCamera part = showcase_camera_step(start, keep, 0.1f);
    EXPECT_NEAR(part.distance, 28.0f + (13.0f - 28.0f) * 0.15f, 1e-5f);
}

} // namespace
} // namespace ew

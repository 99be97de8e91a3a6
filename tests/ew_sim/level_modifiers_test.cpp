/*
 * Checks the level modifiers that change cells during a battle: floods that follow the waves and
 * eruptions that run on a timer. Each test edits a config made of empty waves, so no enemies
 * disturb the result, then alternates start_wave and step and reads the state or the drained
 * events. Both modifiers block cells through grid.temp_blocked and disable towers standing there.
 * The first list in a modifier names the wave indices it applies to, and an empty list means all
 * waves.
 */
#include <gtest/gtest.h>

#include "fixtures.hpp"

namespace ew::sim {
namespace {

using namespace testing;

// basic_config already holds a wave of grunts; it is cleared first so that the indices 0 to 4 all
// refer to empty waves.
GameConfig five_waves() {
    GameConfig c = basic_config();
    c.levels[0].waves.clear();
    for (int i = 0; i < 5; ++i)
        c.levels[0].waves.push_back(wave_of({}));
    return c;
}

TEST(Flood, RisesWithTheWavesFromTheFirstStep) {
    GameConfig c = five_waves();
    const Cell a{3, 5}, b{4, 5}, d{5, 5};
    // Each stage lists its full set of flooded cells, not just the ones added to the stage before.
    c.levels[0].modifiers = {{{}, {ModifierKind::Flood{{{a}, {a, b}, {a, b, d}}}}}};
    Sim sim = make_sim(c);
    sim.step(sixtieth);
    EXPECT_EQ(sim.flood_level, 0u);
    EXPECT_EQ(sim.flooded_cells, (std::set<Cell>{a}));
    EXPECT_EQ(sim.grid.temp_blocked, (std::set<Cell>{a}));
    // A flooded cell counts as temporarily blocked, so the build is refused although the cell is
    // otherwise free.
    EXPECT_EQ(sim.apply_command({SimCommand::Build{0, a}}),
              CommandResult::refused(CommandError::NotBuildable));

    std::vector<std::uint64_t> rose;
    auto collect = [&] {
        for (const auto& e : events_of<SimEvent::FloodRose>(sim.drain_events()))
            rose.push_back(e.flood_level);
    };
    collect();
    for (std::uint64_t w = 0; w < 5; ++w) {
        sim.start_wave(w);
        for (int i = 0; i < 3; ++i)
            sim.step(sixtieth);
        collect();
    }
    // Five waves but three stages: the flood stays at the last stage, index 2, and reports no
    // further rise.
    EXPECT_EQ(rose, (std::vector<std::uint64_t>{0, 1, 2}));
    EXPECT_EQ(sim.flooded_cells, (std::set<Cell>{a, b, d}));
}

TEST(Flood, DisablesTowersInTheWaterWhileItStands) {
    GameConfig c = five_waves();
    const Cell a{3, 5}, b{4, 5};
    c.levels[0].modifiers = {{{}, {ModifierKind::Flood{{{}, {a}, {b}}}}}};
    Sim sim = make_sim(c);
    // The tower has to be built while its cell is dry, because flooded cells refuse builds. Stage
    // 0 is empty and stage 1 then reaches the tower.
    ASSERT_TRUE(sim.apply_command({SimCommand::Build{0, a}}).ok());
    sim.step(sixtieth);
    EXPECT_EQ(sim.towers[0].disabled_timer, 0.0f);
    sim.start_wave(0);
    sim.start_wave(1);
    sim.step(sixtieth);
    EXPECT_EQ(sim.towers[0].disabled_timer, sixtieth); // phase 4 raised it to 2 dt, phase 12 ran one off
    sim.start_wave(2);
    sim.step(sixtieth); // the water leaves its cell: the rest runs out
    EXPECT_EQ(sim.towers[0].disabled_timer, 0.0f);
}

TEST(Flood, NoLevelsDoesNothing) {
    GameConfig c = five_waves();
    c.levels[0].modifiers = {{{}, {ModifierKind::Flood{}}}};
    Sim sim = make_sim(c);
    sim.step(sixtieth);
    // flood_level is still unset, which differs from having reached level 0.
    EXPECT_FALSE(sim.flood_level);
    EXPECT_TRUE(sim.events.empty());
}

// A 3 x 1 field whose only free cell is (2, 0).
GameConfig one_free_cell() {
    GameConfig c = five_waves();
    MapConfig& map = c.levels[0].map;
    map.grid_width = 3;
    map.grid_depth = 1;
    map.waypoints = {{0, 0}, {1, 0}};
    return c;
}

TEST(Eruption, WaitsForTheFirstWaveAndDisablesTheTowerThere) {
    GameConfig c = one_free_cell();
    c.levels[0].modifiers = {{{}, {ModifierKind::Eruption{1.0f, 2.0f}}}};
    Sim sim = make_sim(c);
    ASSERT_TRUE(sim.apply_command({SimCommand::Build{0, {2, 0}}}).ok());
    // These steps add up to 2.5 seconds, more than two intervals, yet the timer must not move
    // before a wave has started.
    for (int i = 0; i < 5; ++i)
        sim.step(0.5f);
    EXPECT_EQ(sim.eruption_timer, 0.0f);
    EXPECT_TRUE(sim.eruption_cells.empty());
    std::uint64_t rng_before = sim.rng;

    sim.start_wave(0);
    // Discards what starting the wave reported, so the count of two events below covers only the
    // eruption.
    sim.drain_events();
    sim.step(0.5f);
    sim.step(0.5f);
    EXPECT_NE(sim.rng, rng_before); // one draw for the cell
    auto events = sim.drain_events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (SimEvent{SimEvent::Eruption{2.0f, {2, 0}}}));
    EXPECT_EQ(events[1], (SimEvent{SimEvent::TowerDisabled{1, 2.0f, sim.grid.cell_center({2, 0})}}));
    EXPECT_EQ(sim.grid.temp_blocked, (std::set<Cell>{{2, 0}}));
    EXPECT_GT(sim.towers[0].disabled_timer, 1.0f);

    // The only candidate is blocked: the next interval is used up without an eruption.
    sim.step(1.0f);
    EXPECT_TRUE(sim.drain_events().empty());
    EXPECT_EQ(sim.eruption_cells.size(), 1u);
    // The interval elapses again in this step, yet no new eruption follows. The attempt must
    // therefore come before the cell is reopened, or the cell would be chosen at once.
    sim.step(1.0f); // the blocked cell's time runs out and it opens again
    EXPECT_TRUE(sim.eruption_cells.empty());
    EXPECT_TRUE(sim.grid.temp_blocked.empty());
}

// Each active modifier adds the step to the shared timer and then tests its own interval. Two
// modifiers thus advance it by 2 per second, and the one listed first erupts at 3 before the other
// can reach 5.
TEST(Eruption, TwoModifiersShareOneTimer) {
    GameConfig c = one_free_cell();
    c.levels[0].map.grid_width = 40; // plenty of candidates
    c.levels[0].modifiers = {{{}, {ModifierKind::Eruption{3.0f, 0.5f}}},
                             {{}, {ModifierKind::Eruption{5.0f, 0.5f}}}};
    Sim sim = make_sim(c);
    sim.start_wave(0);
    sim.drain_events();
    sim.step(1.0f); // 1, 2
    EXPECT_EQ(sim.eruption_timer, 2.0f);
    sim.step(1.0f); // 3 erupts (0), then 1
    EXPECT_EQ(sim.eruption_timer, 1.0f);
    EXPECT_EQ(events_of<SimEvent::Eruption>(sim.drain_events()).size(), 1u);
}

TEST(Eruption, ShrinesAreNeverCandidates) {
    GameConfig c = one_free_cell();
    c.levels[0].map.shrines = {{2, 0}};
    c.levels[0].modifiers = {{{}, {ModifierKind::Eruption{1.0f, 2.0f}}}};
    Sim sim = make_sim(c);
    sim.start_wave(0);
    std::uint64_t rng = sim.rng;
    sim.step(1.0f);
    EXPECT_TRUE(sim.eruption_cells.empty());
    // With no candidates there is no draw, so the random sequence stays the same for whatever
    // comes later.
    EXPECT_EQ(sim.rng, rng);
}

TEST(Eruption, ModifierForLaterWavesOnly) {
    GameConfig c = one_free_cell();
    // The list names waves 2 and 4 singly and is not a range: in wave 3 the timer keeps its 0.5
    // without counting on or being reset.
    c.levels[0].modifiers = {{{2, 4}, {ModifierKind::Eruption{1.0f, 2.0f}}}};
    Sim sim = make_sim(c);
    sim.start_wave(0);
    sim.step(1.0f);
    sim.start_wave(1);
    sim.step(1.0f);
    EXPECT_EQ(sim.eruption_timer, 0.0f);
    sim.start_wave(2);
    sim.step(0.5f);
    EXPECT_EQ(sim.eruption_timer, 0.5f);
    sim.start_wave(3);
    sim.step(0.5f);
    EXPECT_EQ(sim.eruption_timer, 0.5f);
}

} // namespace
} // namespace ew::sim

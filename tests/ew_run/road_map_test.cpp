/*
 * Checks how a run is created from a seed: its road map of eight floors, its starting loadout and
 * its opening state. Pinned seeds fix whole maps exactly, node by node, and a sweep over thousands
 * of seeds checks the rules for floor sizes, node kinds and links. Nodes are stored floor by floor
 * in one list and link to each other by index into it, which the checks rely on throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

#include "ew/run/run_state.hpp"
#include "run_fixtures.hpp"

namespace ew::run {
namespace {

using testing::new_run;
using testing::run_config;

// Uses the enum's numeric value as an index into the string, so the letters must follow the
// declaration order of NodeKind. Reordering the kinds or adding one means changing the string too.
char kind_letter(NodeKind kind) {
    return "BESVX"[static_cast<int>(kind)];
}

std::string kinds_of(const RunState& run) {
    std::string out;
    for (const MapNode& n : run.nodes)
        out += kind_letter(n.kind);
    return out;
}

// The x places of a floor of n nodes, as float bits.
constexpr std::uint32_t x012 = 1039516303, x037 = 1052714380, x050 = 1056964608, x063 = 1059089722,
                        x088 = 1063339950;

struct GoldenMap {
    std::uint64_t seed;
    const char* kinds; // B battle, E elite, S shop, V event, X boss
    std::vector<std::vector<std::uint64_t>> next;
    std::vector<std::uint32_t> x;
    std::uint64_t first_seed, last_seed;
    const char* third_tower;
    const char* power;
};

TEST(RoadMap, GoldenMapsPinnedBySeed) {
    // Each entry of next belongs to the node at the same position in kinds and x, and its numbers
    // are indices into that same list. The last list is empty because the boss leads nowhere. The
    // third seed is the largest 64-bit value, which exercises wrapping arithmetic.
    const GoldenMap maps[] = {
        {1,
         "BBBSBBBSEBVVBEEBSESSVSSX",
         {{3, 4}, {3, 4},   {4, 5},   {6, 7},   {7},  {8},      {9, 10},  {10, 11},
          {12},   {13, 14}, {13},     {13, 14}, {14}, {15, 16}, {17, 18}, {19, 20},
          {20},   {20, 21}, {21, 22}, {23},     {23}, {23},     {23},     {}},
         {x012, x050, x088, x012, x050, x088, x012, x050, x088, x012, x037, x063,
          x088, x012, x088, x012, x037, x063, x088, x012, x037, x063, x088, x050},
         0xe9a6100461edd57a,
         0xe47b9ad5f69c870e,
         "frost_obelisk",
         "barricade"},
        {20240611,
         "BBBBSEBBBSESVBBBSSVVSX",
         {{3},  {3},  {3, 4}, {5, 6},   {5, 6},   {7, 8},   {9, 10},  {11, 12}, {11, 12}, {13}, {13, 14},
          {15}, {16}, {16},   {16, 17}, {18, 19}, {18, 19}, {19, 20}, {21},     {21},     {21}, {}},
         {x012, x050, x088, x012, x088, x012, x088, x012, x037, x063, x088,
          x012, x037, x063, x088, x012, x050, x088, x012, x050, x088, x050},
         0xf83e19bb3edf184f,
         0x3c68385683ba0906,
         "frost_obelisk",
         "meteor"},
        {18446744073709551615u,
         "BBBBSSESBBBBBBEBESBBSVX",
         {{3, 4}, {3, 4},   {4, 5},   {6},      {7, 8}, {8, 9}, {10, 11}, {10, 11},
          {11},   {10, 11}, {12, 13}, {14, 15}, {16},   {17},   {18},     {18, 19},
          {20},   {20, 21}, {21},     {20, 21}, {22},   {22},   {}},
         {x012, x050, x088, x012, x050, x088, x012, x037, x063, x088, x012, x088,
          x012, x037, x063, x088, x012, x037, x063, x088, x012, x088, x050},
         0x8f6aab263f0e85f4,
         0xa737313a3f4d1bb2,
         "plague_mortar",
         "barricade"},
    };
    sim::GameConfig config = run_config();
    for (const GoldenMap& g : maps) {
        SCOPED_TRACE(g.seed);
        RunState run = new_run(config, g.seed);
        EXPECT_EQ(kinds_of(run), g.kinds);
        ASSERT_EQ(run.nodes.size(), g.next.size());
        for (std::size_t i = 0; i < run.nodes.size(); ++i) {
            EXPECT_EQ(run.nodes[i].next, g.next[i]) << "node " << i;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(run.nodes[i].x), g.x[i]) << "node " << i;
            // This ties each node's seed to the run's seed and the node's index. As both sides
            // rely on node_seed, the literal first and last seeds below are what pin the
            // function's own results.
            EXPECT_EQ(run.nodes[i].seed, node_seed(g.seed, i));
        }
        EXPECT_EQ(run.nodes.front().seed, g.first_seed);
        EXPECT_EQ(run.nodes.back().seed, g.last_seed);
        EXPECT_EQ(run.towers, (std::vector<std::string>{"arbalest", "catapult", g.third_tower}));
        EXPECT_EQ(run.abilities, std::vector<std::string>{g.power});
    }
}

TEST(RoadMap, EveryMapKeepsTheFloorRules) {
    sim::GameConfig config = run_config();
    for (std::uint64_t seed = 0; seed < 3000; ++seed) {
        SCOPED_TRACE(seed);
        // The multiplication wraps round, which is well defined for unsigned numbers, and spreads
        // the small loop counter over the whole 64-bit range.
        RunState run = new_run(config, seed * 0x9E3779B97F4A7C15u + seed);
        const auto& nodes = run.nodes;
        ASSERT_GE(nodes.size(), 10u);
        // Three starting nodes, six floors of at most four and one boss make 28.
        ASSERT_LE(nodes.size(), 28u);

        // Node indices are regrouped by floor, keeping their stored order, so that neighbours in a
        // group can be compared from left to right.
        std::vector<std::vector<std::uint64_t>> floors(8);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            ASSERT_LT(nodes[i].floor, 8u);
            if (i > 0) {
                ASSERT_GE(nodes[i].floor, nodes[i - 1].floor) << "stored floor by floor";
            }
            floors[nodes[i].floor].push_back(i);
        }
        ASSERT_EQ(floors[0].size(), 3u);
        ASSERT_EQ(floors[7].size(), 1u);
        EXPECT_EQ(floors[7][0], nodes.size() - 1) << "the Boss node is last";

        std::vector<bool> reached(nodes.size(), false);
        for (std::uint64_t f = 0; f < 8; ++f) {
            const auto& floor = floors[f];
            if (f >= 1 && f <= 6) {
                EXPECT_GE(floor.size(), 2u);
                EXPECT_LE(floor.size(), 4u);
            }
            bool fights = false;
            for (std::size_t j = 0; j < floor.size(); ++j) {
                const MapNode& n = nodes[floor[j]];
                if (j > 0) {
                    EXPECT_LT(nodes[floor[j - 1]].x, n.x);
                }
                if (floor.size() == 1) {
                    EXPECT_EQ(n.x, 0.5f);
                }
                EXPECT_GE(n.x, 0.12f);
                EXPECT_LE(n.x, 0.88f);
                switch (f) {
                case 0:
                    EXPECT_EQ(n.kind, NodeKind::Battle);
                    break;
                case 7:
                    EXPECT_EQ(n.kind, NodeKind::Boss);
                    break;
                // The floor just before the boss offers no fight, only a shop or an event.
                case 6:
                    EXPECT_TRUE(n.kind == NodeKind::Shop || n.kind == NodeKind::Event);
                    break;
                default:
                    EXPECT_NE(n.kind, NodeKind::Boss);
                    // Elites are barred from the first floor after the start, while floors 2 to 5
                    // may hold them.
                    if (f == 1) {
                        EXPECT_NE(n.kind, NodeKind::Elite);
                    }
                }
                fights = fights || n.kind == NodeKind::Battle || n.kind == NodeKind::Elite;

                if (f == 7) {
                    EXPECT_TRUE(n.next.empty());
                    continue;
                }
                ASSERT_FALSE(n.next.empty());
                for (std::size_t k = 0; k < n.next.size(); ++k) {
                    ASSERT_LT(n.next[k], nodes.size());
                    EXPECT_EQ(nodes[n.next[k]].floor, f + 1);
                    // Strictly growing places also mean that no target is linked twice from the
                    // same node.
                    if (k > 0) {
                        EXPECT_LT(nodes[n.next[k - 1]].x, nodes[n.next[k]].x) << "left to right";
                    }
                    reached[n.next[k]] = true;
                }
            }
            if (f >= 1 && f <= 5) {
                EXPECT_TRUE(fights) << "floor " << f;
            }
        }
        // The first three nodes are the starting floor and have nothing before them. Any later
        // node without an incoming link could never be visited.
        for (std::size_t i = 3; i < nodes.size(); ++i)
            EXPECT_TRUE(reached[i]) << "node " << i;
        if (HasFailure())
            return;
    }
}

TEST(RoadMap, ANewRunWaitsOnTheMap) {
    sim::GameConfig config = run_config();
    // Two runs are built from identical arguments because the whole state, map and loadout
    // included, has to depend on nothing else.
    RunState a = RunState::create(config, 77, 19000u);
    RunState b = RunState::create(config, 77, 19000u);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.seed, 77u);
    EXPECT_EQ(a.daily, 19000u);
    EXPECT_EQ(a.lives, 20);
    EXPECT_EQ(a.max_lives, 20);
    EXPECT_EQ(a.renown, 0u);
    EXPECT_EQ(a.curse, 1.0f);
    EXPECT_EQ(a.draws, 0u);
    EXPECT_EQ(a.pending, Pending{Pending::Map{}});
    EXPECT_FALSE(a.at);
    EXPECT_TRUE(a.path.empty() && a.boons.empty() && a.relics.empty());
    EXPECT_FALSE(a.battle_started);
    EXPECT_EQ(a.battles_won, 0u);
}

TEST(RoadMap, LoadoutKeepsOnlyWhatTheConfigurationHas) {
    // Seed 1 draws frost_obelisk and barricade.
    sim::GameConfig config = run_config();
    // Removing exactly what this seed draws shows that a missing tower or power is dropped and not
    // replaced by another: two towers remain and no power.
    std::erase_if(config.towers, [](const sim::TowerConfig& t) { return t.id == "frost_obelisk"; });
    std::erase_if(config.abilities, [](const sim::AbilityConfig& a) { return a.id == "barricade"; });
    RunState run = new_run(config, 1);
    EXPECT_EQ(run.towers, (std::vector<std::string>{"arbalest", "catapult"}));
    EXPECT_TRUE(run.abilities.empty());
    EXPECT_EQ(run.nodes, new_run(run_config(), 1).nodes) << "the map does not depend on the configuration";
}

} // namespace
} // namespace ew::run

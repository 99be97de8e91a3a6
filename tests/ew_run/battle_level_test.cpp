/*
 * Checks the level generator behind a run's fights by feeding it a configuration, a node kind, a
 * depth, a floor and a seed, then comparing the level that comes back. Pinned seeds hold exact
 * battlefields in place, while sweeps over many seeds check rules that must hold whatever is
 * drawn. Between them, smaller tests cover which campaign level serves as the base, what is copied
 * from it, how enemy groups are swapped and what an elite node adds. The last sweep also hands
 * each generated level to the simulation, which has to accept it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "ew/run/battle_level.hpp"
#include "ew/sim/sim/sim.hpp"
#include "run_fixtures.hpp"

namespace ew::run {
namespace {

using sim::Cell;
using testing::campaign_level;
using testing::group;
using testing::make_enemy;
using testing::run_config;
using testing::wave;

// Unwraps the generator's result, so the configuration must hold at least one level. The failing
// case, an empty configuration, therefore calls generate_battle_level directly.
sim::LevelConfig level_of(const sim::GameConfig& config, NodeKind kind, float depth, std::uint64_t floor,
                          std::uint64_t seed) {
    return generate_battle_level(config, kind, depth, floor, seed).value();
}

// Distance between two unsigned numbers. The larger comes first because a plain a - b would wrap
// round to a huge value when b is larger, and path legs and neighbouring cells can lie in either
// direction.
std::uint64_t gap(std::uint64_t a, std::uint64_t b) {
    return a > b ? a - b : b - a;
}

// Expands corner points into the cells walked between them, both ends included: (0,3) to (3,3)
// gives four cells. Each leg is filled as the box between its corners, which is a single line as
// long as the leg is straight. A corner shared by two legs is inserted twice and the set keeps it
// once. Fewer than two corners give an empty set, since i + 1 < size() avoids subtracting from an
// unsigned zero.
std::set<Cell> path_cells(const std::vector<Cell>& corners) {
    std::set<Cell> cells;
    for (std::size_t i = 0; i + 1 < corners.size(); ++i)
        for (std::uint64_t x = std::min(corners[i].x, corners[i + 1].x);
             x <= std::max(corners[i].x, corners[i + 1].x); ++x)
            for (std::uint64_t z = std::min(corners[i].y, corners[i + 1].y);
                 z <= std::max(corners[i].y, corners[i + 1].y); ++z)
                cells.insert({x, z});
    return cells;
}

// A configuration whose only level has the given grid and base path.
sim::GameConfig one_level(std::uint64_t width, std::uint64_t depth, std::vector<Cell> waypoints) {
    // Starts from the shared fixture and cuts it to its first level, so whatever depth is asked
    // for, the base can be no other level. The waves of that level stay as the fixture made them.
    sim::GameConfig config = run_config();
    config.levels.resize(1);
    config.levels[0].map.grid_width = width;
    config.levels[0].map.grid_depth = depth;
    config.levels[0].map.waypoints = std::move(waypoints);
    return config;
}

// Any change to the order or number of random draws in the generator shows up here. Paths and
// blocked cells are compared as vectors, so their order is pinned too, not just which cells they
// hold. Update the expected values only when battlefields are meant to change for existing seeds.
TEST(BattleLevel, GoldenBattlefieldsPinnedBySeed) {
    struct Case {
        std::uint64_t seed, width, depth;
        std::vector<Cell> base_path; // sets the target length
        std::vector<Cell> path;
        const char* theme;
        std::vector<Cell> blocked;
    };
    const Case cases[] = {
        {7,
         14,
         12,
         {{0, 1}, {13, 1}},
         {{0, 3}, {3, 3}, {3, 1}, {5, 1}, {5, 3}, {9, 3}, {9, 7}, {13, 7}},
         "frost",
         {{12, 9}, {11, 9}, {11, 2}, {12, 2}, {11, 1}, {1, 1}, {6, 9}, {6, 8}, {6, 10}, {5, 8}, {5, 7}}},
        {123456789,
         20,
         14,
         {{0, 0}, {19, 0}, {19, 13}, {12, 13}, {12, 12}},
         {{0, 4}, {3, 4}, {3, 2}, {7, 2}, {7, 10}, {11, 10}, {11, 12}, {15, 12}, {15, 3}, {19, 3}},
         "crystal",
         {{17, 8}, {17, 7}, {18, 11}, {18, 12}, {10, 5}, {9, 5}, {2, 12}, {3, 12}, {2, 11}, {3, 11}}},
        {99,
         10,
         8,
         {},
         {{0, 7}, {3, 7}, {3, 5}, {6, 5}, {6, 3}, {10, 3}, {10, 5}, {13, 5}},
         "storm",
         {{7, 7}, {8, 7}, {9, 7}, {6, 1}, {7, 1}, {5, 1}, {8, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        sim::LevelConfig level =
            level_of(one_level(c.width, c.depth, c.base_path), NodeKind::Battle, 0, 0, c.seed);
        // A base grid smaller than 14 by 12 is raised to that size. The third case asks for 10 by
        // 8 and its path duly ends at x = 13, the last column of a 14 wide grid; the second case
        // keeps its 20 by 14.
        EXPECT_EQ(level.map.grid_width, std::max<std::uint64_t>(c.width, 14));
        EXPECT_EQ(level.map.grid_depth, std::max<std::uint64_t>(c.depth, 12));
        EXPECT_EQ(level.map.waypoints, c.path);
        EXPECT_EQ(level.map.theme, c.theme);
        EXPECT_EQ(level.map.blocked, c.blocked);
    }
}

TEST(BattleLevel, CopiesTheBaseLevelsTuning) {
    sim::GameConfig config = run_config();
    sim::LevelConfig& base = config.levels[0];
    // The values set on the base from here on are of two sorts: the ramp, gold and mix must come
    // through unchanged, while the challenges, the extra path and the group's path and start must
    // be gone from the result.
    base.hp_ramp = 0.25f;
    base.bonus_gold = 40;
    base.mix = {{"grunt", 1.5f}};
    base.challenges = sim::ChallengeTuning{};
    base.map.extra_paths = {{{0, 5}, {15, 5}}};
    base.waves[1].groups[0].path = 1;
    base.waves[1].groups[0].spawn_at = 0.5f;

    sim::LevelConfig level = level_of(config, NodeKind::Battle, 0, 2, 11);
    // The floor argument counts from zero: floor 2 gives the id 1002 but is shown to the player as
    // Floor 3. The two escaped bytes in the name are the UTF-8 form of the middle dot.
    EXPECT_EQ(level.level_id, 1002u);
    EXPECT_EQ(level.name, "The Gauntlet \xC2\xB7 Floor 3");
    EXPECT_EQ(level.enemy_hp_mult, 1.0f);
    EXPECT_EQ(level.reward_mult, 1.0f);
    EXPECT_FALSE(level.challenges);
    EXPECT_EQ(level.hp_ramp, 0.25f);
    EXPECT_EQ(level.bonus_gold, 40);
    EXPECT_EQ(level.mix, base.mix);
    EXPECT_EQ(level.map.cell_size, 2.0f);
    EXPECT_TRUE(level.map.extra_paths.empty());
    EXPECT_TRUE(level.map.shrines.empty());
    EXPECT_TRUE(level.modifiers.empty());
    // The sizes are asserted before indexing, because a shorter list would otherwise be read past
    // its end. Enemy ids and counts are left out of the comparison, since a group may have been
    // swapped for another enemy.
    ASSERT_EQ(level.waves.size(), base.waves.size());
    for (std::size_t w = 0; w < level.waves.size(); ++w) {
        EXPECT_EQ(level.waves[w].wave_number, w + 1);
        ASSERT_EQ(level.waves[w].groups.size(), base.waves[w].groups.size());
        for (const sim::WaveEnemyGroup& g : level.waves[w].groups)
            EXPECT_TRUE(!g.path && !g.spawn_at) << "every group walks the main path from its start";
    }

    EXPECT_EQ(level, level_of(config, NodeKind::Battle, 0, 2, 11)) << "the same inputs give the same level";
    EXPECT_FALSE(generate_battle_level(sim::GameConfig{}, NodeKind::Battle, 0, 0, 1))
        << "no level to base it on";
}

TEST(BattleLevel, TheBaseLevelFollowsTheDepth) {
    // Levels 2 and 4 hold the warlord; bonus gold tells the base level apart.
    sim::GameConfig config = run_config();
    // Writing each level's index into its bonus gold works because the generator copies that field
    // unchanged. The marks must be set before no_boss is copied from this configuration, so that
    // both carry them.
    for (std::size_t i = 0; i < config.levels.size(); ++i)
        config.levels[i].bonus_gold = static_cast<std::int32_t>(i);
    sim::GameConfig no_boss = config;
    // With the boss data removed from this enemy, no level counts as a boss level any more, so a
    // Boss node has to fall back to the level its depth alone would give.
    no_boss.enemies[6].boss.reset();

    struct Case {
        const sim::GameConfig* config;
        NodeKind kind;
        float depth;
        std::int32_t base;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Depth runs from 0 to 1 across the five levels and is scaled by 4, then rounded: 3/7 gives
    // 1.71, so level 2, and 0.625 gives exactly 2.5, which must go up to 3. Depths outside the
    // range are held to the first or last level, and a depth that is not a number counts as 0. A
    // Boss node then takes the nearest level with a boss: depth 0 moves up to level 2, and 0.75
    // lands on 3, midway between two of them.
    const Case cases[] = {
        {&config, NodeKind::Battle, 0.0f, 0},  {&config, NodeKind::Battle, 3.0f / 7.0f, 2},
        {&config, NodeKind::Elite, 0.625f, 3}, {&config, NodeKind::Battle, 1.0f, 4},
        {&config, NodeKind::Battle, -2.0f, 0}, {&config, NodeKind::Battle, 7.0f, 4},
        {&config, NodeKind::Battle, nan, 0},   {&config, NodeKind::Boss, 1.0f, 4},
        {&config, NodeKind::Boss, 0.0f, 2},    {&config, NodeKind::Boss, 0.75f, 2}, // 2 and 4 tie: the lower
        {&no_boss, NodeKind::Boss, 0.75f, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(level_of(*c.config, c.kind, c.depth, 0, 5).bonus_gold, c.base)
            << "kind " << static_cast<int>(c.kind) << " depth " << c.depth;
}

TEST(BattleLevel, GroupsSwapForEnemiesOfSimilarWorth) {
    // Grunts are worth 5: the brute (10) may stand in, the ogre (11) may not, nor the runner, which
    // the campaign sends only later. Flying bats may become wyverns only.
    sim::GameConfig config = run_config();
    // The second wave is there to make the ogre, brute and wyvern part of the first level, so that
    // they are candidates at all. The ogre is then ruled out by its worth alone, being more than
    // twice the grunt's 5, where the brute is exactly twice.
    config.levels = {campaign_level(1, {wave({group("grunt", 10, 1.0f), group("grunt", 10, 3.0f),
                                              group("bat", 6, 1.0f), group("warlord", 1, 1.0f)}),
                                        wave({group("ogre", 1, 1.0f), group("brute", 1, 1.0f),
                                              group("wyvern", 1, 1.0f), group("ghost", 4, 1.0f)})}),
                     campaign_level(2, {wave({group("runner", 1, 1.0f)})})};

    std::set<std::string> seen;
    for (std::uint64_t seed = 0; seed < 400; ++seed) {
        sim::LevelConfig level = level_of(config, NodeKind::Battle, 0, 0, seed);
        const auto& groups = level.waves[0].groups;
        struct Expect {
            const sim::WaveEnemyGroup& got;
            sim::WaveEnemyGroup kept, swapped;
        };
        // A swap keeps the group's total worth and roughly its duration. Ten grunts worth 5 make
        // 50, so five brutes worth 10 replace them, and 10 x 1 s spread over five gives 2 s
        // between them. The bats' interval uses the rounded count: 6 x 1 s / 4 = 1.5 s.
        const Expect expects[] = {
            {groups[0], group("grunt", 10, 1.0f), group("brute", 5, 2.0f)},
            {groups[1], group("grunt", 10, 3.0f), group("brute", 5, 4.0f)}, // 6 s held to 4 s
            {groups[2], group("bat", 6, 1.0f), group("wyvern", 4, 1.5f)},   // 6 x 5 / 8 = 3.75, taken to 4
        };
        for (const Expect& e : expects) {
            EXPECT_TRUE(e.got == e.kept || e.got == e.swapped) << "seed " << seed << ": " << e.got.enemy_id;
            seen.insert(e.got.enemy_id);
        }
        EXPECT_EQ(groups[3], group("warlord", 1, 1.0f)) << "a boss group never changes";
        EXPECT_EQ(level.waves[1].groups[3], group("ghost", 4, 1.0f)) << "an unknown enemy stays";
        EXPECT_NE(level.waves[1].groups[0].enemy_id, "runner");
    }
    // Without this the loop would pass even if nothing were ever swapped. Both the kept and the
    // swapped enemy have to turn up somewhere in the 400 seeds.
    EXPECT_EQ(seen, (std::set<std::string>{"grunt", "brute", "bat", "wyvern"}));
}

TEST(BattleLevel, SwappedCountsStayWithinOneToEighty) {
    sim::GameConfig config = run_config();
    // The last argument is the worth that swaps are reckoned with. A rat at 3 and a brute at 10
    // both lie close enough to the grunt's 5 to replace it, one pushing the count up and the other
    // down.
    config.enemies = {make_enemy("rat", 1, 1, 3), make_enemy("grunt", 1, 1, 5),
                      make_enemy("brute", 1, 1, 10)};
    config.levels = {campaign_level(
        1, {wave({group("grunt", 60, 1.0f), group("brute", 0, 1.0f)}), wave({group("rat", 1, 1.0f)})})};

    std::set<std::uint64_t> counts;
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        sim::LevelConfig level = level_of(config, NodeKind::Battle, 0, 0, seed);
        const auto& groups = level.waves[0].groups;
        if (groups[0].enemy_id == "rat") {
            EXPECT_EQ(groups[0].count, 80u) << "(5 / 3) x 60 = 100 is held to 80";
            // The interval follows the count after it was held: 60 x 1 s / 80 = 0.75 s.
            EXPECT_EQ(groups[0].interval, 0.75f);
        }
        if (groups[1].enemy_id != "brute") {
            EXPECT_EQ(groups[1].count, 1u) << "an empty group swapped still sends one";
            // The count of zero would make the interval zero as well, so it is raised to the 0.2 s
            // minimum.
            EXPECT_EQ(groups[1].interval, 0.2f);
        }
        counts.insert(groups[0].count);
    }
    // Sixty is the group left alone, 80 the rats at the upper limit, and 30 the brutes, from 60 x
    // 5 / 10.
    EXPECT_EQ(counts, (std::set<std::uint64_t>{60, 80, 30}));
}

TEST(BattleLevel, EliteNodesAreTougherAndAlwaysCarryATwist) {
    sim::GameConfig config = run_config();
    sim::LevelConfig& base = config.levels[0];
    base.enemy_hp_mult = 2.0f;
    base.reward_mult = 0.8f;
    sim::LevelModifier terrain{{}, {sim::ModifierKind::Terrain{{{1, 1}}, 0.5f}}};
    sim::LevelModifier shrines{{}, {sim::ModifierKind::Shrines{1.2f, 1.2f}}};
    sim::LevelModifier eclipse{{2}, {sim::ModifierKind::Eclipse{0.3f}}};
    sim::LevelModifier range{{1, 2}, {sim::ModifierKind::TowerRange{0.9f}}};

    // Neither of these two survives generation, so the elite node is left with no twist and has to
    // draw one of the three options below.
    base.modifiers = {terrain, shrines};
    std::set<std::size_t> drawn;
    for (std::uint64_t seed = 0; seed < 60; ++seed) {
        sim::LevelConfig level = level_of(config, NodeKind::Elite, 0, 1, seed);
        // The expected values are written as products rather than as 2.6 and 1.0 because the
        // comparison is exact and the generator multiplies the base's own factors in float.
        EXPECT_EQ(level.enemy_hp_mult, 2.0f * 1.3f);
        EXPECT_EQ(level.reward_mult, 0.8f * 1.25f);
        ASSERT_EQ(level.modifiers.size(), 1u);
        const sim::LevelModifier& m = level.modifiers[0];
        EXPECT_TRUE(m.waves.empty());
        const sim::LevelModifier options[] = {
            {{}, {sim::ModifierKind::Eclipse{0.2f}}},
            {{}, {sim::ModifierKind::TowerRange{0.85f}}},
            {{}, {sim::ModifierKind::Eruption{14.0f, 5.0f}}},
        };
        EXPECT_TRUE(std::find(std::begin(options), std::end(options), m) != std::end(options));
        drawn.insert(m.kind.tag());
    }
    EXPECT_EQ(drawn.size(), 3u);

    EXPECT_TRUE(level_of(config, NodeKind::Battle, 0, 1, 3).modifiers.empty())
        << "terrain and shrines are dropped";

    // Dropped and kept modifiers are interleaved so that the check also covers order: what remains
    // keeps its sequence and its own wave lists.
    base.modifiers = {terrain, eclipse, shrines, range};
    std::vector<sim::LevelModifier> kept = {eclipse, range};
    EXPECT_EQ(level_of(config, NodeKind::Elite, 0, 1, 3).modifiers, kept)
        << "nothing is added to a kept twist";
    EXPECT_EQ(level_of(config, NodeKind::Battle, 0, 1, 3).modifiers, kept);
}

TEST(BattleLevel, EveryBattlefieldIsPlayable) {
    sim::GameConfig config = run_config();
    const NodeKind kinds[] = {NodeKind::Battle, NodeKind::Elite, NodeKind::Boss};
    for (std::uint64_t seed = 0; seed < 1500; ++seed) {
        SCOPED_TRACE(seed);
        // Three kinds and eight floors share no common factor, so the seeds run through all 24
        // pairings of kind and floor. Dividing the floor by 7 spreads the depth from 0 to 1.
        NodeKind kind = kinds[seed % 3];
        std::uint64_t floor = seed % 8;
        sim::LevelConfig level = level_of(config, kind, static_cast<float>(floor) / 7.0f, floor, mix64(seed));
        const sim::MapConfig& map = level.map;
        const std::uint64_t w = map.grid_width, d = map.grid_depth;
        // These must stop the test on failure, since d - 3 and d - 2 below would wrap round for a
        // tiny grid.
        ASSERT_GE(w, 14u);
        ASSERT_GE(d, 12u);

        const auto& p = map.waypoints;
        ASSERT_GE(p.size(), 2u);
        EXPECT_EQ(p.front().x, 0u);
        EXPECT_GE(p.front().y, 2u);
        EXPECT_LE(p.front().y, d - 3);
        EXPECT_EQ(p.back().x, w - 1);
        bool last_vertical = false;
        for (std::size_t i = 0; i + 1 < p.size(); ++i) {
            EXPECT_GE(p[i + 1].y, 1u);
            EXPECT_LE(p[i + 1].y, d - 2);
            bool vertical = p[i].x == p[i + 1].x;
            if (vertical) {
                // A turn of one cell would put two horizontal legs side by side, so a vertical leg
                // spans at least two rows. It may go up or down, hence gap.
                EXPECT_GE(gap(p[i].y, p[i + 1].y), 2u);
                EXPECT_FALSE(last_vertical) << "two vertical legs in a row";
            } else {
                EXPECT_EQ(p[i].y, p[i + 1].y) << "legs are straight";
                EXPECT_GT(p[i + 1].x, p[i].x);
                EXPECT_LE(p[i + 1].x - p[i].x, 4u);
                // The last leg is exempt from the two cell minimum, because it has to stop at the
                // right edge and may have a single column left.
                if (i + 2 < p.size()) {
                    EXPECT_GE(p[i + 1].x - p[i].x, 2u);
                }
            }
            last_vertical = vertical;
        }

        std::set<Cell> on_path = path_cells(p);
        EXPECT_LE(map.blocked.size(), 20u);
        for (Cell b : map.blocked) {
            EXPECT_TRUE(b.x > 0 && b.x < w - 1 && b.y > 0 && b.y < d - 1)
                << "outer ring " << b.x << "," << b.y;
            // Touching includes diagonals: a blocked cell must differ from each path cell by at
            // least 2 in x or in y.
            for (Cell c : on_path)
                EXPECT_FALSE(gap(b.x, c.x) <= 1 && gap(b.y, c.y) <= 1)
                    << "touches the path at " << c.x << "," << c.y;
        }
        if (kind == NodeKind::Elite) {
            EXPECT_FALSE(level.modifiers.empty());
        }

        // The level is appended to a copy, so its index is the size of the untouched original.
        // That index is what Sim::create is told to play.
        sim::GameConfig copy = config;
        copy.levels.push_back(level);
        auto battle = sim::Sim::create(std::make_shared<const sim::GameConfig>(std::move(copy)),
                                       config.levels.size(), 1);
        ASSERT_TRUE(battle.ok());
        EXPECT_EQ(battle.value().level, config.levels.size());
        EXPECT_EQ(battle.value().grid.kind(p.front()), sim::CellKind::Spawn);
        EXPECT_EQ(battle.value().grid.kind(p.back()), sim::CellKind::Gate);
        // Stops at the first bad seed, so that one broken rule doesn't print hundreds of failures.
        if (HasFailure())
            return;
    }
}

} // namespace
} // namespace ew::run

// New Gauntlet runs: 10,000 road maps with their starting loadout, each with the battlefield and
// waves of its first battle node. Reported as runs per second.

#include <benchmark/benchmark.h>

#include <string>

#include "ew/run/battle_level.hpp"
#include "ew/run/run_state.hpp"

namespace {

using namespace ew::sim;

// Takes `id` by value and moves it into `e.id`, so the name has to be copied from `e.id`; the
// parameter is moved-from by then.
EnemyConfig enemy(std::string id, std::int32_t gold, bool flies = false) {
    EnemyConfig e;
    e.id = std::move(id);
    e.name = e.id;
    e.health = 100.0f;
    e.speed = 1.0f;
    e.gold_reward = gold;
    e.damage_to_base = 1;
    e.is_flying = flies;
    return e;
}

TowerConfig tower(std::string id) {
    TowerConfig t;
    t.id = std::move(id);
    t.name = t.id;
    t.cost = 100;
    return t;
}

// A campaign the size of the shipped one: 24 levels of 12 waves, three groups each, drawn from ten
// enemy types that arrive over the first levels.
GameConfig campaign() {
    GameConfig c;
    for (const char* id : {"arbalest", "catapult", "frost_obelisk", "plague_mortar", "arcane_spire"})
        c.towers.push_back(tower(id));
    for (const char* id : {"meteor", "blizzard", "barricade", "time_rift", "holy_strike"}) {
        AbilityConfig a;
        a.id = id;
        a.name = id;
        c.abilities.push_back(a);
    }
    // Order matters: waves pick enemies by index 0 to 8, so the warlord has to stay last, both to
    // keep it out of ordinary groups and because `back()` gets the boss config below.
    c.enemies = {enemy("grunt", 5),     enemy("runner", 6),       enemy("brute", 10), enemy("shield", 8),
                 enemy("bat", 5, true), enemy("wyvern", 9, true), enemy("ogre", 14),  enemy("wraith", 7),
                 enemy("golem", 20),    enemy("warlord", 200)};
    c.enemies.back().boss = BossConfig{};
    for (std::uint64_t l = 0; l < 24; ++l) {
        LevelConfig level;
        level.level_id = l + 1;
        level.name = "Level " + std::to_string(l + 1);
        // Widths run from 16 to 20 and depths from 10 to 13, so the fixed waypoints, which reach
        // row 8, fit even the smallest grid.
        level.map.grid_width = 16 + l % 5;
        level.map.grid_depth = 10 + l % 4;
        level.map.cell_size = 2.0f;
        level.map.waypoints = {{0, 2}, {6, 2}, {6, 8}, {level.map.grid_width - 1, 8}};
        for (std::uint64_t w = 0; w < 12; ++w) {
            WaveConfig wave{w + 1, {}};
            for (std::uint64_t g = 0; g < 3; ++g) {
                // The pool grows by one type every two levels, from 3 up to 9 at l = 12. With l =
                // 5, w = 2, g = 1 this is 8 % 5 = 3, the shield. A pool of at least 3 gives the
                // three groups of a wave different types.
                std::uint64_t kind = (l + w + g) % std::min<std::uint64_t>(9, 3 + l / 2);
                wave.groups.push_back({c.enemies[kind].id, 6 + w, 1.0f, std::nullopt, std::nullopt});
            }
            level.waves.push_back(std::move(wave));
        }
        // True for l = 5, 11, 17 and 23: the last wave of levels 6, 12, 18 and 24 gains a warlord.
        if (l % 6 == 5)
            level.waves.back().groups.push_back({"warlord", 1, 1.0f, std::nullopt, std::nullopt});
        c.levels.push_back(std::move(level));
    }
    return c;
}

void BM_NewRunsWithFirstBattle(benchmark::State& state) {
    const GameConfig config = campaign();
    constexpr std::uint64_t runs = 10000;
    // Lives outside the timing loop, so seeds continue across iterations and no run repeats an
    // earlier one.
    std::uint64_t seed = 0;
    for (auto _ : state) {
        for (std::uint64_t i = 0; i < runs; ++i) {
            ew::run::RunState run = ew::run::RunState::create(config, ++seed, std::nullopt);
            // Refers into `run`, which must outlive it.
            const ew::run::MapNode& first = run.nodes.front();
            auto level = ew::run::generate_battle_level(config, first.kind, 0.0f, first.floor, first.seed);
            benchmark::DoNotOptimize(level);
        }
    }
    // Each iteration makes 10,000 runs, so the total is scaled up before the library divides it by
    // time.
    state.counters["runs_per_second"] =
        benchmark::Counter(static_cast<double>(runs * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NewRunsWithFirstBattle)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

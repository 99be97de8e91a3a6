// One battle step with a full field: a 24 x 16 grid, three winding paths and 300 enemies walking.
// Reported per step in microseconds.

#include <benchmark/benchmark.h>

#include <memory>

#include "ew/sim/sim/sim.hpp"

namespace {

using namespace ew::sim;

EnemyConfig walker(std::string id, float health, float speed) {
    EnemyConfig e;
    e.id = std::move(id);
    e.name = e.id;
    e.health = health;
    e.speed = speed;
    e.gold_reward = 5;
    e.damage_to_base = 1;
    e.color_hex = "#808080";
    e.model = "models/walker.glb";
    e.model_scale = 1.0f;
    return e;
}

GameConfig field_config() {
    GameConfig c;
    c.player.sell_refund_ratio = 0.7f;
    DifficultyConfig d{"Normal", "", 1.0f, 1.0f, 1.0f, 100000, 1000000};
    c.difficulties = {d, d, d};
    // Slow walkers: the field stays full for the whole run.
    c.enemies = {walker("grunt", 400.0f, 0.02f), walker("runner", 250.0f, 0.03f)};

    LevelConfig level;
    level.name = "Bench Field";
    level.map.grid_width = 24;
    level.map.grid_depth = 16;
    level.map.cell_size = 1.0f;
    level.map.theme = "verdant";
    level.map.waypoints = {{0, 2}, {8, 2}, {8, 7}, {16, 7}, {16, 2}, {23, 2}};
    level.map.extra_paths = {{{0, 13}, {6, 13}, {6, 9}, {14, 9}, {14, 13}, {23, 13}},
                             {{0, 7}, {4, 7}, {4, 11}, {19, 11}, {19, 5}, {23, 5}}};
    level.waves = {WaveConfig{1, {}}};
    c.levels = {level};
    return c;
}

Sim full_field(const std::shared_ptr<const GameConfig>& config) {
    Sim sim = std::move(Sim::create(config, 0, 1)).value();
    sim.start_wave(0);
    for (std::uint64_t i = 0; i < 300; ++i)
        sim.spawn_enemy(i % 2, 0, i % 3, static_cast<float>(i / 3) * 0.3f);
    sim.drain_events();
    return sim;
}

void BM_StepWalking(benchmark::State& state) {
    auto config = std::make_shared<const GameConfig>(field_config());
    Sim sim = full_field(config);
    std::vector<SimEvent> frame;
    for (auto _ : state) {
        sim.step(1.0f / 60.0f);
        frame.clear();
        sim.drain_events_into(frame);
        if (sim.enemies.size() < 300) {
            state.PauseTiming();
            sim = full_field(config);
            state.ResumeTiming();
        }
    }
    state.counters["enemies"] = static_cast<double>(sim.enemies.size());
}
BENCHMARK(BM_StepWalking)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

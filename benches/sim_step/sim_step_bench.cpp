// One battle step with a full field: a 24 x 16 grid, three winding paths and 300 enemies walking,
// plain, with traits, and with forty towers of mixed kinds firing at them. Reported per step in microseconds.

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

// Walkers with heal, haste and shield auras, regeneration, ethereal cycles and burrowing.
std::vector<EnemyConfig> trait_walkers() {
    EnemyConfig healer = walker("healer", 300.0f, 0.02f);
    healer.heal_aura = ew::sim::HealAura{2.5f, 5.0f};
    EnemyConfig drummer = walker("drummer", 300.0f, 0.02f);
    drummer.haste_aura = ew::sim::HasteAura{2.5f, 1.2f};
    EnemyConfig warden = walker("warden", 300.0f, 0.02f);
    warden.shield_aura = ew::sim::ShieldAura{2.5f, 10.0f, 2.0f};
    EnemyConfig troll = walker("troll", 500.0f, 0.02f);
    troll.regen = 3.0f;
    EnemyConfig wisp = walker("wisp", 200.0f, 0.03f);
    wisp.ethereal = ew::sim::Ethereal{3.0f, 1.0f};
    EnemyConfig mole = walker("mole", 250.0f, 0.02f);
    mole.burrow = ew::sim::Burrow{0.2f, 0.4f};
    return {healer, drummer, warden, troll, wisp, mole};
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

// The same field walked by trait walkers only.
GameConfig trait_config() {
    GameConfig c = field_config();
    c.enemies = trait_walkers();
    return c;
}

TowerConfig tower(std::string id, float range, float fire_rate, float damage) {
    TowerConfig t;
    t.id = std::move(id);
    t.name = t.id;
    t.cost = 10;
    t.range = range;
    t.fire_rate = fire_rate;
    t.damage = damage;
    t.color_hex = "#ffffff";
    t.projectile_speed = 12.0f;
    return t;
}

// Six kinds of tower: arrows that chain, splash with pools, frost, a splitting beam, a support
// banner that reveals, and anti-air bolts.
std::vector<TowerConfig> mixed_towers() {
    TowerConfig arrows = tower("arrows", 3.5f, 1.5f, 12.0f);
    arrows.specials = {ew::sim::Special{ew::sim::Special::Chain{2, 0.6f, 2.0f}}};
    TowerConfig mortar = tower("mortar", 4.0f, 0.5f, 25.0f);
    mortar.splash_radius = 1.5f;
    mortar.specials = {ew::sim::Special{ew::sim::Special::Pool{0.3f, 1.0f, 2.0f}}};
    TowerConfig frost = tower("frost", 3.0f, 1.0f, 5.0f);
    frost.slow_factor = 0.4f;
    frost.specials = {ew::sim::Special{ew::sim::Special::Burn{0.5f, 2.0f}},
                      ew::sim::Special{ew::sim::Special::Stun{0.2f}}};
    TowerConfig spire = tower("spire", 3.0f, 1.0f, 20.0f);
    spire.attack = AttackKind{AttackKind::Beam{0.5f, 2.5f}};
    spire.specials = {ew::sim::Special{ew::sim::Special::Split{2}}};
    TowerConfig banner = tower("banner", 2.5f, 0.0f, 0.0f);
    banner.attack = AttackKind{AttackKind::Support{1.2f, 1.1f, 1.15f}};
    banner.specials = {ew::sim::Special{ew::sim::Special::Reveal{}}};
    TowerConfig skybolt = tower("skybolt", 4.0f, 2.0f, 8.0f);
    skybolt.can_target_flying = true;
    return {arrows, mortar, frost, spire, banner, skybolt};
}

GameConfig tower_config() {
    GameConfig c = trait_config();
    for (EnemyConfig& e : c.enemies)
        e.health = 1e7f; // the field stays full while the towers fire
    c.towers = mixed_towers();
    return c;
}

// Forty towers on the free cells beside the paths, of the six kinds in turn.
void place_towers(Sim& sim) {
    const Grid& g = sim.grid;
    std::uint64_t placed = 0;
    for (ew::sim::Cell cell : g.free_cells()) {
        bool beside_path = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                ew::sim::Cell n{cell.x + static_cast<std::uint64_t>(dx),
                                cell.y + static_cast<std::uint64_t>(dy)};
                if (g.contains(n) && g.kind(n) != ew::sim::CellKind::Free)
                    beside_path = true;
            }
        if (!beside_path)
            continue;
        sim.apply_command({SimCommand::Build{placed % sim.config->towers.size(), cell}});
        if (++placed == 40)
            return;
    }
}

// 300 enemies spread over the three paths, of every configured type in turn.
Sim full_field(const std::shared_ptr<const GameConfig>& config) {
    Sim sim = std::move(Sim::create(config, 0, 1)).value();
    if (!config->towers.empty())
        place_towers(sim);
    sim.start_wave(0);
    std::uint64_t types = config->enemies.size();
    for (std::uint64_t i = 0; i < 300; ++i)
        sim.spawn_enemy(i % types, 0, i % 3, static_cast<float>(i / 3) * 0.3f);
    sim.drain_events();
    return sim;
}

void run_steps(benchmark::State& state, const GameConfig& field) {
    auto config = std::make_shared<const GameConfig>(field);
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
    state.counters["towers"] = static_cast<double>(sim.towers.size());
    state.counters["projectiles"] = static_cast<double>(sim.projectiles.size());
}

void BM_StepWalking(benchmark::State& state) {
    run_steps(state, field_config());
}
BENCHMARK(BM_StepWalking)->Unit(benchmark::kMicrosecond);

void BM_StepWithTraits(benchmark::State& state) {
    run_steps(state, trait_config());
}
BENCHMARK(BM_StepWithTraits)->Unit(benchmark::kMicrosecond);

void BM_StepWithTowers(benchmark::State& state) {
    run_steps(state, tower_config());
}
BENCHMARK(BM_StepWithTowers)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

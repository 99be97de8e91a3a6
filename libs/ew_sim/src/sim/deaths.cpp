// Phases 18 and 19: dead enemies pay out and set off their death effects; then the battle's
// outcome.

#include <algorithm>

#include "ew/core/arith.hpp"
#include "step_phases.hpp"

namespace ew::sim {

namespace {

// Points of score per gold a kill pays, and the spacing of enemies spawned by a death.
constexpr std::int32_t score_per_gold = 10;
constexpr float death_spawn_spacing = 0.35f;

// Applies change to every tower within radius of a point, disabled or not, in tower order, and
// returns their ids in that order.
template <typename Change>
std::vector<std::uint32_t> change_towers_near(Sim& sim, Vec2 at, float radius, Change change) {
    std::vector<std::uint32_t> touched;
    for (SimTower& t : sim.towers) {
        if (!within_radius(at, t.position, radius))
            continue;
        change(t);
        touched.push_back(t.id);
    }
    return touched;
}

void apply_death_effect(Sim& sim, const DeathEffect& effect, Vec2 at) {
    if (const auto* embers = std::get_if<DeathEffect::Embers>(&effect.value)) {
        auto touched = change_towers_near(sim, at, embers->radius, [&](SimTower& t) {
            t.embers_timer = std::max(t.embers_timer, embers->duration);
            t.embers_mult = embers->fire_rate_mult;
        });
        for (std::uint32_t id : touched)
            sim.push(SimEvent::TowerEmbered{id, embers->duration});
    } else if (const auto* freeze = std::get_if<DeathEffect::FreezeTowers>(&effect.value)) {
        auto touched = change_towers_near(sim, at, freeze->radius, [&](SimTower& t) {
            t.disabled_timer = std::max(t.disabled_timer, freeze->duration);
        });
        for (std::uint32_t id : touched)
            sim.push(SimEvent::TowerDisabled{id, freeze->duration, at});
    }
}

void handle_death(Sim& sim, const SimEnemy& dead) {
    const GameConfig& config = *sim.config;
    const EnemyConfig& type = config.enemies[dead.enemy_type];
    sim.stats.killed[dead.enemy_type] += 1;

    float rush = sim.gold_rush_timer > 0.0f ? sim.gold_rush_mult : 1.0f;
    std::int32_t g = ew::round_sat<std::int32_t>(static_cast<float>(dead.gold) * rush);
    sim.stats.kill_gold = ew::saturating_add(sim.stats.kill_gold, g);
    sim.gold = ew::saturating_add(sim.gold, g);
    sim.score = ew::saturating_add(sim.score, ew::saturating_mul(score_per_gold, std::max(g, 0)));
    sim.push(SimEvent::EnemyKilled{dead.id});

    if (type.death_effect)
        apply_death_effect(sim, *type.death_effect, dead.position);

    if (const auto& blast = dead.death_blast_mark) {
        sim.push(SimEvent::DeathBlast{blast->radius, dead.position});
        float damage = dead.max_health * blast->damage_fraction;
        for (std::size_t i = 0; i < sim.enemies.size(); ++i) {
            const SimEnemy& e = sim.enemies[i];
            if (!(e.health > 0.0f) || !within_radius(dead.position, e.position, blast->radius))
                continue;
            sim.damage_enemy(i, damage, DamageType::Magic, false, DamageSource::tower(blast->tower_type),
                             true, true);
        }
    }

    if (const auto& mark = dead.contagion_mark) {
        ActivePool pool;
        pool.position = dead.position;
        pool.radius = mark->radius;
        pool.dps = mark->dps;
        pool.duration = mark->duration;
        pool.tower_type = mark->tower_type;
        pool.contagion = true;
        lay_pool(sim, pool);
    }

    if (const auto& spawn = type.on_death_spawn) {
        if (auto child = config.enemy_index(spawn->enemy_id))
            for (std::uint64_t i = 0; i < spawn->count; ++i)
                sim.spawn_enemy(*child, dead.wave, dead.path,
                                std::max(dead.distance - static_cast<float>(i) * death_spawn_spacing, 0.0f));
    }
}

} // namespace

void phase_deaths(Sim& sim) {
    // Enemies that join the list during this walk and are dead from birth (a type with no health)
    // wait for the next step, so a type that spawns such children on its death cannot loop forever.
    std::size_t born_here = sim.enemies.size();
    std::size_t i = 0;
    while (i < sim.enemies.size()) {
        const SimEnemy& e = sim.enemies[i];
        bool dead = e.health <= 0.0f && !(i >= born_here && e.max_health <= 0.0f);
        if (!dead) {
            ++i;
            continue;
        }
        SimEnemy gone = e;
        sim.enemies.erase(sim.enemies.begin() + static_cast<std::ptrdiff_t>(i));
        born_here -= 1;
        handle_death(sim, gone);
    }
}

void phase_outcome(Sim& sim) {
    if (sim.lives <= 0) {
        sim.lives = 0;
        sim.outcome = BattleOutcome::Defeat;
        sim.push(SimEvent::Defeat{});
        return;
    }
    if (sim.wave_started && sim.wave_cursors.empty() && sim.enemies.empty() &&
        sim.wave + 1 >= sim.level_config().waves.size()) {
        sim.outcome = BattleOutcome::Victory;
        sim.push(SimEvent::Victory{});
    }
}

} // namespace ew::sim

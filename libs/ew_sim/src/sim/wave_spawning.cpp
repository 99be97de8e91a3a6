// Phases 1 and 2: the battle clock with the automatic call of the next wave, and the spawning of
// the enemies of started waves.

#include <algorithm>

#include "ew/core/arith.hpp"
#include "step_phases.hpp"

namespace ew::sim {

namespace {

// Seconds between a cleared field and the next wave starting by itself.
constexpr float wave_countdown_seconds = 3.0f;
// Enemies never appear further along their path than this share of it.
constexpr float max_spawn_fraction = 0.95f;

} // namespace

// Adds a cursor instead of replacing one, so an earlier wave that is still spawning goes on beside
// the new one. The countdown is dropped, and the next cleared field sets its own.
void Sim::start_wave(std::uint64_t wave_index) {
    wave_countdown.reset();
    wave = wave_index;
    wave_started = true;
    wave_cursors.push_back(WaveCursor{wave_index, 0, 0, 0.0f});
    push(SimEvent::WaveStarted{wave_index});
}

void Sim::spawn_enemy(std::uint64_t enemy_type, std::uint64_t wave_index, std::uint64_t path,
                      float distance) {
    // Returns before an id is taken or anything is counted.
    if (grid.paths.empty() || grid.paths.front().empty())
        return;
    path = std::min<std::uint64_t>(path, grid.paths.size() - 1);
    PathPoint at = grid.point_at_distance(path, distance);
    const EnemyConfig& c = config->enemies[enemy_type];
    const LevelConfig& l = level_config();

    float m = l.wave_hp_mult(wave_index) * hp_mult;
    float eclipse = 0.0f;
    for (const LevelModifier& modifier : l.modifiers)
        if (const auto* e = std::get_if<ModifierKind::Eclipse>(&modifier.kind.value))
            if (modifier_waves_active(modifier))
                eclipse += e->shield_fraction;

    SimEnemy e;
    e.id = take_id();
    e.enemy_type = enemy_type;
    e.wave = wave_index;
    e.path = path;
    e.distance = distance;
    e.position = at.position;
    e.direction = at.direction;
    e.next_point = at.next_point;
    if (c.heal_aura)
        e.heal_aura = EnemyHealAura{c.heal_aura->radius, c.heal_aura->per_second * m};
    e.resists = {std::clamp(c.physical_resist, 0.0f, 1.0f), std::clamp(c.magic_resist, 0.0f, 1.0f)};
    e.evasion = std::clamp(c.evasion, 0.0f, 0.9f);
    e.health = c.health * m;
    e.max_health = e.health;
    e.speed = c.speed * speed_mult;
    e.gold = ew::round_sat<std::int32_t>(static_cast<float>(c.gold_reward) * gold_mult);
    e.damage_to_base = c.damage_to_base;
    e.armor = c.armor;
    // Health 100 with m at 1.5 gives 150; an eclipse total of 0.2 adds 30 and a configured shield
    // of 10 adds 15, so the shield is 45.
    e.shield = eclipse * e.health + c.shield * m;
    e.max_shield = e.shield;
    e.regen = c.regen * m;
    e.flying = c.is_flying.value_or(false);
    enemies.push_back(e);

    stats.spawned[enemy_type] += 1;
    push(SimEvent::EnemySpawned{e.id, enemy_type});
}

void phase_battle_clock(Sim& sim, float dt) {
    sim.elapsed += dt;
    std::uint64_t waves = sim.level_config().waves.size();
    // The last test rules out a countdown after the final wave: with 10 waves, index 9 fails it.
    bool field_clear =
        sim.wave_started && sim.wave_cursors.empty() && sim.enemies.empty() && sim.wave + 1 < waves;
    if (!field_clear)
        return;
    if (!sim.wave_countdown) {
        // Set in this step, counted down from the next one.
        sim.wave_countdown = wave_countdown_seconds;
        return;
    }
    float v = *sim.wave_countdown - dt;
    // At steps of 0.5 the wave starts six steps after the one that set the countdown to 3.
    // start_wave clears the countdown; without a next wave it stays as it is and is tried again.
    if (v <= 0.0f) {
        if (auto next = sim.next_wave_index())
            sim.start_wave(*next);
    } else {
        sim.wave_countdown = v;
    }
}

void phase_wave_spawning(Sim& sim, float dt) {
    const GameConfig& config = *sim.config;
    const LevelConfig& level = sim.level_config();
    // At least 1, so that the subtraction and the remainder below hold on a grid without paths.
    std::uint64_t path_count = std::max<std::uint64_t>(sim.grid.paths.size(), 1);

    std::size_t i = 0;
    while (i < sim.wave_cursors.size()) {
        sim.wave_cursors[i].timer += dt;
        bool removed = false;
        // One step can spawn several enemies: a timer of 0.5 and an interval of 0.2 give two and
        // leave 0.1. An interval of 0 brings out the whole group at once.
        for (;;) {
            WaveCursor& cursor = sim.wave_cursors[i];
            const auto& groups = level.waves[cursor.wave].groups;
            if (cursor.group >= groups.size()) {
                // The next cursor slides into place i, so i must not move on after a removal.
                sim.wave_cursors.erase(sim.wave_cursors.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
                break;
            }
            const WaveEnemyGroup& g = groups[cursor.group];
            if (cursor.timer < g.interval)
                break;
            cursor.timer -= g.interval;
            std::uint64_t wave_index = cursor.wave;

            // An unknown enemy id spawns nothing but still counts below, or the group would never
            // end.
            if (auto type = config.enemy_index(g.enemy_id)) {
                std::uint64_t path;
                if (g.path) {
                    path = std::min(*g.path, path_count - 1);
                } else {
                    // Advanced before use: with three paths and next_path at 0, the next enemies
                    // take 1, 2 and 0. Waves that run side by side share this counter.
                    sim.next_path = (sim.next_path + 1) % path_count;
                    path = sim.next_path;
                }
                float distance = 0.0f;
                // A spawn_at of 0.5 on a path of length 40 gives 20, while 1 is held to 0.95 and
                // gives 38.
                if (g.spawn_at)
                    distance = std::clamp(*g.spawn_at, 0.0f, max_spawn_fraction) * sim.grid.path_length(path);
                sim.spawn_enemy(*type, wave_index, path, distance);
            }

            // spawn_enemy may have grown the enemy list, never the cursor list: the reference holds.
            WaveCursor& same = sim.wave_cursors[i];
            same.spawned += 1;
            if (same.spawned >= level.group_count(g)) {
                same.group += 1;
                same.spawned = 0;
                // The next group waits its full interval, without the time left over from this
                // one.
                same.timer = 0.0f;
            }
        }
        if (!removed)
            ++i;
    }
}

} // namespace ew::sim

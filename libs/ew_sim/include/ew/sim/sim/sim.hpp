#pragma once
// The complete, deterministic state of one battle: one level of a configuration played at one
// difficulty. It changes only through step, apply_command and drain_events; everything else reads
// its fields.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "ew/core/result.hpp"
#include "ew/sim/config/game_config.hpp"
#include "ew/sim/grid/grid.hpp"
#include "ew/sim/sim/battle_records.hpp"
#include "ew/sim/sim/battle_types.hpp"
#include "ew/sim/sim/sim_command.hpp"
#include "ew/sim/sim/sim_enemy.hpp"
#include "ew/sim/sim/sim_event.hpp"
#include "ew/sim/sim/sim_projectile.hpp"
#include "ew/sim/sim/sim_tower.hpp"

namespace ew::sim {

// Why a battle could not be set up.
enum class SimSetupError : std::uint8_t {
    MissingConfig = 0, // no configuration was given
    NoLevels = 1,      // the configuration holds no level to play
};

// The most pools a battle keeps; adding one more drops the oldest.
inline constexpr std::size_t max_pools = 40;

struct Sim {
    std::shared_ptr<const GameConfig> config;
    std::uint64_t level = 0;
    Difficulty difficulty = 0;
    Grid grid;
    std::int32_t gold = 0;
    std::int32_t lives = 0;
    std::int32_t max_lives = 0;
    std::int32_t score = 0;
    float elapsed = 0.0f;
    std::uint64_t wave = 0; // latest started wave, meaningful once wave_started
    bool wave_started = false;
    std::optional<float> wave_countdown;
    std::vector<WaveCursor> wave_cursors;
    std::uint64_t next_path = 0;
    float early_call_factor = 1.0f;
    float hp_mult = 1.0f;
    float speed_mult = 1.0f;
    float gold_mult = 1.0f;
    std::vector<SimEnemy> enemies;
    std::vector<SimTower> towers;
    std::vector<SimProjectile> projectiles;
    std::vector<ActivePool> pools;
    std::vector<Barricade> barricades;
    std::uint32_t next_id = 1; // shared by towers, enemies, projectiles, pools and barricades
    std::vector<float> ability_cooldowns;
    std::vector<std::uint64_t> allowed_abilities; // empty: every ability
    std::vector<PendingMeteor> pending_meteors;
    float blizzard_slow = 0.0f;
    float blizzard_timer = 0.0f;
    float gold_rush_mult = 1.0f;
    float gold_rush_timer = 0.0f;
    float war_horn_mult = 1.0f;
    float war_horn_timer = 0.0f;
    float eruption_timer = 0.0f;
    std::vector<EruptionCell> eruption_cells;
    std::optional<std::uint64_t> flood_level;
    std::set<Cell> flooded_cells;
    std::uint64_t rng = 0;
    std::vector<SimEvent> events;
    BattleStats stats;
    BattleOutcome outcome = BattleOutcome::Running;

    // Builds the battle of a level (clamped to the last one) at a difficulty.
    static Result<Sim, SimSetupError> create(std::shared_ptr<const GameConfig> config, std::uint64_t level,
                                             Difficulty difficulty);

    // Advances the battle by dt seconds; does nothing once the outcome is decided.
    void step(float dt);
    // Carries out a player command, or refuses it and changes nothing.
    CommandResult apply_command(const SimCommand& command);

    // The events pushed since the last drain, in push order; the pending list is left empty.
    std::vector<SimEvent> drain_events();
    // The same, appended to out, keeping the pending list's storage for the next steps.
    void drain_events_into(std::vector<SimEvent>& out);

    const SimEnemy* enemy_by_id(std::uint32_t id) const;
    SimEnemy* enemy_by_id(std::uint32_t id);
    const SimTower* tower_by_id(std::uint32_t id) const;
    SimTower* tower_by_id(std::uint32_t id);
    const SimTower* tower_at_cell(Cell cell) const;
    SimTower* tower_at_cell(Cell cell);
    std::optional<std::uint64_t> next_wave_index() const;
    bool ability_allowed(std::uint64_t ability) const;
    bool modifier_waves_active(const LevelModifier& modifier) const;

    // The battle's random generator: a float in [0, 1), and an index below n (n >= 1).
    float next_float();
    std::uint64_t pick_index(std::uint64_t n);

    const LevelConfig& level_config() const { return config->levels[level]; }

    // Operations the step and the commands share.
    void start_wave(std::uint64_t wave_index);
    void spawn_enemy(std::uint64_t enemy_type, std::uint64_t wave_index, std::uint64_t path, float distance);
    void damage_enemy(std::size_t enemy, float amount, DamageType type, bool armor_pierce,
                      DamageSource source, bool area, bool emit_event);
    void apply_hit_effects(std::size_t enemy, const SimProjectile& hit, float amount);
    std::vector<SynergyMatch> synergy_partners(std::uint64_t tower_type, Cell cell, bool exclude,
                                               std::uint32_t excluded_id) const;
    void recompute_synergies();
    void apply_ability_effect(const AbilityEffect& effect, Vec2 target);
    // Appends a pool, first dropping the oldest when the battle already holds max_pools.
    void add_pool(const ActivePool& pool);

    std::uint32_t take_id() { return next_id++; }
    void push(SimEvent::Payload payload) { events.push_back(SimEvent{std::move(payload)}); }

    // Same state, field by field (the configuration compared by identity).
    friend bool operator==(const Sim&, const Sim&) = default;
};

} // namespace ew::sim

#pragma once
// The nineteen phases of one battle step, in the order Sim::step runs them, and the working lists
// that carry results from one phase to a later one of the same step.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "enemy_buckets.hpp"
#include "ew/sim/sim/sim.hpp"

namespace ew::sim {

struct SpawnRequest {
    std::uint64_t enemy_type = 0;
    std::uint64_t wave = 0;
    std::uint64_t path = 0;
    float distance = 0.0f;
};

struct ShieldPulseRequest {
    Vec2 position;
    std::uint32_t source_id = 0;
    float radius = 0.0f;
    float amount = 0.0f;
};

struct SilenceRequest {
    Vec2 position;
    float radius = 0.0f;
    float duration = 0.0f;
};

struct BeamHit {
    std::size_t enemy = 0;
    float amount = 0.0f;
    std::size_t tower = 0;
};

// Share of an area hit's damage at a distance from its centre: full at the centre, 30 % at the rim.
inline float area_falloff(float distance, float radius) {
    return 1.0f - std::min(0.7f, std::max(0.0f, distance / radius));
}

// Gives a new pool its id and its whole duration to run, adds it (dropping the oldest when the
// battle holds the most it keeps) and reports it.
void lay_pool(Sim& sim, ActivePool pool);

struct StepScratch {
    bool cells_changed = false; // phase 3 tells phase 4 to rebuild the blocked cells
    std::vector<SpawnRequest> spawn_requests;
    std::vector<ShieldPulseRequest> shield_pulses;
    std::vector<SilenceRequest> silences;
    std::vector<BeamHit> beam_hits;
    // Enemy positions bucketed once they stop moving for a while; see fresh_buckets.
    EnemyBuckets buckets;
    bool buckets_ready = false;
    std::vector<std::uint32_t> near; // candidates of one bucket query
};

// The buckets of the enemies' current positions, built on first use since the enemies last moved
// or the list last changed (phases that do either clear buckets_ready).
EnemyBuckets& fresh_buckets(const Sim& sim, StepScratch& scratch);

// Finds an enemy's index by id. Enemies join the list with ever larger ids, so the list is
// normally sorted by id and a binary search serves; otherwise it walks the list.
class EnemyLookup {
public:
    explicit EnemyLookup(const std::vector<SimEnemy>& enemies);
    std::optional<std::size_t> find(std::uint32_t id) const;

private:
    const std::vector<SimEnemy>* enemies_;
    bool sorted_;
};

void phase_battle_clock(Sim& sim, float dt);                               // 1
void phase_wave_spawning(Sim& sim, float dt);                              // 2
void phase_level_modifiers(Sim& sim, float dt, StepScratch& scratch);      // 3
void phase_blocked_cells(Sim& sim, float dt, StepScratch& scratch);        // 4
void phase_ability_timers(Sim& sim, float dt);                             // 5
void phase_barricades_and_meteors(Sim& sim, float dt);                     // 6
void phase_heal_auras(Sim& sim, float dt, StepScratch& scratch);           // 7
void phase_enemy_traits(Sim& sim, float dt, StepScratch& scratch);         // 8
void phase_trait_effects(Sim& sim, StepScratch& scratch);                  // 9
void phase_regen_burn_timers(Sim& sim, float dt);                          // 10
void phase_movement(Sim& sim, float dt, StepScratch& scratch);             // 11
void phase_tower_buffs(Sim& sim, float dt);                                // 12
void phase_reveal(Sim& sim, StepScratch& scratch);                         // 13
void phase_targeting_and_firing(Sim& sim, float dt, StepScratch& scratch); // 14
void phase_beam_damage(Sim& sim, float dt, StepScratch& scratch);          // 15
void phase_projectiles(Sim& sim, float dt, StepScratch& scratch);          // 16
void phase_pools(Sim& sim, float dt, StepScratch& scratch);                // 17
void phase_deaths(Sim& sim);                                               // 18
void phase_outcome(Sim& sim);                                              // 19

} // namespace ew::sim

// Phase 17: lingering pools damage the ground enemies inside them and expire.

#include <algorithm>

#include "step_phases.hpp"

namespace ew::sim {

namespace {

// A contagion pool's mark leaves a pool this much narrower and shorter-lived than its own.
constexpr float contagion_radius_share = 0.75f;
constexpr float contagion_duration_share = 0.6f;

} // namespace

// Works in two passes: first it collects who stands in which pool, then it deals the damage.
// Damage from one pool therefore cannot change whom the next one reaches in this step, and
// sim.pools is not being walked while damage_enemy runs.
void phase_pools(Sim& sim, float dt, StepScratch& scratch) {
    if (sim.pools.empty())
        return;
    struct Entry {
        std::size_t enemy;
        float amount;
        std::uint64_t tower_type;
        std::optional<PoolShred> shred;
        std::optional<ContagionMark> contagion;
    };
    std::vector<Entry> entries;
    for (ActivePool& pool : sim.pools) {
        // A pool still deals a full dt in the step it expires: with 0.05 left and a dt of 0.1 it
        // hits, then is removed.
        pool.time_left -= dt;
        std::optional<ContagionMark> mark;
        if (pool.contagion)
            mark = ContagionMark{pool.radius * contagion_radius_share, pool.dps,
                                 pool.duration * contagion_duration_share, pool.tower_type};
        // Candidates come in ascending order, so entries are ordered by pool and then by enemy.
        fresh_buckets(sim, scratch).candidates(pool.position, pool.radius, scratch.near);
        for (std::uint32_t i : scratch.near) {
            const SimEnemy& e = sim.enemies[i];
            if (!(e.health > 0.0f) || hidden_underground(e) || e.flying)
                continue;
            if (within_radius(pool.position, e.position, pool.radius))
                entries.push_back({i, pool.dps * dt, pool.tower_type, pool.armor_shred, mark});
        }
    }
    std::erase_if(sim.pools, [](const ActivePool& p) { return p.time_left <= 0.0f; });

    for (const Entry& entry : entries) {
        sim.damage_enemy(entry.enemy, entry.amount, DamageType::Magic, false,
                         DamageSource::tower(entry.tower_type), false, false);
        // An enemy in several pools has one entry for each. The last contagion mark wins, while
        // shred keeps the largest amount and the longest time, each taken separately.
        SimEnemy& e = sim.enemies[entry.enemy];
        if (entry.contagion)
            e.contagion_mark = entry.contagion;
        if (entry.shred) {
            e.shred = std::max(e.shred, entry.shred->amount);
            e.shred_timer = std::max(e.shred_timer, entry.shred->duration);
        }
    }
}

} // namespace ew::sim

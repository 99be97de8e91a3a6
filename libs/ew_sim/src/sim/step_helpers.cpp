// Helpers several phases of the step share.

#include <algorithm>

#include "step_phases.hpp"

namespace ew::sim {

EnemyBuckets& fresh_buckets(const Sim& sim, StepScratch& scratch) {
    if (!scratch.buckets_ready) {
        scratch.buckets.build(sim.enemies, sim.grid.cell_size);
        scratch.buckets_ready = true;
    }
    return scratch.buckets;
}

// The pool comes by value, so the caller's own copy is untouched. The id and time are set first so
// that add_pool and the event see the same values.
void lay_pool(Sim& sim, ActivePool pool) {
    pool.id = sim.take_id();
    pool.time_left = pool.duration;
    sim.add_pool(pool);
    sim.push(SimEvent::PoolCreated{pool.id, pool.radius, pool.duration, pool.position, pool.tower_type});
}

// Keeps a pointer to the list and tests the order once, so it must not outlive the list or be used
// after the order of ids changes.
EnemyLookup::EnemyLookup(const std::vector<SimEnemy>& enemies)
    : enemies_(&enemies),
      sorted_(std::is_sorted(enemies.begin(), enemies.end(),
                             [](const SimEnemy& a, const SimEnemy& b) { return a.id < b.id; })) {}

std::optional<std::size_t> EnemyLookup::find(std::uint32_t id) const {
    const auto& list = *enemies_;
    if (sorted_) {
        auto it = std::lower_bound(list.begin(), list.end(), id,
                                   [](const SimEnemy& e, std::uint32_t v) { return e.id < v; });
        // lower_bound gives the first id not below the one sought: among 3, 7 and 9, a search for
        // 8 stops at 9, which the equality test turns down.
        if (it != list.end() && it->id == id)
            return static_cast<std::size_t>(it - list.begin());
        return std::nullopt;
    }
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id)
            return i;
    return std::nullopt;
}

} // namespace ew::sim

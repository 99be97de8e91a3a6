// Phase 11: enemies walk their paths; barricades hold ground enemies back; enemies at the gate
// leak lives.

#include <algorithm>
#include <cmath>

#include "ew/core/arith.hpp"
#include "step_phases.hpp"

namespace ew::sim {

namespace {

// A stopped enemy waits this far in front of the barricade.
constexpr float barricade_stand_off = 0.85f;
// Barricade health a ground enemy knocks off per second, per life it would take (at least one).
constexpr float barricade_damage_per_life = 25.0f;

// The cell list is borrowed from the level's configuration, so a patch is only kept for the length
// of the phase.
struct TerrainPatch {
    const std::vector<Cell>* cells;
    float speed_mult;
};

// The cell under a world position, when it lies inside the grid.
std::optional<Cell> cell_under(const Grid& grid, Vec2 p) {
    float c = grid.cell_size;
    float gx = p.x + static_cast<float>(grid.width) * c * 0.5f;
    float gz = p.z + static_cast<float>(grid.depth) * c * 0.5f;
    // The grid is centred on the world origin, so half its size is added first: with 10 cells of
    // size 2, x = -10 becomes 0 and x = -7 falls in column 1. The negated test also turns away
    // NaN, and negatives must go before the conversion to unsigned.
    if (!(gx >= 0.0f && gz >= 0.0f))
        return std::nullopt;
    Cell cell{ew::trunc_sat<std::uint64_t>(std::floor(gx / c)),
              ew::trunc_sat<std::uint64_t>(std::floor(gz / c))};
    if (!grid.contains(cell))
        return std::nullopt;
    return cell;
}

} // namespace

void phase_movement(Sim& sim, float dt, StepScratch& scratch) {
    // Positions change below, so buckets built earlier in the step no longer match them.
    scratch.buckets_ready = false;
    std::vector<TerrainPatch> terrain;
    for (const LevelModifier& m : sim.level_config().modifiers)
        if (const auto* t = std::get_if<ModifierKind::Terrain>(&m.kind.value))
            if (sim.modifier_waves_active(m))
                terrain.push_back({&t->cells, t->speed_mult});
    const float blizzard = sim.blizzard_timer > 0.0f ? 1.0f - sim.blizzard_slow : 1.0f;

    std::vector<std::uint32_t> leaked;
    for (SimEnemy& e : sim.enemies) {
        if (!(e.health > 0.0f))
            continue;
        // The slow runs down even while the enemy is stunned, because this comes before the stun
        // test. The timer is tested again after the subtraction, so the enemy moves at full speed
        // in the step where it runs out.
        const bool slowed_before = e.slow_timer > 0.0f && e.slow > 0.0f;
        if (slowed_before)
            e.slow_timer -= dt;
        if (e.stun_timer > 0.0f)
            continue;
        float v = e.speed * e.haste * blizzard;
        if (e.slow_timer > 0.0f && e.slow > 0.0f)
            v *= 1.0f - e.slow;

        const float before = e.distance;
        float next;
        if (e.flying) {
            next = before + v * dt;
        } else {
            // Patches that share the enemy's cell multiply together. Flying enemies skip both
            // terrain and barricades.
            if (!terrain.empty()) {
                if (auto cell = cell_under(sim.grid, e.position))
                    for (const TerrainPatch& patch : terrain)
                        if (std::find(patch.cells->begin(), patch.cells->end(), *cell) != patch.cells->end())
                            v *= patch.speed_mult;
            }
            next = before + v * dt;
            for (Barricade& b : sim.barricades) {
                // Only barricades at or beyond the enemy's starting distance count, so one already
                // passed has no hold on it.
                if (b.path != e.path || !(b.distance >= before))
                    continue;
                float stop = b.distance - barricade_stand_off;
                // With a barricade at 10 the stop is 9.15, so a move from 9.0 to 9.4 ends at 9.15.
                // An enemy already at 9.5 stays there and is not pulled back. For a damage_to_base
                // of 2 and a dt of 0.1, the barricade loses 2 * 25 * 0.1 = 5 health.
                if (next >= stop) {
                    b.health -=
                        static_cast<float>(std::max(e.damage_to_base, 1)) * barricade_damage_per_life * dt;
                    next = std::max(before, stop);
                }
            }
        }
        e.distance = next;
        if (next >= sim.grid.path_length(e.path)) {
            // Only noted here, since erasing would upset the loop over the same vector.
            leaked.push_back(e.id);
            continue;
        }
        PathPoint at = sim.grid.point_at_distance(e.path, next);
        e.position = at.position;
        e.next_point = at.next_point;
        if (next > before)
            e.direction = at.direction;
    }

    // Ids are used because each erase shifts the indices of the enemies behind it.
    for (std::uint32_t id : leaked) {
        auto it = std::find_if(sim.enemies.begin(), sim.enemies.end(),
                               [id](const SimEnemy& e) { return e.id == id; });
        if (it == sim.enemies.end())
            continue;
        // A copy, because the erase destroys the element that the bookkeeping below still reads.
        SimEnemy e = *it;
        sim.enemies.erase(it);
        sim.lives = ew::saturating_sub(sim.lives, e.damage_to_base);
        sim.stats.leaked[e.enemy_type] += 1;
        if (e.wave < sim.stats.lives_lost_by_wave.size()) {
            auto& lost = sim.stats.lives_lost_by_wave[e.wave];
            lost = ew::saturating_add(lost, e.damage_to_base);
        }
        sim.push(SimEvent::EnemyLeaked{e.id, e.damage_to_base});
    }
}

} // namespace ew::sim

// Phases 3 and 4: the level modifiers that keep a state (eruption and flood) and the cells they
// block.

#include <algorithm>

#include "step_phases.hpp"

namespace ew::sim {

namespace {

// Picks a random free cell that is neither a shrine nor already blocked, and disables a tower
// standing on it.
void erupt(Sim& sim, float duration, StepScratch& scratch) {
    std::vector<Cell> candidates;
    for (Cell cell : sim.grid.free_cells())
        if (!sim.grid.shrines.contains(cell) && !sim.grid.temp_blocked.contains(cell))
            candidates.push_back(cell);
    // pick_index needs at least one choice. Returning here also leaves the random sequence
    // untouched.
    if (candidates.empty())
        return;
    Cell cell = candidates[sim.pick_index(candidates.size())];
    sim.eruption_cells.push_back(EruptionCell{cell, duration});
    sim.push(SimEvent::Eruption{duration, cell});
    if (SimTower* tower = sim.tower_at_cell(cell)) {
        tower->disabled_timer = std::max(tower->disabled_timer, duration);
        sim.push(SimEvent::TowerDisabled{tower->id, duration, sim.grid.cell_center(cell)});
    }
    // temp_blocked is not changed here; the flag makes phase_blocked_cells rebuild it.
    scratch.cells_changed = true;
}

void raise_flood(Sim& sim, const ModifierKind::Flood& flood, StepScratch& scratch) {
    if (flood.levels.empty())
        return;
    // Waves past the last level keep the last one: with 3 levels, wave 5 gives level 2. Before the
    // first wave it is level 0.
    std::uint64_t k = sim.wave_started ? std::min<std::uint64_t>(flood.levels.size() - 1, sim.wave) : 0;
    // Without this the event and the rebuild of blocked cells would repeat every step.
    if (sim.flood_level == k)
        return;
    sim.flood_level = k;
    sim.flooded_cells = std::set<Cell>(flood.levels[k].begin(), flood.levels[k].end());
    sim.push(SimEvent::FloodRose{k});
    scratch.cells_changed = true;
}

} // namespace

void phase_level_modifiers(Sim& sim, float dt, StepScratch& scratch) {
    for (const LevelModifier& m : sim.level_config().modifiers) {
        if (!sim.modifier_waves_active(m))
            continue;
        if (const auto* eruption = std::get_if<ModifierKind::Eruption>(&m.kind.value)) {
            if (!sim.wave_started)
                continue; // eruptions wait for the first wave, even when always active
            sim.eruption_timer += dt;
            if (sim.eruption_timer >= eruption->interval) {
                // Carries the remainder over, so eruptions keep their average spacing.
                sim.eruption_timer -= eruption->interval;
                erupt(sim, eruption->duration, scratch);
            }
        } else if (const auto* flood = std::get_if<ModifierKind::Flood>(&m.kind.value)) {
            raise_flood(sim, *flood, scratch);
        }
    }
}

// Must run after phase_level_modifiers to pick up its changes in the same step. An eruption added
// just before already loses one dt here.
void phase_blocked_cells(Sim& sim, float dt, StepScratch& scratch) {
    for (EruptionCell& e : sim.eruption_cells)
        e.time_left -= dt;
    std::size_t before = sim.eruption_cells.size();
    std::erase_if(sim.eruption_cells, [](const EruptionCell& e) { return !(e.time_left > 0.0f); });
    if (sim.eruption_cells.size() != before || scratch.cells_changed) {
        // Rebuilt whole rather than by removing expired cells, because a flood or a second
        // eruption may still hold the same cell.
        std::set<Cell> blocked = sim.flooded_cells;
        for (const EruptionCell& e : sim.eruption_cells)
            blocked.insert(e.cell);
        sim.grid.temp_blocked = std::move(blocked);
    }
    if (sim.flooded_cells.empty())
        return;
    // Two steps' worth of time is renewed each step, which bridges the gap to the next renewal and
    // lets the tower recover soon after the water leaves. The max keeps a longer disable in place.
    for (SimTower& t : sim.towers)
        if (sim.flooded_cells.contains(t.cell))
            t.disabled_timer = std::max(t.disabled_timer, 2.0f * dt);
}

} // namespace ew::sim

/*
 * Advances a running battle by one time step, passing the Sim itself through the phases in a fixed
 * order and a scratch object through those that hand results on.
 */
#include "step_phases.hpp"

namespace ew::sim {

void Sim::step(float dt) {
    if (outcome != BattleOutcome::Running)
        return;
    // New for each step, so the enemy buckets start as not ready and no request or beam hit from
    // an earlier step is applied again.
    StepScratch scratch;
    phase_battle_clock(*this, dt);
    phase_wave_spawning(*this, dt);
    phase_level_modifiers(*this, dt, scratch);
    phase_blocked_cells(*this, dt, scratch);
    phase_ability_timers(*this, dt);
    phase_barricades_and_meteors(*this, dt);
    phase_heal_auras(*this, dt, scratch);
    phase_enemy_traits(*this, dt, scratch);
    phase_trait_effects(*this, scratch);
    phase_regen_burn_timers(*this, dt);
    phase_movement(*this, dt, scratch);
    phase_tower_buffs(*this, dt);
    phase_reveal(*this, scratch);
    phase_targeting_and_firing(*this, dt, scratch);
    phase_beam_damage(*this, dt, scratch);
    phase_projectiles(*this, dt, scratch);
    phase_pools(*this, dt, scratch);
    phase_deaths(*this);
    phase_outcome(*this);
}

} // namespace ew::sim

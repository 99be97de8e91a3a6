// Phases 7 to 10: heal auras, per-enemy traits and what they request, regeneration, burns and status timers.

#include "step_phases.hpp"

namespace ew::sim {

void phase_heal_auras(Sim&, float) {}

void phase_enemy_traits(Sim&, float, StepScratch&) {}

void phase_trait_effects(Sim&, StepScratch&) {}

void phase_regen_burn_timers(Sim&, float) {}

} // namespace ew::sim

// Phases 14 and 15: targeting, firing projectiles, holding beams, and beam damage.

#include "step_phases.hpp"

namespace ew::sim {

void phase_targeting_and_firing(Sim&, float, StepScratch&) {}

void phase_beam_damage(Sim&, float, StepScratch&) {}

} // namespace ew::sim

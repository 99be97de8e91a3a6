// Phases 12 and 13: every tower's timers and effective multipliers, and the reveal of hidden enemies.

#include "step_phases.hpp"

namespace ew::sim {

void phase_tower_buffs(Sim&, float) {}

void phase_reveal(Sim&) {}

} // namespace ew::sim

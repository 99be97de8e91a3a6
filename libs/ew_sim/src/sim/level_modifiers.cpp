// Phases 3 and 4: the level modifiers that keep a state (eruption and flood) and the cells they block.

#include "step_phases.hpp"

namespace ew::sim {

void phase_level_modifiers(Sim&, float, StepScratch&) {}

void phase_blocked_cells(Sim&, float, StepScratch&) {}

} // namespace ew::sim

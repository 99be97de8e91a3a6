// Phase 11: enemies walk their paths; barricades hold ground enemies back; enemies at the gate leak lives.

#include "step_phases.hpp"

namespace ew::sim {

void phase_movement(Sim&, float) {}

} // namespace ew::sim

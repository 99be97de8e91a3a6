// Phase 17: lingering pools damage the ground enemies inside them and expire.

#include "step_phases.hpp"

namespace ew::sim {

void phase_pools(Sim&, float) {}

} // namespace ew::sim

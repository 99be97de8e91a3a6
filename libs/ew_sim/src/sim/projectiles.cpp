// Phase 16: projectiles home on their targets and, on arrival, lay pools, splash, hit and chain.

#include "step_phases.hpp"

namespace ew::sim {

void phase_projectiles(Sim&, float) {}

} // namespace ew::sim

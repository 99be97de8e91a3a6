// Phases 18 and 19: dead enemies pay out and set off their death effects; then the battle's outcome.

#include "step_phases.hpp"

namespace ew::sim {

void phase_deaths(Sim&) {}

void phase_outcome(Sim&) {}

} // namespace ew::sim

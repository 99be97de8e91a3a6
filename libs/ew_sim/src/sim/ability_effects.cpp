// Abilities in battle: their immediate effect, and phases 5 and 6 (timers, barricades, meteors).

#include "step_phases.hpp"

namespace ew::sim {

void Sim::apply_ability_effect(const AbilityEffect&, Vec2) {}

void phase_ability_timers(Sim&, float) {}

void phase_barricades_and_meteors(Sim&, float) {}

} // namespace ew::sim

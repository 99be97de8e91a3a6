// The one rule every point of damage passes through, and the status effects a hit leaves.

#include "step_phases.hpp"

namespace ew::sim {

void Sim::damage_enemy(std::size_t, float, DamageType, bool, DamageSource, bool, bool) {}

void Sim::apply_hit_effects(std::size_t, const SimProjectile&, float) {}

} // namespace ew::sim

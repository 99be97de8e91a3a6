#pragma once
// A tower's numbers as short labelled lines, for the tower panel and the build-card tooltip.

#include <string>

#include "ew/sim/config/tower_traits.hpp"

namespace ew {

// Lines joined by "\n", no trailing break. A support tower shows its aura; every other tower its
// damage, range and rate (a beam its burn), then splash, slow and whether it hits flyers.
std::string tower_stat_lines(float damage, float range, float fire_rate, float splash, float slow,
                             bool anti_air, const sim::AttackKind& attack);

} // namespace ew

#pragma once
// How well a tower type fares against an enemy type, from 0 (useless) to 1 (full effect), judged
// from the two records alone; the field guide shows it.

#include "ew/sim/config/enemy_config.hpp"
#include "ew/sim/config/tower_config.hpp"

namespace ew::sim {

float tower_effectiveness(const TowerConfig& tower, const EnemyConfig& enemy);

} // namespace ew::sim

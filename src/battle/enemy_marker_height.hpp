#pragma once
// How high a mark over the enemy standing at a ground point floats: 0.6 above its entity, or at
// a fixed height when no live enemy stands there (the mark then hangs where one would be).

#include "battle/sim_bridge.hpp"
#include "ew/sim/sim/sim.hpp"

namespace eng {
class World;
}

namespace ew {

inline constexpr float marker_height_without_enemy = 0.98f;

// The first live enemy of the battle's list within 0.01 of (x, z) (squared distance below
// 0.0001): its entity's height + 0.6; otherwise 0.98.
float enemy_marker_height(const eng::World& world, const sim::Sim& battle, const SimEntities& entities,
                          float x, float z);

} // namespace ew

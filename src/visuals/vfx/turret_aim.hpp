#pragma once
// Turret aiming: a tower's turning part swings toward its target at the tower kind's turn rate.
// The weapon rig is not a child of the tower, so the tower entity names it.

#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "eng/ecs/entity.hpp"

namespace ew {

// On a tower entity: the entity of its weapon rig, whose rotation the aiming turns.
struct WeaponRigLink {
    eng::Entity entity;
};

// Radians per second by tower id: heavy pieces turn slower.
float turret_turn_rate(std::string_view tower_id);

// The rotation after one frame of turning toward (dx, dz) on the ground: at most rate x dt
// radians, stopping exactly on the target; a target straight above leaves it alone.
glm::quat turn_turret(glm::quat current, float dx, float dz, float rate, float dt);

} // namespace ew

#pragma once
// Where effects attach to a tower's model. A tower's turning part (its weapon rig) stands in
// world space apart from the tower entity and names it through TurretTop; its rest point is the
// top of the tower, and its first muzzle turned with it is where the tower's own effects leave.

#include <cstdint>
#include <map>

#include <glm/vec3.hpp>

#include "eng/ecs/entity.hpp"

namespace eng {
class World;
}

namespace ew {

struct TowerEffectPoint {
    glm::vec3 point{0.0f};
    std::uint8_t variant = 0; // the tower's visual variant, kept by its rig
};

// By tower entity; a tower whose model has no turning part yet is absent.
std::map<eng::Entity, glm::vec3> tower_top_points(eng::World& world);
std::map<eng::Entity, TowerEffectPoint> tower_effect_points(eng::World& world);

} // namespace ew

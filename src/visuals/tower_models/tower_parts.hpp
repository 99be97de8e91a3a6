#pragma once
// Spawning one named part of the tower library as a child entity: the shared step of the tower
// bodies and the weapon rigs.

#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "eng/ecs/commands.hpp"
#include "eng/transform/transform.hpp"
#include "visuals/tower_models/tower_mesh_library.hpp"

namespace ew {

// The part's mesh; a name the library does not hold stops the program with
// "tower mesh '{name}' not registered" (every shipped part is registered at start-up).
MeshHandle required_part_mesh(const TowerMeshLibrary& library, std::string_view name);

// The accents of the tower type; a type without its own set borrows the first set of the map,
// and a library with no sets at all gives its plain white set, so a model is never left without
// one.
const TowerAccents& accents_for(const TowerMeshLibrary& library, std::string_view tower_id);

// The turn by `angle` radians about +Y, +X and +Z.
glm::quat yaw(float angle);
glm::quat turn_x(float angle);
glm::quat turn_z(float angle);

// A transform from its three parts (identity rotation and unit scale by default).
eng::Transform place(glm::vec3 at, glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                     glm::vec3 scale = glm::vec3(1.0f));

// Spawns the named part with its material and transform as a child of the spawner's parent.
eng::EntityCommands spawn_part(eng::ChildSpawner& spawner, const TowerMeshLibrary& library,
                               std::string_view name, MaterialHandle material, const eng::Transform& at);

// The same, marked to cast no shadow (glassy and glowing parts).
eng::EntityCommands spawn_glow_part(eng::ChildSpawner& spawner, const TowerMeshLibrary& library,
                                    std::string_view name, MaterialHandle material, const eng::Transform& at);

// A grouping child: transform and visibility only, to pivot or spin the parts under it.
eng::EntityCommands spawn_group(eng::ChildSpawner& spawner, const eng::Transform& at);

} // namespace ew

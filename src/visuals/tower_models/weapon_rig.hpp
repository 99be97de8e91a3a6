#pragma once
// The weapon rig of a tower model: the turning upper half (crossbows, ballistas, a catapult,
// crystals, an orb, a mortar, a lens), with the components that animate its parts and the
// rig-local points its shots leave from.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "eng/ecs/commands.hpp"
#include "eng/transform/transform.hpp"
#include "visuals/tower_models/tower_mesh_library.hpp"

namespace ew {

// How a rig looks: the base look before a branch, or the look of the first or any other branch.
enum class RigLook { base, first_branch, second_branch };

// Levels below 3 show the base look; at 3 only branch index 0 gives the first-branch look (any
// other index, or none, the second).
RigLook rig_look(std::uint32_t level, std::optional<std::uint64_t> branch);

// Fills the spawner's parent (the rig root) with the rig of the tower type, level and branch and
// returns its muzzles (never empty). Unknown ids, "skyhunter" among them, get the ballista rig.
std::vector<glm::vec3> build_weapon_rig(eng::ChildSpawner& spawner, const TowerMeshLibrary& library,
                                        std::string_view tower_id, std::uint32_t level,
                                        std::optional<std::uint64_t> branch);

// One crossbow at lateral offset x whose bolt is ammunition of muzzle `slot`.
void spawn_crossbow(eng::ChildSpawner& spawner, const TowerMeshLibrary& library, float x, std::uint64_t slot);

// A pipe part laid from `from` to `to`, `thickness` times its own width.
void spawn_pipe(eng::ChildSpawner& spawner, const TowerMeshLibrary& library, MaterialHandle material,
                glm::vec3 from, glm::vec3 to, float thickness);

// The transform of a pipe from `from` to `to` (straight up when the two points meet).
eng::Transform pipe_transform(glm::vec3 from, glm::vec3 to, float thickness);

} // namespace ew

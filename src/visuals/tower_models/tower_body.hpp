#pragma once
// The body of a tower model: the fixed masonry under the weapon rig, richer at each stage.

#include <cstdint>
#include <string_view>

#include "eng/ecs/commands.hpp"
#include "visuals/tower_models/tower_mesh_library.hpp"

namespace ew {

// Spawns the body parts of tower type `tower_id` at visual `level` as children of the spawner's
// parent and returns the height above it at which the weapon rig sits. Level 2 adds corner posts,
// level 3 a gold ring and two banners; levels below 1 and above 3 give the nearest of these.
float build_tower_body(eng::ChildSpawner& spawner, const TowerMeshLibrary& library, std::string_view tower_id,
                       std::uint32_t level);

// Hangs one banner in the tower type's colours under the spawner's parent (a grouping entity).
void spawn_tower_banner(eng::ChildSpawner& spawner, const TowerMeshLibrary& library,
                        std::string_view tower_id, bool with_pole);

// The ledge anchors (x, y, z, half width) of the stepped obelisk the frost body is built on.
inline constexpr float obelisk_ledges[3][4] = {
    {0.0f, 0.49f, 0.0f, 0.38f}, {0.0f, 1.08f, 0.0f, 0.30f}, {0.0f, 1.57f, 0.0f, 0.25f}};

} // namespace ew

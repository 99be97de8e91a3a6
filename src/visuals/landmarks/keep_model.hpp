#pragma once
// The keep at the end of every path: a walled castle on a mound, its gate side on local +Z, with
// lit windows, braziers, banners and a pennant on the top tower. The same call always gives the
// same keep.

#include <cstdint>

#include <glm/vec3.hpp>

#include "eng/assets/assets.hpp"
#include "eng/ecs/commands.hpp"
#include "eng/render/mesh.hpp"
#include "visuals/landmarks/landmark_materials.hpp"

namespace ew::visuals::landmarks {

// Spawns the keep's parts, lights and pennant as children of the spawner's parent and appends
// the roof tips of its towers and the fire points of its braziers (keep-local) to the context's
// lists.
void build_keep(eng::ChildSpawner& root, const KeepContext& keep);

// A round masonry tower of radius `radius` and height `height` standing on `base`, with its
// crown, merlons, conical roof of height `roof_height` and a gold finial. Returns the roof tip.
glm::vec3 build_round_tower(eng::ChildSpawner& root, eng::Assets<eng::Mesh>& meshes,
                            const LandmarkMaterials& materials, glm::vec3 base, float radius, float height,
                            float roof_height, std::uint32_t seed);

// A glowing pane of `width` × `height` in a stone frame, centred on `centre` and facing `facing`.
void add_lit_window(eng::ChildSpawner& root, eng::Assets<eng::Mesh>& meshes,
                    const LandmarkMaterials& materials, glm::vec3 centre, glm::vec3 facing, float width,
                    float height);

} // namespace ew::visuals::landmarks

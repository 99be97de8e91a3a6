#pragma once
// The meshes, materials and images a level's landmarks were built with. Nothing frees an asset
// by itself, so they are given back once every landmark of that level is gone, before the next
// level's are built.

#include <set>
#include <vector>

#include "eng/assets/asset_id.hpp"
#include "eng/assets/image.hpp"
#include "eng/ecs/entity.hpp"
#include "eng/render/material.hpp"
#include "eng/render/mesh.hpp"
#include "visuals/tower_models/tower_mesh_library.hpp"

namespace eng {
class World;
}

namespace ew::visuals::landmarks {

struct LandmarkAssets {
    std::vector<eng::Entity> roots;
    std::set<eng::Handle<eng::Mesh>> meshes;
    std::set<eng::Handle<eng::StandardMaterial>> materials;
    std::set<eng::Handle<eng::Image>> images;
};

// Adds what the parts under `roots` draw with to `assets`, leaving out the tower library's own
// materials and images (the towers go on using them).
void collect_landmark_assets(const eng::World& world, const std::vector<eng::Entity>& roots,
                             const TowerMeshLibrary& library, LandmarkAssets& assets);

// Removes the recorded assets from their stores once none of the recorded roots is left.
void release_stale_landmarks(eng::World& world);

} // namespace ew::visuals::landmarks

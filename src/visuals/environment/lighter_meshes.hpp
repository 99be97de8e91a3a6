#pragma once
// Lighter stand-ins for the battle's most repeated meshes, so that software GL shades fewer
// triangle corners: the glow sphere drawn by every spark, orb and aura becomes a coarser
// icosphere while it covers a few pixels, and the animated models cast their shadows with a
// rough copy of themselves (a shadow on the ground shows no facet of a figure).

#include <unordered_map>

#include "eng/assets/asset_id.hpp"
#include "eng/render/mesh.hpp"
#include "eng/render/mesh_detail.hpp"

namespace eng {
class World;
template <class T>
class Assets;
} // namespace eng

namespace ew {

struct LighterMeshes {
    eng::MeshDetailLevels glow_sphere;
    // A skinned model mesh's rough shadow copy, made the first time the mesh is shown.
    std::unordered_map<eng::AssetId, eng::Handle<eng::Mesh>> shadow_of;
};

// The glow sphere's levels: icospheres of 1, 2 and 3 subdivisions, each while the sphere's
// silhouette at that size differs from the full one by under about half a pixel at 720 lines.
eng::MeshDetailLevels glow_sphere_levels(eng::Assets<eng::Mesh>& meshes);

// The grid cell of a model mesh's rough shadow copy: a fourteenth of its largest extent.
float shadow_copy_cell(const eng::Mesh& mesh);

// Gives every newly shown glow sphere its levels and every newly shown skinned mesh its shadow
// copy (the copies' set is made on first use).
void give_lighter_meshes(eng::World& world);

} // namespace ew

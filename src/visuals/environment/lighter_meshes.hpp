#pragma once
// Lighter stand-ins for the battle's most repeated meshes, so that software GL shades fewer
// triangle corners: the glow sphere drawn by every spark, orb and aura becomes a coarser
// icosphere while it covers a few pixels, the animated models show rougher copies of themselves
// while they are a few tens of pixels tall, and cast their shadows with a rougher one still (a
// shadow on the ground shows no facet of a figure).

#include <unordered_map>
#include <vector>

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
    // A skinned model mesh's seen copies and rough shadow copy, made the first time the mesh
    // is shown and given back once nothing shows it when a level is left.
    std::unordered_map<eng::AssetId, eng::MeshDetailLevels> levels_of;
};

// The glow sphere's levels: icospheres of 1, 2 and 3 subdivisions, each while the sphere's
// silhouette at that size differs from the full one by under about half a pixel at 720 lines.
eng::MeshDetailLevels glow_sphere_levels(eng::Assets<eng::Mesh>& meshes);

// The grid cell of a model mesh's rough shadow copy: a fourteenth of its largest extent.
float shadow_copy_cell(const eng::Mesh& mesh);

// A lighter copy of a model mesh and the share of the image height below which it is shown.
struct SeenCopy {
    eng::Mesh mesh;
    float below = 0.0f;
};

// The seen copies of a model mesh, finest first: each is shown below a share of the image
// height √2 times smaller than the last one's, made with a cell small enough that the outline
// strays under about half a pixel at 720 lines at the size where it switches in. A copy that
// saves too little on the one before it is left out; so is every copy of a mesh already too
// light to gain.
std::vector<SeenCopy> seen_copies(const eng::Mesh& mesh);

// Gives every newly shown glow sphere its levels and every newly shown skinned mesh its seen
// and shadow copies (each mesh's copies are made on first use).
void give_lighter_meshes(eng::World& world);

// Gives back the copies of every model mesh no entity shows: called as a level's scenery is
// built, once the last level's figures are gone and before this level's are loaded (the
// loading screen shows each of them once, so their copies are made again before the battle).
// A session that meets every enemy kind holds only the copies of the kinds on the board.
void release_unshown_copies(eng::World& world);

} // namespace ew

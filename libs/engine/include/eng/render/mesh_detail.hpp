#pragma once
// Lighter stand-ins for an entity's mesh, used while the entity is small in the image. Software
// GL shades every triangle corner on one thread, so a far model drawn at full detail costs
// as much as a near one for a handful of pixels. The main pass and the shadow cascades choose
// apart: a shadow on the ground can do with a rougher shape than the model itself.

#include <cstdint>
#include <vector>

#include "eng/assets/asset_id.hpp"
#include "eng/render/handles.hpp"
#include "eng/render/mesh.hpp"

namespace eng {

// A lighter mesh, used while the entity's projected height is below `below` × the image height.
// The image is the camera's target; a camera drawing its scene smaller and scaling it up (the
// render scale) has fewer lines to show an outline's stray in, so its share is measured times
// that scale. The entity's own mesh (Mesh3d) still decides culling and bounds, so it must
// enclose the levels.
struct MeshDetail {
    Handle<Mesh> mesh;
    float below = 0.0f;
};

// On an entity with Mesh3d. `seen` serves the main pass; `shadow` the cascades (measured by the
// same projected height; a level with an infinite `below` is always used there). Without
// shadow levels a caster casts with the mesh the main pass chose.
struct MeshDetailLevels {
    std::vector<MeshDetail> seen;
    std::vector<MeshDetail> shadow;
};

// The renderer's form of a level: the mesh as uploaded.
struct SceneMeshDetail {
    MeshId mesh;
    float below = 0.0f;
};

// A skinned instance is bounded by this many times the sphere around its mesh's rest-pose box,
// placed by its first joint: a limb may reach that far in some pose. Its levels are chosen by
// that sphere too, so a level meant for a figure of a given size is given a `below` this many
// times the share the figure itself covers.
inline constexpr float kSkinnedBoundsScale = 2.0f;

// The share of the image height a sphere of `radius` covers at `depth` along the view, for a
// vertical field of view `fov_y`; a sphere around or behind the eye covers it all (a huge
// number).
float projected_height_share(float radius, float depth, float fov_y);

// The lightest of `count` levels from `first` whose `below` is above `share`, else `full`.
MeshId pick_mesh_detail(MeshId full, const SceneMeshDetail* first, std::size_t count, float share);

} // namespace eng

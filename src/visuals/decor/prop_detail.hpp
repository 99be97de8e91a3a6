#pragma once
// Lighter copies of the dressing's meshes. A level carries hundreds of trees, rocks and tufts,
// most of them a few dozen pixels tall, and software GL shades every triangle corner of each on
// one thread. Each prop mesh gets rough copies seen while it is small enough that the copy's
// error stays under about a pixel, and one rougher copy it casts its shadow with (a shadow on
// the ground shows no leaf or facet).

#include <optional>
#include <vector>

#include "eng/assets/assets.hpp"
#include "eng/render/mesh.hpp"
#include "eng/render/mesh_detail.hpp"

namespace ew::decor {

// One lighter copy: merged on a grid of `cell` units, seen while the prop's share of the image
// height is below `below`.
struct DetailStep {
    float cell = 0.0f;
    float below = 0.0f;
};

// The seen copies of a mesh whose bounding sphere (around its box, as the renderer measures it)
// has `radius`, for an image of `image_lines` lines: cells of a 1/cells_across of the sphere's
// width, each used while one cell covers at most `pixels` pixels. Lightest first.
std::vector<DetailStep> seen_detail_steps(float radius, float image_lines, float pixels);

// The grid cells a mesh's shadow copy is tried at, roughest first: a tenth, a fourteenth and a
// twentieth of its largest extent (none for a flat or empty mesh).
std::vector<float> shadow_detail_cells(const eng::Mesh& mesh);

// The summed area of the mesh's triangles.
float surface_area(const eng::Mesh& mesh);

// True when no vertex is shared by two triangle corners: every face carries its own normal.
bool faceted(const eng::Mesh& mesh);

// The mesh merged on a grid of `cell`; a faceted mesh stays faceted (each face its own normal
// and the mean of its corners' colours), so a rock keeps its hard edges.
eng::Mesh lighter_copy(const eng::Mesh& mesh, float cell);

// A lighter copy its builder made at fewer segments, and how far at most its surface strays
// from the full mesh's, in the mesh's units.
struct BuiltCopy {
    eng::Mesh mesh;
    float error = 0.0f;
};

// The share of the image height below which a copy straying by `error` from a mesh whose
// bounding sphere has `radius` keeps within the pixel budget of the seen copies.
float built_copy_below(float radius, float error);

// The seen and shadow levels of `full`, their meshes added to `meshes` and listed in `listed`.
// A copy is kept only when it saves a fifth of the corners of the next finer one and keeps nine
// tenths of the surface; the shadow copy is the roughest such of its cells, and none is made
// for a mesh that never casts.
// A built copy, where given, is seen while the prop is small enough for it and casts when no
// merged copy keeps the surface; merged copies are then made from it.
eng::MeshDetailLevels prop_detail_levels(const eng::Mesh& full, bool casts, eng::Assets<eng::Mesh>& meshes,
                                         std::vector<eng::Handle<eng::Mesh>>& listed,
                                         std::optional<BuiltCopy> built = std::nullopt);

} // namespace ew::decor

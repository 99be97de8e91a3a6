#pragma once
// A rougher copy of a mesh for where its detail cannot show: a shadow, a copy far away.

#include "eng/render/mesh.hpp"

namespace eng {

// Vertices within one cell of a grid of `cell` units (in the mesh's own space) that are bound
// to the same strongest joint merge into one vertex at their mean; triangles that lose a corner
// that way are dropped, and so are repeats of a triangle already kept. Keeps positions,
// normals (renormalised mean), colours (mean), uv0, joints and weights (of the cluster's first
// vertex); drops tangents. The result is indexed, or empty when nothing is left; a cell of 0
// or less, or a mesh with indices out of range, is returned as it is.
Mesh cluster_simplify(const Mesh& mesh, float cell);

} // namespace eng

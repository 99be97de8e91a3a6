#pragma once
// Whole-mesh operations used by procedural geometry.

#include <string>

#include <glm/mat4x4.hpp>

#include "eng/render/mesh.hpp"
#include "ew/core/result.hpp"

namespace eng {

// Moves positions by the matrix, normals by its inverse transpose (renormalised) and tangent
// directions by its upper 3×3; a mirroring matrix flips the tangent handedness and the winding.
void transform_mesh(Mesh& mesh, const glm::mat4& matrix);

// Appends `other`. Both must carry the same set of attributes (an empty `into` takes any);
// a non-indexed side is given trivial indices when the other is indexed.
ew::Result<ew::Unit, std::string> merge_mesh(Mesh& into, const Mesh& other);

// Expands the index list so every triangle corner has its own vertex; indices become empty.
void unindex_mesh(Mesh& mesh);

// Gives each triangle its face normal. Needs an un-indexed mesh.
ew::Result<ew::Unit, std::string> compute_flat_normals(Mesh& mesh);

// Area-weighted vertex normals over shared vertices.
void compute_smooth_normals(Mesh& mesh);

// Checks that attribute lengths match positions, indices are in range and the corner count is
// a multiple of three.
ew::Result<ew::Unit, std::string> validate_mesh(const Mesh& mesh);

} // namespace eng

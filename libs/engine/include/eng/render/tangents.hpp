#pragma once
// Per-vertex tangents from positions, normals and uv0.

#include <string>

#include "eng/render/mesh.hpp"
#include "ew/core/result.hpp"

namespace eng {

// Fills `mesh.tangents`: each triangle's tangent and bitangent from its uv gradients,
// accumulated per vertex (weighted by the triangle's corner angle), Gram-Schmidt
// orthogonalised against the normal; w = -1 where the uv space is mirrored. Vertices whose uvs
// are degenerate get a tangent perpendicular to the normal. Fails when normals or uv0 are
// missing or the mesh is malformed.
ew::Result<ew::Unit, std::string> generate_tangents(Mesh& mesh);

} // namespace eng

#pragma once
// Shape operations several flora builders share: tubes along a path (trunks, branches, stems,
// columns), leafy noise-displaced blobs, rough stone blocks and the weathered-stone colouring
// of a faceted mesh. Each appends to a FloraMesh the caller owns.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "visuals/flora/flora_mesh.hpp"

namespace ew::flora {

// Rotation of v by the unit quaternion q.
glm::vec3 rotate(const glm::quat& q, glm::vec3 v);
// Rotations about one axis by `angle` radians.
glm::quat rotation_x(float angle);
glm::quat rotation_z(float angle);
// The rotation taking the unit vector `from` onto the unit vector `to` along the shortest arc.
glm::quat rotation_arc(glm::vec3 from, glm::vec3 to);
// A unit vector at right angles to the unit vector n (second vector of its branchless basis).
glm::vec3 orthonormal_of(glm::vec3 n);

using RingFactor = std::function<float(std::uint32_t ring, float angle)>;
using RingColor = std::function<glm::vec3(std::uint32_t ring, float angle)>;

// A tube of `sides` faces through `points` with one radius per point, its rings carried along
// the path without twist; a cone of 0.6 of the last radius closes the end when that radius is
// above 0.001. The start stays open. Fewer than two points add nothing.
void add_tube(FloraMesh& mesh, std::span<const glm::vec3> points, std::span<const float> radii,
              std::uint32_t sides, const RingFactor& radius_factor, const RingColor& color,
              glm::vec3 tip_color);

// A leafy blob: an icosphere swollen by noise, lit as part of the crown ellipsoid it belongs to
// (outer, upward leaves take the light colour).
void add_foliage_blob(FloraMesh& mesh, glm::vec3 center, glm::vec3 radii, glm::vec3 crown_center,
                      glm::vec3 crown_radii, glm::vec3 shadow_color, glm::vec3 light_color,
                      std::uint32_t seed);

// A box whose corners are pulled inward by up to half of `jitter` per axis; 8 vertices and 12
// outward-wound triangles with placeholder normals and colours.
void add_jittered_box(FloraMesh& mesh, glm::vec3 center, glm::vec3 size, const glm::quat& rotation,
                      float jitter, std::uint32_t seed);

// Weathered-stone colours per flat-shaded triangle: noisy tone, darker foot, brighter tops,
// lichen, and an optional overlay creeping up from the ground. A partial triangle at the end
// is left as it is.
void color_stone_faces(FloraMesh& mesh, glm::vec3 base_color, std::optional<glm::vec3> overlay,
                       std::uint32_t seed);

} // namespace ew::flora

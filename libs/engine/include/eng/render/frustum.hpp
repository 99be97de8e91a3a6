#pragma once
// Visibility tests against a view-projection volume.

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "eng/render/mesh.hpp"

namespace eng {

struct Sphere {
    glm::vec3 center{0.0f};
    float radius = 0.0f;
};

struct Frustum {
    std::array<glm::vec4, 6> planes{}; // inward-facing, normalised: dot(n, p) + d >= 0 inside
};

Frustum frustum_from_matrix(const glm::mat4& view_proj);
bool sphere_in_frustum(const Frustum& f, const Sphere& s);
// The sphere around a local box after a world transform (radius scaled by the largest axis).
Sphere world_bounding_sphere(const Aabb& local, const glm::mat4& world_from_local);

} // namespace eng

/*
 * Turns a combined matrix into six clip planes, and tests spheres against them for culling. A box
 * becomes a world-space sphere first, so one centre and radius serve all six plane tests.
 */
#include "eng/render/frustum.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace eng {

Frustum frustum_from_matrix(const glm::mat4& m) {
    Frustum f;
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // Clip space keeps -w <= x <= w, so row3 + row0 is non-negative inside the left plane; y and z
    // follow alike.
    f.planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (glm::vec4& p : f.planes) {
        // Unit normals make the plane value a true distance, comparable with a radius.
        const float len = glm::length(glm::vec3(p));
        if (len > 0.0f)
            p /= len;
    }
    return f;
}

bool sphere_in_frustum(const Frustum& f, const Sphere& s) {
    for (const glm::vec4& p : f.planes)
        if (glm::dot(glm::vec3(p), s.center) + p.w < -s.radius)
            return false;
    return true;
}

Sphere world_bounding_sphere(const Aabb& local, const glm::mat4& m) {
    const glm::vec3 c = (local.min + local.max) * 0.5f;
    const float r = glm::length(local.max - local.min) * 0.5f;
    const float sx = glm::length(glm::vec3(m[0])), sy = glm::length(glm::vec3(m[1])),
                sz = glm::length(glm::vec3(m[2]));
    return Sphere{glm::vec3(m * glm::vec4(c, 1.0f)), r * std::max({sx, sy, sz})};
}

} // namespace eng

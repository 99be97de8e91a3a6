#pragma once
// World-space placement, computed from Transform and the parent chain in PostUpdate. Read it;
// writing it is pointless (the next propagation overwrites it).

#include "eng/transform/matrix_product.hpp"
#include "eng/transform/transform.hpp"

#include <glm/glm.hpp>

namespace eng {

struct GlobalTransform {
    glm::mat4 matrix{1.0f};

    static GlobalTransform from(const Transform& t) { return GlobalTransform{t.compute_matrix()}; }

    glm::vec3 translation() const { return glm::vec3(matrix[3]); }
    glm::vec3 transform_point(glm::vec3 p) const { return glm::vec3(matrix * glm::vec4(p, 1.0f)); }
    glm::vec3 transform_vector(glm::vec3 v) const { return glm::vec3(matrix * glm::vec4(v, 0.0f)); }
    // Unit axes of the entity in world space.
    glm::vec3 right() const { return glm::normalize(glm::vec3(matrix[0])); }
    glm::vec3 up() const { return glm::normalize(glm::vec3(matrix[1])); }
    glm::vec3 back() const { return glm::normalize(glm::vec3(matrix[2])); }
    glm::vec3 forward() const { return -back(); }

    // Decomposes into translation, rotation and scale (no shear assumed).
    Transform compute_transform() const { return Transform::from_matrix(matrix); }
    glm::quat rotation() const { return compute_transform().rotation; }
    glm::vec3 scale() const { return compute_transform().scale; }

    // The placement of a child with local transform `local`.
    GlobalTransform mul_transform(const Transform& local) const {
        return GlobalTransform{matrix * local.compute_matrix()};
    }
    // `t` (a world-space placement) expressed relative to this one.
    Transform reparented_to(const GlobalTransform& t) const;

    friend bool operator==(const GlobalTransform&, const GlobalTransform&) = default;
};

} // namespace eng

#pragma once
// Local placement of an entity relative to its parent (or the world for a root): translation,
// rotation (unit quaternion) and non-uniform scale, applied scale first, then rotation, then
// translation. Axes: +Y up, right-handed; forward() is -Z (the way cameras look).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

struct Transform {
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    static Transform identity() { return Transform{}; }
    static Transform from_xyz(float x, float y, float z) { return from_translation({x, y, z}); }
    static Transform from_translation(glm::vec3 t) {
        return Transform{t, {1.0f, 0.0f, 0.0f, 0.0f}, glm::vec3(1.0f)};
    }
    static Transform from_rotation(glm::quat r) { return Transform{glm::vec3(0.0f), r, glm::vec3(1.0f)}; }
    static Transform from_scale(glm::vec3 s) {
        return Transform{glm::vec3(0.0f), {1.0f, 0.0f, 0.0f, 0.0f}, s};
    }
    // Decomposes an affine matrix (no shear) into translation, rotation and scale.
    static Transform from_matrix(const glm::mat4& m);

    Transform with_translation(glm::vec3 t) const {
        Transform r = *this;
        r.translation = t;
        return r;
    }
    Transform with_rotation(glm::quat q) const {
        Transform r = *this;
        r.rotation = q;
        return r;
    }
    Transform with_scale(glm::vec3 s) const {
        Transform r = *this;
        r.scale = s;
        return r;
    }

    glm::mat4 compute_matrix() const;

    // The local axes in parent space.
    glm::vec3 local_x() const { return rotation * glm::vec3(1, 0, 0); }
    glm::vec3 local_y() const { return rotation * glm::vec3(0, 1, 0); }
    glm::vec3 local_z() const { return rotation * glm::vec3(0, 0, 1); }
    glm::vec3 forward() const { return -local_z(); }
    glm::vec3 right() const { return local_x(); }
    glm::vec3 up() const { return local_y(); }

    // Rotation in parent space (applied after the current rotation).
    void rotate(glm::quat q) { rotation = glm::normalize(q * rotation); }
    void rotate_x(float radians) { rotate(glm::angleAxis(radians, glm::vec3(1, 0, 0))); }
    void rotate_y(float radians) { rotate(glm::angleAxis(radians, glm::vec3(0, 1, 0))); }
    void rotate_z(float radians) { rotate(glm::angleAxis(radians, glm::vec3(0, 0, 1))); }
    // Rotation about the entity's own axes (applied before the current rotation).
    void rotate_local(glm::quat q) { rotation = glm::normalize(rotation * q); }
    void rotate_local_x(float radians) { rotate_local(glm::angleAxis(radians, glm::vec3(1, 0, 0))); }
    void rotate_local_y(float radians) { rotate_local(glm::angleAxis(radians, glm::vec3(0, 1, 0))); }
    void rotate_local_z(float radians) { rotate_local(glm::angleAxis(radians, glm::vec3(0, 0, 1))); }
    // Turns about `point` (translation and rotation both change).
    void rotate_around(glm::vec3 point, glm::quat q);

    // Turns so forward() points at `target`, keeping `up` as near to up as possible. Nothing
    // changes when the target is at the translation or straight along `up`.
    void look_at(glm::vec3 target, glm::vec3 up = glm::vec3(0, 1, 0));
    Transform looking_at(glm::vec3 target, glm::vec3 up = glm::vec3(0, 1, 0)) const {
        Transform r = *this;
        r.look_at(target, up);
        return r;
    }

    // A point from local space into parent space.
    glm::vec3 transform_point(glm::vec3 p) const { return translation + rotation * (scale * p); }
    // This transform followed by `child` (child's placement expressed in this one's parent space).
    Transform mul_transform(const Transform& child) const;

    friend bool operator==(const Transform&, const Transform&) = default;
};

} // namespace eng

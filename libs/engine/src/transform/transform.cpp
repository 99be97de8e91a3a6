/*
 * Converts between matrices and separate translation, rotation and scale, and turns or combines
 * such transforms. Rotations are normalised after they are derived, which keeps rounding errors
 * from building up. Shear has no place in this form, so from_matrix cannot reproduce a sheared
 * matrix.
 */
#include "eng/transform/transform.hpp"

#include "eng/transform/global_transform.hpp"

#include <cmath>

namespace eng {

glm::mat4 Transform::compute_matrix() const {
    glm::mat3 r = glm::mat3_cast(rotation);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(r[0] * scale.x, 0.0f);
    m[1] = glm::vec4(r[1] * scale.y, 0.0f);
    m[2] = glm::vec4(r[2] * scale.z, 0.0f);
    m[3] = glm::vec4(translation, 1.0f);
    return m;
}

Transform Transform::from_matrix(const glm::mat4& m) {
    Transform t;
    t.translation = glm::vec3(m[3]);
    glm::vec3 c0(m[0]), c1(m[1]), c2(m[2]);
    t.scale = glm::vec3(glm::length(c0), glm::length(c1), glm::length(c2));
    // A mirrored basis keeps its handedness in a negative x scale.
    if (glm::dot(glm::cross(c0, c1), c2) < 0.0f) {
        t.scale.x = -t.scale.x;
    }
    // Dividing by the signed scale leaves a proper rotation: a first column of (-2, 0, 0) with
    // scale -2 becomes (1, 0, 0). A zero scale gets a fixed axis instead of a division by zero.
    glm::mat3 r(t.scale.x != 0.0f ? c0 / t.scale.x : glm::vec3(1, 0, 0),
                t.scale.y != 0.0f ? c1 / t.scale.y : glm::vec3(0, 1, 0),
                t.scale.z != 0.0f ? c2 / t.scale.z : glm::vec3(0, 0, 1));
    t.rotation = glm::normalize(glm::quat_cast(r));
    return t;
}

void Transform::rotate_around(glm::vec3 point, glm::quat q) {
    translation = point + q * (translation - point);
    rotate(q);
}

void Transform::look_at(glm::vec3 target, glm::vec3 up_dir) {
    glm::vec3 back = translation - target;
    float len = glm::length(back);
    // Written as a negated test so that a NaN length also leaves the rotation unchanged.
    if (!(len > 0.0f)) {
        return;
    }
    back /= len;
    // The local z axis points away from the target, so the object faces it along -z. An up
    // direction parallel to the view gives no right axis and is refused below.
    glm::vec3 right_dir = glm::cross(up_dir, back);
    float rlen = glm::length(right_dir);
    if (!(rlen > 1e-6f)) {
        return;
    }
    right_dir /= rlen;
    glm::vec3 true_up = glm::cross(back, right_dir);
    rotation = glm::normalize(glm::quat_cast(glm::mat3(right_dir, true_up, back)));
}

Transform Transform::mul_transform(const Transform& child) const {
    Transform out;
    out.translation = transform_point(child.translation);
    out.rotation = glm::normalize(rotation * child.rotation);
    out.scale = scale * child.scale;
    return out;
}

Transform GlobalTransform::reparented_to(const GlobalTransform& t) const {
    return Transform::from_matrix(glm::inverse(matrix) * t.matrix);
}

} // namespace eng

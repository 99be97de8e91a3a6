/*
 * Maps between world space and viewport pixels through one projection. world_to_viewport goes from
 * a point to a pixel, viewport_to_world from a pixel to a ray starting on the near plane. Both
 * return nullopt for an empty viewport or a result that can't be used.
 */
#include "eng/render/camera.hpp"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace eng {

glm::mat4 projection_matrix(const PerspectiveProjection& p, float aspect) {
    // A zero, negative or NaN aspect falls back to 1.
    return glm::perspective(p.fov_y, aspect > 0.0f ? aspect : 1.0f, p.near, p.far);
}

std::optional<glm::vec2> world_to_viewport(const CameraView& view, glm::vec2 size, glm::vec3 world) {
    if (size.x <= 0.0f || size.y <= 0.0f)
        return std::nullopt;
    const glm::mat4 vp =
        projection_matrix(view.camera.projection, size.x / size.y) * glm::inverse(view.world_from_view);
    const glm::vec4 clip = vp * glm::vec4(world, 1.0f);
    // At or behind the camera plane w is not positive, and dividing by it would mirror the point
    // onto the screen.
    if (clip.w <= 0.0f)
        return std::nullopt;
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    if (ndc.z < -1.0f || ndc.z > 1.0f)
        return std::nullopt;
    return glm::vec2((ndc.x + 1.0f) * 0.5f * size.x, (1.0f - ndc.y) * 0.5f * size.y);
}

std::optional<Ray3d> viewport_to_world(const CameraView& view, glm::vec2 size, glm::vec2 position) {
    if (size.x <= 0.0f || size.y <= 0.0f)
        return std::nullopt;
    // Pixel y runs down and clip y up: in 800 × 600, pixel (200, 150) becomes (-0.5, 0.5).
    const glm::vec2 ndc(position.x / size.x * 2.0f - 1.0f, 1.0f - position.y / size.y * 2.0f);
    const glm::mat4 inv =
        view.world_from_view * glm::inverse(projection_matrix(view.camera.projection, size.x / size.y));
    const glm::vec4 n = inv * glm::vec4(ndc, -1.0f, 1.0f);
    const glm::vec4 f = inv * glm::vec4(ndc, 1.0f, 1.0f);
    if (n.w == 0.0f || f.w == 0.0f)
        return std::nullopt;
    const glm::vec3 a = glm::vec3(n) / n.w, b = glm::vec3(f) / f.w;
    const glm::vec3 d = b - a;
    const float len = glm::length(d);
    // Written negated so that a NaN length fails too.
    if (!(len > 0.0f) || !std::isfinite(len))
        return std::nullopt;
    return Ray3d{a, d / len};
}

} // namespace eng

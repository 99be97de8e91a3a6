/*
 * Computes the board camera's pose and how zoom, tilt, panning, framing, the end-of-battle swing
 * and the shake change it. The functions keep no state: each takes the current values and returns
 * new ones, so the caller has to store the result. Distance and pitch steps from input are clamped
 * here, while a moved focus is bounded only when it is also passed through `clamped_focus`.
 */
#include "battle/camera_orbit.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace ew {

glm::vec3 orbit_translation(const MainCamera& orbit) {
    // (0, 0, d) turned about +X by −pitch rises to (0, d·sin p, d·cos p); then about +Y by yaw.
    const float up = orbit.distance * std::sin(orbit.pitch);
    const float ground = orbit.distance * std::cos(orbit.pitch);
    return orbit.focus + glm::vec3(ground * std::sin(orbit.yaw), up, ground * std::cos(orbit.yaw));
}

glm::quat look_rotation(glm::vec3 eye, glm::vec3 target) {
    const glm::vec3 direction = target - eye;
    const float length = glm::length(direction);
    // Coinciding points have no direction; the identity avoids a division by zero.
    if (!(length > 0.0f))
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 forward = direction / length;
    glm::vec3 right = glm::cross(forward, glm::vec3(0.0f, 1.0f, 0.0f));
    if (glm::length(right) < 1e-6f)
        right = glm::vec3(1.0f, 0.0f, 0.0f); // straight down or up: keep +X as the right hand
    right = glm::normalize(right);
    const glm::vec3 up = glm::cross(right, forward);
    // The columns are the camera's own axes in world space. Forward is negated because the camera
    // looks along −Z, so looking along world −Z gives the identity.
    glm::mat3 basis;
    basis[0] = right;
    basis[1] = up;
    basis[2] = -forward;
    return glm::normalize(glm::quat_cast(basis));
}

float zoom_by_lines(float distance, float lines) {
    return std::clamp(distance - 2.0f * lines, min_camera_distance, max_camera_distance);
}

float zoom_by_pinch(float distance, float amount) {
    // A pinch of 0.1 at distance 28 gives 25.2; an amount above 1 turns the product negative and
    // ends at the minimum.
    return std::clamp((1.0f - amount) * distance, min_camera_distance, max_camera_distance);
}

float pitch_by_drag(float pitch, float motion_y) {
    return std::clamp(pitch + 0.005f * motion_y, min_camera_pitch, max_camera_pitch);
}

float pan_scale(float distance, std::optional<float> logical_height) {
    const float h = logical_height ? std::max(*logical_height, 1.0f) : 720.0f;
    // At distance 28 without a window this is 2 · 28 · 0.41421357 / 720, about 0.032 units per
    // pixel.
    return 2.0f * distance * 0.41421357f / h; // 0.41421357 = tan 22.5°, half the view angle
}

glm::vec3 panned_focus(glm::vec3 focus, float yaw, float scale, float dx, float dy) {
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    // The focus moves against the pointer along the camera's ground axes, right (c, −s) and back
    // (s, c) in x and z. At yaw 0 a drag to the right lowers x, so the board follows the pointer.
    focus.x -= scale * (dx * c + dy * s);
    focus.z += scale * (dx * s - dy * c);
    return focus;
}

glm::vec3 key_pan_direction(float fx, float fz, float yaw) {
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    const glm::vec3 d(fx * c + fz * s, 0.0f, fz * c - fx * s);
    const float length = glm::length(d);
    return length > 0.0f && std::isfinite(length) ? d / length : glm::vec3(0.0f);
}

glm::vec3 clamped_focus(glm::vec3 focus, const MapGrid& board) {
    if (board.width == 0)
        return focus;
    const float mx = static_cast<float>(board.width) * board.cell_size * 0.5f + 3.0f;
    const float mz = static_cast<float>(board.depth) * board.cell_size * 0.5f + 3.0f;
    focus.x = std::clamp(focus.x, -mx, mx);
    focus.z = std::clamp(focus.z, -mz, mz);
    return focus;
}

float framing_distance(const MapGrid& board) {
    const float side = static_cast<float>(std::max(board.width, board.depth)) * board.cell_size;
    // A 20 by 12 board of cell size 2 gives 40 · 0.72 = 28.8; boards with a larger side under 24
    // units share 17.28.
    return std::max(side, 24.0f) * 0.72f;
}

MainCamera finale_orbit(MainCamera orbit, glm::vec3 keep, bool victory, float dt) {
    // A frame of 0.1 s closes 9% of the remaining way; the cap at 1 keeps a long frame from
    // overshooting.
    const float k = std::min(0.9f * dt, 1.0f);
    const float y = orbit.yaw;
    const glm::vec3 focus(keep.x - 4.2f * std::cos(y), keep.y + 1.2f, keep.z + 4.2f * std::sin(y));
    orbit.focus += (focus - orbit.focus) * k;
    orbit.distance += ((victory ? 12.0f : 10.5f) - orbit.distance) * k;
    orbit.pitch += (0.4f - orbit.pitch) * k;
    orbit.yaw += 0.06f * dt;
    return orbit;
}

glm::vec3 shake_offset(float trauma, float seconds) {
    // Squaring makes weak trauma fade quickly: 1 allows 0.45 units per axis, 0.5 only 0.1125.
    const float a = trauma * trauma * 0.45f;
    const float s = 38.0f * seconds;
    return a * glm::vec3(std::sin(s), std::cos(1.3f * s), std::sin(0.7f * s));
}

float worn_trauma(float trauma, float real_delta) {
    // Full trauma of 1 is gone after 0.625 s.
    return std::max(0.0f, trauma - 1.6f * real_delta);
}

} // namespace ew

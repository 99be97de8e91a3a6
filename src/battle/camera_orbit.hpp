#pragma once
// The orbit of the board camera and every rule that changes it, as plain arithmetic: the camera
// systems only read the input and clocks, call these and write the result.

#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "battle/map_layout.hpp"

namespace ew {

// The orbit state of the one board camera.
struct MainCamera {
    float distance = 28.0f; // focus to camera, world units
    float pitch = 0.9f;     // elevation above the board plane, radians
    float yaw = 0.0f;       // about +Y, radians, unbounded
    glm::vec3 focus{0.0f};  // the point looked at; the inputs never change its y
    friend bool operator==(const MainCamera&, const MainCamera&) = default;
};

inline constexpr float min_camera_distance = 10.0f;
inline constexpr float max_camera_distance = 50.0f;
inline constexpr float min_camera_pitch = 0.2f;
inline constexpr float max_camera_pitch = 1.4f;

// focus + Ry(yaw)·Rx(−pitch)·(0, 0, distance).
glm::vec3 orbit_translation(const MainCamera& orbit);

// The rotation that looks from `eye` towards `target` with +Y up (a camera looks along its −Z);
// looking along −Z when the two coincide.
glm::quat look_rotation(glm::vec3 eye, glm::vec3 target);

// A wheel of `lines` notches: 2 units nearer per line up, within the distance range.
float zoom_by_lines(float distance, float lines);
// A pinch of `amount` (positive spreads the fingers): the distance scaled by (1 − amount).
float zoom_by_pinch(float distance, float amount);
// Right-button drag of `motion_y` pixels: 0.005 rad per pixel, within the pitch range.
float pitch_by_drag(float pitch, float motion_y);

// World units per pointer pixel at the focus for a window of this logical height (720 without a
// window; at least 1).
float pan_scale(float distance, std::optional<float> logical_height);

// The focus after the pointer moved (dx, dy) pixels with the board held under it.
glm::vec3 panned_focus(glm::vec3 focus, float yaw, float scale, float dx, float dy);

// Keyboard movement direction on the ground: fx −1 left, +1 right; fz −1 forward, +1 back;
// unit length, or zero when the keys cancel.
glm::vec3 key_pan_direction(float fx, float fz, float yaw);

// The focus kept over the board with a 3-unit margin; unchanged when there is no board.
glm::vec3 clamped_focus(glm::vec3 focus, const MapGrid& board);

// The distance that fits a board into view: max(larger side · cell size, 24) · 0.72.
float framing_distance(const MapGrid& board);

// One frame of the swing around the keep once a battle is over: the focus, distance (12 after a
// victory, 10.5 after a defeat) and pitch 0.4 each close min(0.9·dt, 1) of their way, the focus
// towards a point 4.2 to the side of the keep and 1.2 above it; the yaw turns 0.06 rad/s.
MainCamera finale_orbit(MainCamera orbit, glm::vec3 keep, bool victory, float dt);

// The shake added to the camera's translation at `trauma` and real elapsed `seconds`.
glm::vec3 shake_offset(float trauma, float seconds);
// Trauma after `real_delta` seconds of wearing off.
float worn_trauma(float trauma, float real_delta);

} // namespace ew

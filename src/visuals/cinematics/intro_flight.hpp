#pragma once
// The level intro as plain arithmetic: the board framing it ends in, the path it flies, its
// title lines and the camera pose and title alpha of each frame.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/camera_orbit.hpp"
#include "ew/sim/config/game_config.hpp"

namespace ew {

inline constexpr float intro_seconds = 6.5f;

// x²(3 − 2x).
float smoothstep(float x);
// The angle brought into [−π, π).
float wrap_angle(float a);

// The whole board in view: focus at the origin, pitch 0.9, yaw 0, distance from the board's
// larger side.
MainCamera board_framing(const MapGrid& board);

// Where the flight starts: the main path lifted to 0.4 with a point 2 units before its start,
// smoothed, and the heading looking down the path's first segment.
struct IntroStart {
    std::vector<glm::vec3> path;
    float yaw = 0.0f;
};
// `main_path` holds at least two points.
IntroStart intro_start(const std::vector<glm::vec3>& main_path);

// "LEVEL n" and the level's name (after its first ": ", upper-cased); the level index is
// clamped to the configuration's last level.
std::pair<std::string, std::string> intro_title_lines(const sim::GameConfig& config, std::uint64_t level);

// One frame of a running intro, `elapsed` already counting this frame.
struct IntroFrame {
    MainCamera camera;
    float yaw = 0.0f; // the eased heading to keep for the next frame
    float title_alpha = 0.0f;
};
IntroFrame intro_frame(const std::vector<glm::vec3>& path, float elapsed, float dt, float yaw,
                       const MainCamera& final_framing);

// The title card's alpha: in between 0.4 s and 1.0 s, out between 3.6 s and 4.5 s.
float intro_title_alpha(float elapsed);

} // namespace ew

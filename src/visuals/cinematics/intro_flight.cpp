/*
 * Computes the level intro: a flight along a smoothed path that blends into the normal board
 * camera, with a title that fades in and out. intro_start prepares the path and the first yaw;
 * intro_frame takes that path and a yaw and returns the next yaw, which is to be passed back in on
 * the following frame. Everything else in a frame follows from the elapsed time and the final
 * framing.
 */
#include "visuals/cinematics/intro_flight.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "ew/core/angles.hpp"
#include "visuals/cinematics/camera_path.hpp"

namespace ew {

namespace {

float clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

} // namespace

// Expects x within 0..1 and does not clamp: x = 2 would give -4, hence the clamp01 around the
// arguments below.
float smoothstep(float x) {
    return x * x * (3.0f - 2.0f * x);
}

// Result lies in -pi up to pi. fmod keeps the sign of its input, so a negative remainder is raised
// by a full turn: -1.5 pi becomes -0.5 pi, then 1.5 pi, and returns as 0.5 pi.
float wrap_angle(float a) {
    float r = std::fmod(a + kPi, 2.0f * kPi);
    if (r < 0.0f)
        r += 2.0f * kPi;
    return r - kPi;
}

MainCamera board_framing(const MapGrid& board) {
    MainCamera c;
    c.focus = glm::vec3(0.0f);
    c.pitch = 0.9f;
    c.yaw = 0.0f;
    c.distance = framing_distance(board);
    return c;
}

IntroStart intro_start(const std::vector<glm::vec3>& main_path) {
    std::vector<glm::vec3> points = main_path;
    for (glm::vec3& p : points)
        p.y = 0.4f;
    glm::vec3 d(0.0f, 0.0f, 1.0f);
    // Reads the second point, so the main path must hold at least two. If they coincide, the
    // direction set above stays.
    const glm::vec3 first = points[1] - points[0];
    const float len = glm::length(first);
    if (len > 0.0f && std::isfinite(len))
        d = first / len;
    // Adds a run-up of 2 units before the path. This comes after the direction is taken, since the
    // insertion shifts the indices.
    points.insert(points.begin(), points[0] - 2.0f * d);
    return {smooth_camera_path(points), std::atan2(-d.x, -d.z)};
}

std::pair<std::string, std::string> intro_title_lines(const sim::GameConfig& config, std::uint64_t level) {
    // Levels count from zero and are held to the last one: with 5 levels, level 9 shows as LEVEL
    // 5. With none, the title is LEVEL 1 and an empty name.
    const std::uint64_t last = config.levels.empty() ? 0 : config.levels.size() - 1;
    const std::uint64_t k = std::min(level, last);
    std::string name;
    if (!config.levels.empty()) {
        name = config.levels[k].name;
        // Keeps what follows the first colon and space, so "One: The Gate" ends up as "THE GATE".
        if (const auto cut = name.find(": "); cut != std::string::npos)
            name = name.substr(cut + 2);
        for (char& ch : name)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    return {"LEVEL " + std::to_string(k + 1), name};
}

// Rises from 0.4 s to 1.0 s and falls from 3.6 s to 4.5 s; at 0.7 s the rise is halfway and the
// result is 0.5.
float intro_title_alpha(float elapsed) {
    return (1.0f - smoothstep(clamp01((elapsed - 3.6f) / 0.9f))) *
           smoothstep(clamp01((elapsed - 0.4f) / 0.6f));
}

IntroFrame intro_frame(const std::vector<glm::vec3>& path, float elapsed, float dt, float yaw,
                       const MainCamera& final_framing) {
    const float s = elapsed / intro_seconds;
    const float u = smoothstep(clamp01(s / 0.72f));
    const glm::vec3 p = sample_camera_path(path, u).position;
    // The heading comes from a point ahead and one slightly behind, which smooths the turns. At
    // the end of the path the point behind still differs from the last, so a direction remains.
    const glm::vec3 a = sample_camera_path(path, std::min(u + 0.14f, 1.0f)).position;
    const glm::vec3 b_point = sample_camera_path(path, std::max(u - 0.02f, 0.0f)).position;
    float hx = a.x - b_point.x;
    float hz = a.z - b_point.z;
    float heading = std::atan2(-0.0f, -1.0f);
    const float len = std::sqrt(hx * hx + hz * hz);
    if (len > 0.0f && std::isfinite(len)) {
        hx /= len;
        hz /= len;
        heading = std::atan2(-hx, -hz);
    }
    IntroFrame out;
    // Closes a share of the gap that depends on dt, so two half steps towards a fixed heading
    // equal one whole step. Wrapping the difference turns the camera the short way round.
    out.yaw = yaw + (1.0f - std::exp(-1.6f * dt)) * wrap_angle(heading - yaw);
    // The blend starts at 55% of the intro while the flight runs until 72%, so the camera pulls
    // away before it stops.
    const float b = smoothstep(clamp01((s - 0.55f) / 0.45f));
    out.camera.focus = p * (1.0f - b) + final_framing.focus * b;
    out.camera.distance = 6.5f + (final_framing.distance - 6.5f) * b;
    out.camera.pitch = 0.32f + (final_framing.pitch - 0.32f) * b;
    // Only the camera gets the blended yaw; `out.yaw` stays the flight's own, so the blend does
    // not feed into the next frame's easing.
    out.camera.yaw = out.yaw + wrap_angle(final_framing.yaw - out.yaw) * b;
    out.title_alpha = intro_title_alpha(elapsed);
    return out;
}

} // namespace ew

/*
 * Turns elapsed time and a per-entity phase into light intensity and pennant rotation. The system
 * reads the clock once and overwrites both values from scratch on each run, so nothing accumulates
 * and whatever else set them is lost.
 */
#include "visuals/landmarks/flicker_and_sway.hpp"

#include <cmath>

namespace ew::visuals::landmarks {

float flicker_factor(float t, float phase) {
    // The weights 0.5, 0.3 and 0.2 add up to 1, which keeps the wave within ±1 and the factor at
    // 0.82 ± 0.18.
    const float wave = 0.5f * std::sin(11.0f * t + phase) + 0.3f * std::sin(2.3f * phase + 23.0f * t) +
                       0.2f * std::sin(phase + 5.0f * t);
    return 0.82f + 0.18f * wave;
}

float sway_yaw(float t, float phase) {
    return 0.4f + 0.25f * std::sin(2.2f * t + phase) + 0.1f * std::sin(phase + 3.7f * t);
}

float sway_tilt(float t) {
    return 0.06f * std::sin(1.3f * t);
}

glm::quat sway_rotation(float t, float phase) {
    return glm::angleAxis(sway_yaw(t, phase), glm::vec3(0.0f, 1.0f, 0.0f)) *
           glm::angleAxis(sway_tilt(t), glm::vec3(1.0f, 0.0f, 0.0f));
}

void animate_landmark_lights(eng::Res<eng::Time> clock, eng::Query<const Flicker, eng::PointLight> lights,
                             eng::Query<const Sway, eng::Transform> pennants) {
    const float t = clock->elapsed_secs();
    lights.each([&](const Flicker& flicker, eng::PointLight& light) {
        light.intensity = flicker.base_intensity * flicker_factor(t, flicker.phase);
    });
    pennants.each([&](const Sway& sway, eng::Transform& transform) {
        transform.rotation = sway_rotation(t, sway.phase);
    });
}

} // namespace ew::visuals::landmarks

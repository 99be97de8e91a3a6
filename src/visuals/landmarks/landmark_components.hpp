#pragma once
// What the landmark models carry for the systems that animate them.

#include <vector>

#include <glm/vec3.hpp>

namespace ew::visuals::landmarks {

// A torch or brazier light: its nominal intensity and its own phase, so that lights with
// different phases do not flicker in step.
struct Flicker {
    float base_intensity = 0.0f;
    float phase = 0.0f;
};

// The keep's pennant, swaying about its pole.
struct Sway {
    float phase = 0.0f;
};

// On a spawn gate's root: the portal's centre in the world and the path direction it opens on.
struct GateFx {
    glm::vec3 centre{0.0f};
    glm::vec3 direction{0.0f};
    float pulse = 0.0f;
};

// On a keep's root: the world points of its braziers and spire tips and its centre.
struct KeepFx {
    std::vector<glm::vec3> brazier_points;
    std::vector<glm::vec3> spire_points;
    glm::vec3 centre{0.0f};
    float pulse = 0.0f;
};

} // namespace ew::visuals::landmarks

#pragma once
// The camera work around a level: the intro's flight and title card, and the requests a level
// build raises for the intro and for the towers shown behind the main menu.

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "eng/ecs/entity.hpp"

namespace ew {

struct Cinematics {
    std::optional<std::uint64_t> intro_level;          // level of the last intro started
    std::optional<std::vector<glm::vec3>> camera_path; // the flight while an intro runs
    eng::Entity title = eng::Entity::null();           // root of the running intro's title card
    glm::vec3 final_focus{0.0f};                       // the board framing the intro ends in
    float final_distance = 0.0f;
    float final_pitch = 0.0f;
    float final_yaw = 0.0f;
    float elapsed = 0.0f; // seconds since the intro started
    float yaw = 0.0f;     // the flight's eased heading, radians
    bool showcase_requested = false;
    bool intro_requested = false;
};

// On each line of the intro's title card: the intro fades every one of them.
struct IntroTitle {};

// Whether a camera shot holds the screen: an intro flying, or one still to be decided for a
// level just built. Prompts that would talk over it wait.
inline bool cinematic_running(const Cinematics& c) {
    return c.camera_path.has_value() || c.intro_requested;
}

} // namespace ew

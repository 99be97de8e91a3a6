#pragma once
// The door from the shot and beam systems to the effect presets: muzzle flashes, in-flight
// particles, impacts and beam drawing belong to the effect layer, which fills these in. An
// empty slot shows nothing, so shots fly and land without the effect layer.

#include <cstdint>
#include <functional>

#include <glm/vec3.hpp>

#include "visuals/vfx/vfx_state.hpp"

namespace ew {

struct ShotEffectPresets {
    // Style code, launch point, direction of the flash.
    std::function<void(Vfx&, std::uint8_t, glm::vec3, glm::vec3)> launch;
    // Style code, position, velocity, dt, the projectile's own emission timer.
    std::function<void(Vfx&, std::uint8_t, glm::vec3, glm::vec3, float, float&)> flight;
    // Style code, impact point, splash radius, hit on a flying enemy.
    std::function<void(Vfx&, std::uint8_t, glm::vec3, float, bool)> impact;
    // Visual variant, from, to, intensity (the beam's damage factor), elapsed seconds, dt.
    std::function<void(Vfx&, std::uint8_t, glm::vec3, glm::vec3, float, float, float)> beam;
};

} // namespace ew

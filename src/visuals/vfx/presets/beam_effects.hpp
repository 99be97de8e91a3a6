#pragma once
// A held beam, drawn afresh every frame it is on a target: a wide glow and a thin core from the
// muzzle to the target, bright spots at both ends, and now and then sparks and smoke where it
// burns. It widens and brightens as the tower's beam multiplier ramps up.
//
// Caller: the beam visuals, once per frame per beam target, with the tower's style, its muzzle
// point, the target point, the simulation's beam multiplier, the game clock's elapsed time and
// the frame time.

#include <cstdint>

#include <glm/vec3.hpp>

#include "visuals/vfx/vfx_state.hpp"

namespace ew {

// Core colour, glow colour and width factor of a beam style (base sun-lens for unknown styles).
struct BeamLook {
    glm::vec4 core{0.0f};
    glm::vec4 glow{0.0f};
    float width_factor = 1.0f;
};
BeamLook beam_look(std::uint8_t style);

// The core's width at an intensity (clamped to 1..4) and time; the glow is 3.2 times as wide.
float beam_core_width(std::uint8_t style, float intensity, float time);

void vfx_beam(Vfx& vfx, std::uint8_t style, glm::vec3 source, glm::vec3 target, float intensity, float time,
              float dt);

} // namespace ew

#pragma once
// The small vocabulary of the level ambience: an emission written as the few fields that are not
// zero, the rate test, random points around a spot, one-frame sprites and the low mist puff.
// Every random number comes from the effect state's generator, in the order the callers draw.

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "visuals/vfx/vfx_state.hpp"

namespace ew {

// Sprite cell, orientation (0 camera-facing, 1 along the velocity, 2 flat) and pool (0 glow,
// 1 smoke) of an emission.
struct ParticleLook {
    std::uint8_t sprite = 0;
    std::uint8_t orientation = 0;
    std::uint8_t pool = 0;
};

struct ColourRun {
    glm::vec4 start{0.0f};
    glm::vec4 mid{0.0f};
    glm::vec4 end{0.0f};
    float mid_at = 0.0f;
};

// An emission with every field not given here zero: no acceleration, drag, spin, stretch,
// bounce, radius or base velocity.
EmitterSpec ambience_spec(ParticleLook look, std::uint32_t count, glm::vec2 life, glm::vec2 size,
                          float end_size, glm::vec2 speed, EmitShape shape, const ColourRun& colours);

// Emits straight up from `at`.
void emit_up(Vfx& vfx, const EmitterSpec& spec, glm::vec3 at);

// Draws one number: true when it falls under `probability`.
bool chance(Vfx& vfx, float probability);

// Draws a then b: a horizontal offset uniform in a disc of `radius`.
glm::vec3 random_offset(Vfx& vfx, float radius);
// Draws c then d: h0 + spread × (0.5 + 0.5 cos 2πc √d).
float random_height(Vfx& vfx, float h0, float spread);

// A sprite drawn for this frame only, in one colour.
VfxParticle frame_sprite(std::uint8_t sprite, std::uint8_t orientation, glm::vec4 colour, glm::vec3 at,
                         float size, float rotation);

// At `rate` per second a slow low puff of mist somewhere within 20 of `focus`.
void emit_level_mist(Vfx& vfx, float dt, glm::vec3 focus, float rate, glm::vec4 colour);

} // namespace ew

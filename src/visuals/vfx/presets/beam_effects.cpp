/*
 * Turns a beam's style, intensity and time into one frame of visuals. The style picks the colours
 * and width factor, the clamped intensity scales brightness, width and glow size, and vfx_beam
 * appends two beams and three glows to the shared Vfx before rolling its random source for sparks
 * and smoke. Nothing is remembered between calls.
 */
#include "visuals/vfx/presets/beam_effects.hpp"

#include <algorithm>
#include <cmath>

#include "visuals/vfx/presets/effect_ramps.hpp"
#include "visuals/vfx/presets/preset_blocks.hpp"

namespace ew {

BeamLook beam_look(std::uint8_t style) {
    switch (style) {
    case 21:
    case 22:
    case 23:
        return {rgba(0.72, 1.2, 1.6, 0.5), rgba(0.24, 0.48, 0.8, 0.2), 1.0f};
    case 20:
        return {rgba(9, 8.1, 6.75, 1), rgba(3.5, 1.575, 0.35, 0.9), 1.3f};
    case 19:
        return {rgba(7, 6.65, 5.95, 1), rgba(2.375, 2.0, 2.5, 0.8), 1.0f};
    default:
        return {rgba(8, 7.6, 6.4, 1), rgba(3.0, 2.16, 0.75, 0.9), 1.0f};
    }
}

// Runs from 0.075 at intensity 1 to 0.15 at 4, before the style's factor. The sine swings it
// between 0.8 and 1 times that, so these are peaks, not averages.
float beam_core_width(std::uint8_t style, float intensity, float time) {
    const float l = std::clamp(intensity, 1.0f, 4.0f);
    return (0.025f * l + 0.05f) * (0.9f + 0.1f * std::sin(23.0f * time)) * beam_look(style).width_factor;
}

void vfx_beam(Vfx& vfx, std::uint8_t style, glm::vec3 source, glm::vec3 target, float intensity, float time,
              float dt) {
    const BeamLook look = beam_look(style);
    const glm::vec4 e = look.core;
    const glm::vec4 f = look.glow;
    const float l = std::clamp(intensity, 1.0f, 4.0f);
    // Brightness of the wide glow: 0.35 at intensity 1, 0.65 at 4.
    const float k = 0.1f * l + 0.25f;
    const float w = beam_core_width(style, intensity, time);
    vfx.beams.push_back(VfxBeam{rgba(k * f.r, k * f.g, k * f.b, 0.8f * f.a), source, target, 3.2f * w});
    vfx.beams.push_back(VfxBeam{rgba(0.45f * e.r, 0.45f * e.g, 0.45f * e.b, e.a), source, target, w});
    push_head_glow(vfx, e, 0.35f + 0.12f * l, 1, source);
    push_head_glow(vfx, f, 0.5f + 0.2f * l, 0, target);
    push_head_glow(vfx, rgba(0.6f * e.r, 0.6f * e.g, 0.6f * e.b, e.a), 0.3f + 0.12f * l, 1, target);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // Scaling the chance by dt keeps the rate independent of frame rate: at intensity 1 and dt
    // 1/60 it is 12 / 60 = 0.2. One call gives one burst at most.
    if (vfx.unit() < (6.0f * l + 6.0f) * dt) {
        EmitterSpec sparks = particles(2, EmitShape::Hemisphere, 2, {0.3f, 0.6f}, {0.04f, 0.07f}, 0.0f,
                                       {1.5f, 3.5f}, ramp_ember);
        sparks.mode = static_cast<std::uint8_t>(SpriteMode::Stretched);
        sparks.stretch = 0.04f;
        sparks.accel = glm::vec3(0.0f, -6.0f, 0.0f);
        vfx.emit(sparks, target, up);
    }
    if (vfx.unit() < 3.0f * dt)
        vfx.emit(smoke_puff(1, ramp_grey_smoke, 0.2f, 0.6f, 0.6f), target, up);
}

} // namespace ew

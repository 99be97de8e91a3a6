/*
 * Emits the three stages of a body's end into the shared Vfx: landing and dissolving are one-off
 * bursts, sinking is a random trickle rolled per frame. Offsets and spawn radii grow with the size
 * factor x, while embers, cinders and debris keep a fixed grain, so a big body sheds over a wider
 * area rather than in bigger sparks.
 */
#include "visuals/vfx/presets/corpse_effects.hpp"

#include <cmath>
#include <numbers>

#include "visuals/vfx/presets/effect_ramps.hpp"
#include "visuals/vfx/presets/preset_blocks.hpp"

namespace ew {

namespace {}

void vfx_corpse_land(Vfx& vfx, glm::vec3 p, float x) {
    vfx.emit(dust_ring(14, {0.7f, 1.2f}, {0.5f * x, 0.9f * x}, 2.2f, {2.0f * x, 4.0f * x}, 3.0f, 0.5f),
             p + glm::vec3(0.0f, 0.05f, 0.0f), kUp);
    push_debris(vfx, p + glm::vec3(0.0f, 0.15f, 0.0f), 5, 3.5f, 0.05f, DebrisKind::Stone);
    // Added, not assigned, so bodies landing together shake harder: two of size 1 add 0.08.
    vfx.shake += 0.04f * x;
}

void vfx_corpse_dissolve(Vfx& vfx, glm::vec3 p, float x) {
    const glm::vec3 at = p + glm::vec3(0.0f, 0.3f * x, 0.0f);
    EmitterSpec ash = particles(6, EmitShape::Hemisphere, 4, {1.0f, 1.6f}, {0.5f * x, 0.8f * x}, 2.4f,
                                {0.3f, 0.9f}, ramp_ash);
    // Ash is darker than most scenes, so it needs alpha blending to show as dark smoke.
    ash.blend = true;
    ash.radius = 0.4f * x;
    ash.accel = glm::vec3(0.0f, 0.8f, 0.0f);
    ash.drag = 1.2f;
    ash.spin = 0.4f;
    vfx.emit(ash, at, kUp);
    EmitterSpec embers =
        particles(10, EmitShape::Hemisphere, 2, {0.6f, 1.2f}, {0.03f, 0.05f}, 0.0f, {0.6f, 1.8f}, ramp_ember);
    embers.mode = static_cast<std::uint8_t>(SpriteMode::Stretched);
    embers.radius = 0.4f * x;
    embers.accel = glm::vec3(0.0f, 1.5f, 0.0f);
    embers.stretch = 0.04f;
    vfx.emit(embers, at, kUp);
    vfx.emit(particles(1, EmitShape::Sphere, 0, {1.0f, 1.4f}, {0.4f * x, 0.5f * x}, 0.4f, {1.2f, 1.6f},
                       ramp_spirit),
             p + glm::vec3(0.0f, 0.5f * x, 0.0f), kUp);
}

void vfx_corpse_sink(Vfx& vfx, glm::vec3 p, float x, float dt) {
    if (!(vfx.unit() < 14.0f * dt))
        return;
    const float a = 2.0f * std::numbers::pi_v<float> * vfx.unit();
    // The square root spreads points evenly over the disc: a draw of 0.25 gives half the radius,
    // which holds a quarter of the area. Without it they would bunch at the centre.
    const float d = 0.35f * x * std::sqrt(vfx.unit());
    EmitterSpec mote =
        particles(1, EmitShape::Sphere, 13, {0.8f, 1.4f}, {0.04f, 0.08f}, 0.0f, {0.4f, 0.9f}, ramp_cinder);
    mote.blend = true;
    mote.accel = glm::vec3(0.2f, 0.6f, 0.1f);
    vfx.emit(mote, p + glm::vec3(d * std::cos(a), 0.2f * x, d * std::sin(a)), kUp);
}

} // namespace ew

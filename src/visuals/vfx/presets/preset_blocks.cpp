/*
 * Builds the emitter specs that the presets share and, for some of them, emits the result as well.
 * A spec starts in zero_spec, gets its common fields in particles, and is then given the mode,
 * blending and motion that make it a ring, a spark or a puff. End sizes in these specs are
 * multiples of the start size. Head glows and debris use no spec and go straight into lists on the
 * Vfx.
 */
#include "visuals/vfx/presets/preset_blocks.hpp"

#include <numbers>

#include "visuals/vfx/presets/effect_ramps.hpp"

namespace ew {

EmitterSpec zero_spec() {
    EmitterSpec s;
    s.life[0] = s.life[1] = 0.0f;
    s.size[0] = s.size[1] = 0.0f;
    s.size_end = 0.0f;
    return s;
}

// Mode, blending, spawn radius, drag, acceleration and spin are not touched here, so a caller that
// needs them sets them on the returned copy before emitting it.
EmitterSpec particles(std::uint32_t n, EmitShape shape, std::uint8_t sprite, Span life, Span size,
                      float size_end, Span speed, const ColorRamp& ramp) {
    EmitterSpec s = zero_spec();
    s.count = n;
    s.shape = shape;
    s.sprite = sprite;
    s.life[0] = life.lo;
    s.life[1] = life.hi;
    s.size[0] = size.lo;
    s.size[1] = size.hi;
    s.size_end = size_end;
    s.speed[0] = speed.lo;
    s.speed[1] = speed.hi;
    s.ramp = ramp;
    return s;
}

EmitterSpec flash_core(glm::vec3 c, float size, float life, float alpha) {
    return particles(1, EmitShape::Sphere, 1, {life, life}, {size, size}, 1.4f, {0.0f, 0.0f},
                     ramp(rgba(4.0f * c, alpha), 0.3f, rgba(2.8f * c, alpha), rgba(4.0f * c, 0.0f)));
}

// `alpha` scales the first stop alone. With alpha 1 the halo runs through 0.25, 0.7 and 0, so it
// swells after the start and is still fading when the core, with its shorter life, is gone.
EmitterSpec flash_halo(glm::vec3 c, float size, float life, float alpha) {
    const float l = 1.6f * life;
    const float s = 1.5f * size;
    return particles(1, EmitShape::Sphere, 0, {l, l}, {s, s}, 1.2f, {0.0f, 0.0f},
                     ramp(rgba(1.3f * c, 0.25f * alpha), 0.25f, rgba(c, 0.7f), rgba(c, 0.0f)));
}

void emit_flash_pair(Vfx& vfx, glm::vec3 c, float size, float life, glm::vec3 at, float alpha) {
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    vfx.emit(flash_core(c, size, life, alpha), at, up);
    vfx.emit(flash_halo(c, size, life, alpha), at, up);
}

// `end` is a multiplier: a caller with a final size in mind divides it by `size`, and a value
// below 1 makes the ring close inward.
EmitterSpec shock_flash(glm::vec3 k, float size, float end, float life) {
    return particles(1, EmitShape::Sphere, 3, {life, life}, {size, size}, end, {0.0f, 0.0f},
                     ramp(rgba(k, 1.0f), 0.35f, rgba(0.7f * k, 0.7f), rgba(k, 0.0f)));
}

// The end multiplier is fixed at 7, so callers steer the final width through `size`: 0.3 finishes
// at 2.1.
EmitterSpec ground_shock(glm::vec3 k, float alpha, float size, float life) {
    EmitterSpec s = particles(1, EmitShape::Sphere, 3, {life, life}, {size, size}, 7.0f, {0.0f, 0.0f},
                              ramp(rgba(k, alpha), 0.3f, rgba(0.6f * k, 0.6f * alpha), rgba(k, 0.0f)));
    s.mode = static_cast<std::uint8_t>(SpriteMode::Ground);
    return s;
}

void emit_ground_shock(Vfx& vfx, glm::vec3 k, float alpha, float size, float life, glm::vec3 at) {
    vfx.emit(ground_shock(k, alpha, size, life), at_height(at, ground_shock_height),
             glm::vec3(0.0f, 1.0f, 0.0f));
}

EmitterSpec spark_burst(std::uint32_t n, EmitShape shape, Span speed, float size, const ColorRamp& ramp,
                        float spread) {
    EmitterSpec s = particles(n, shape, 2, {0.15f, 0.35f}, {size, 1.4f * size}, 0.6f, speed, ramp);
    s.mode = static_cast<std::uint8_t>(SpriteMode::Stretched);
    s.accel = glm::vec3(0.0f, -9.0f, 0.0f);
    s.drag = 2.5f;
    s.stretch = 0.045f;
    s.bounce = 0.35f;
    s.spread = spread;
    return s;
}

// `size` and `life` are upper bounds. Size 0.9 and life 1.9 give puffs of 0.63 to 0.9 that live
// 1.33 to 1.9 s, swell 2.4 times and spawn within 0.27. `rise` is an upward acceleration, so 0
// leaves them just their launch speed.
EmitterSpec smoke_puff(std::uint32_t n, const ColorRamp& ramp, float size, float life, float rise) {
    EmitterSpec s = particles(n, EmitShape::Hemisphere, 4, {0.7f * life, life}, {0.7f * size, size}, 2.4f,
                              {0.3f, 0.9f}, ramp);
    s.blend = true;
    s.radius = 0.3f * size;
    s.accel = glm::vec3(0.0f, rise, 0.0f);
    s.drag = 2.0f;
    s.spin = 0.8f;
    return s;
}

EmitterSpec scorch_mark(std::uint8_t sprite, float size, float life, float alpha) {
    EmitterSpec s = particles(1, EmitShape::Sphere, sprite, {life, life}, {0.8f * size, size}, 1.08f,
                              {0.0f, 0.0f}, held_ramp(rgba(0.05f, 0.04f, 0.035f, alpha)));
    s.mode = static_cast<std::uint8_t>(SpriteMode::Ground);
    // Additive light cannot darken what lies beneath it, so the near-black stain needs alpha
    // blending to show.
    s.blend = true;
    return s;
}

void emit_scorch_mark(Vfx& vfx, std::uint8_t sprite, float size, float life, float alpha, glm::vec3 at) {
    vfx.emit(scorch_mark(sprite, size, life, alpha), at_height(at, scorch_height),
             glm::vec3(0.0f, 1.0f, 0.0f));
}

void push_head_glow(Vfx& vfx, glm::vec4 color, float size, std::uint8_t sprite, glm::vec3 at) {
    VfxParticle p;
    p.ramp = flat_ramp(color);
    p.pos = at;
    p.life = 1.0f;
    p.size = size;
    // Here the end size is the size itself, not a multiplier as in the emitter specs.
    p.size_end = size;
    p.angle = 2.0f * std::numbers::pi_v<float> * vfx.unit();
    p.sprite = sprite;
    p.mode = static_cast<std::uint8_t>(SpriteMode::Billboard);
    vfx.frame_glow.push_back(p);
}

void push_debris(Vfx& vfx, glm::vec3 at, std::uint32_t factor, float speed, float size, DebrisKind kind) {
    vfx.debris.push_back(DebrisBurst{at, emission_count(factor, vfx.density), speed, size, 0.2f,
                                     static_cast<std::uint8_t>(kind)});
}

} // namespace ew

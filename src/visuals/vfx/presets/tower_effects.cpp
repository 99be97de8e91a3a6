#include "visuals/vfx/presets/tower_effects.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <glm/geometric.hpp>

#include "ew/core/angles.hpp"
#include "visuals/vfx/presets/effect_ramps.hpp"
#include "visuals/vfx/presets/preset_blocks.hpp"

namespace ew {

namespace {

// A point of the disc of radius r around c at height h, uniform over its area (two draws).
glm::vec3 disc_point(Vfx& vfx, glm::vec3 c, float r, float h) {
    const float d = r * std::sqrt(vfx.unit());
    const float a = kTwoPi * vfx.unit();
    return glm::vec3(c.x + d * std::cos(a), h, c.z + d * std::sin(a));
}

} // namespace

void vfx_tower_built(Vfx& vfx, glm::vec3 p) {
    EmitterSpec shock = ground_shock(glm::vec3(1.5f, 1.38f, 1.125f), 0.55f, 0.33f, 0.5f);
    shock.ramp.mid = rgba(0.9, 0.828, 0.675, 0.33);
    vfx.emit(shock, at_height(p, ground_shock_height), kUp);
    vfx.emit(dust_ring(16, {0.9f, 1.5f}, {0.3f, 0.5f}, 2.4f, {1.8f, 3.2f}, 3.2f, 0.6f), at_height(p, 0.36f),
             kUp);
    push_debris(vfx, p + glm::vec3(0.0f, 0.25f, 0.0f), 6, 3.0f, 0.05f, DebrisKind::Stone);
    vfx.shake += 0.1f;
}

void vfx_tower_upgraded(Vfx& vfx, glm::vec3 p, float lift) {
    emit_ground_shock(vfx, glm::vec3(4.0f, 2.88f, 1.28f), 1.0f, 0.39f, 0.6f, p);
    EmitterSpec glyph = particles(1, EmitShape::Sphere, 9, {1.3f, 1.3f}, {1.92f, 2.4f}, 1.08f, {0.0f, 0.0f},
                                  held_ramp(rgba(3, 2.34, 1.05, 0.9)));
    glyph.mode = static_cast<std::uint8_t>(SpriteMode::Ground);
    vfx.emit(glyph, at_height(p, scorch_height), kUp);
    vfx.emit(rising_sparks(28, 4.0f, 0.55f, ramp_spark), at_height(p, 0.41f), kUp);
    EmitterSpec motes =
        particles(14, EmitShape::Sphere, 13, {0.6f, 1.0f}, {0.054f, 0.09f}, 0.2f, {0.6f, 1.4f}, ramp_spark);
    motes.drag = 3.0f;
    vfx.emit(motes, p + glm::vec3(0.0f, 0.5f * lift, 0.0f), kUp);
    const glm::vec3 top = p + glm::vec3(0.0f, lift, 0.0f);
    emit_flash_pair(vfx, glm::vec3(1.0f, 0.72f, 0.32f), 1.5f, 0.3f, top);
    vfx.push_light(top, eng::Color::srgb(1.0f, 0.8f, 0.4f), 40000.0f, 5.0f, 0.4f);
}

float charge_level(std::span<const float> shot_timers, float reload) {
    float m = std::numeric_limits<float>::max();
    for (const float t : shot_timers)
        m = std::min(m, t);
    return std::clamp(m / std::max(reload, 0.01f), 0.0f, 1.0f);
}

glm::vec3 charge_part_scale(glm::vec3 base_scale, float smallest_timer, float charge) {
    return base_scale * (0.35f * std::exp(-9.0f * smallest_timer) + 0.12f * charge * charge + 0.9f);
}

void step_charge_mote(Vfx& vfx, std::uint8_t variant, glm::vec3 position, float charge, float dt,
                      float& timer) {
    if (variant < 6 || variant > 11 || charge < 0.35f)
        return;
    timer += dt;
    if (timer < 0.09f - 0.05f * charge)
        return;
    timer = 0.0f;
    if (variant <= 8) {
        EmitterSpec mote =
            particles(1, EmitShape::Hemisphere, 8, {0.6f, 0.9f}, {0.06f, 0.1f}, 0.3f, {0.2f, 0.5f}, ramp_ice);
        mote.radius = 0.45f;
        mote.spin = 3.0f;
        vfx.emit(mote, position, kUp);
        return;
    }
    const glm::vec4 colour = variant == 11 ? rgba(2.2, 0.8, 4, 1) : rgba(2.88, 1.6, 4, 1);
    vfx.converge(position, 0.8f, 13, 0.11f, colour, 0.35f);
}

void vfx_charge_glow(Vfx& vfx, std::uint8_t variant, glm::vec3 position, float size, float charge) {
    glm::vec3 base;
    if (variant >= 6 && variant <= 8)
        base = glm::vec3(1.925f, 3.15f, 3.5f);
    else if (variant == 9 || variant == 10)
        base = glm::vec3(2.88f, 1.6f, 4.0f);
    else if (variant >= 18 && variant <= 20)
        base = glm::vec3(4.0f, 3.2f, 1.6f);
    else if (variant >= 21 && variant <= 23)
        base = glm::vec3(1.2f, 2.25f, 3.0f);
    else if (variant == 11 || variant >= 24)
        base = glm::vec3(2.2f, 0.8f, 4.0f);
    else
        return;
    push_head_glow(vfx, rgba((0.08f + 0.14f * charge) * base, 0.8f), 1.1f * size, 0, position);
}

void vfx_pool_created(Vfx& vfx, std::uint8_t variant, glm::vec3 position, float radius, float duration) {
    const glm::vec3 at = at_height(position, scorch_height);
    EmitterSpec stain =
        particles(1, EmitShape::Sphere, 10, {duration, duration}, {1.68f * radius, 2.1f * radius}, 1.08f,
                  {0.0f, 0.0f}, held_ramp(rgba(0.08, 0.16, 0.04, 0.8)));
    stain.mode = static_cast<std::uint8_t>(SpriteMode::Ground);
    stain.blend = true;
    vfx.emit(stain, at, kUp);
    const glm::vec4 film_colour =
        variant == 17 ? rgba(0.306, 0.36, 0.072, 0.8) : rgba(0.162, 0.36, 0.09, 0.8);
    EmitterSpec film = particles(1, EmitShape::Sphere, 0, {duration, duration},
                                 {1.6f * radius, 2.0f * radius}, 1.08f, {0.0f, 0.0f}, held_ramp(film_colour));
    film.mode = static_cast<std::uint8_t>(SpriteMode::Ground);
    vfx.emit(film, at, kUp);
}

void vfx_plague_bubble(Vfx& vfx, glm::vec3 centre, float radius, float dt) {
    if (vfx.unit() < 10.0f * dt * radius) {
        const glm::vec3 at = disc_point(vfx, centre, 0.8f * radius, 0.26f);
        vfx.emit(particles(1, EmitShape::Hemisphere, 13, {0.4f, 0.8f}, {0.06f, 0.12f}, 1.5f, {0.2f, 0.5f},
                           ramp_plague_drop),
                 at, kUp);
    }
    if (vfx.unit() < 3.0f * dt * radius) {
        const glm::vec3 at = disc_point(vfx, centre, 0.7f * radius, 0.36f);
        vfx.emit(smoke_puff(1, ramp_plague_smoke, 0.35f, 1.2f, 0.15f), at, kUp);
    }
}

void vfx_orbit_trail(Vfx& vfx, glm::vec3 p, glm::vec3 q, float dt, float& accumulator) {
    push_head_glow(vfx, rgba(2.5, 1.25, 0.375, 0.9), 2.6f, 0, p);
    push_head_glow(vfx, rgba(4, 3.2, 2, 1), 1.4f, 1, p);
    accumulator += dt;
    if (accumulator < 0.016f)
        return;
    accumulator = 0.0f;
    EmitterSpec flames =
        particles(4, EmitShape::Sphere, 6, {0.25f, 0.45f}, {0.6f, 1.0f}, 0.4f, {0.3f, 1.2f}, ramp_fire);
    flames.radius = 0.25f;
    flames.spin = 2.0f;
    flames.velocity = -0.12f * q;
    vfx.emit(flames, p, kUp);
    EmitterSpec smoke =
        particles(2, EmitShape::Sphere, 4, {0.9f, 1.5f}, {0.5f, 0.8f}, 2.5f, {0.2f, 0.6f}, ramp_black_smoke);
    smoke.blend = true;
    smoke.radius = 0.3f;
    smoke.drag = 1.5f;
    smoke.spin = 0.6f;
    smoke.accel = glm::vec3(0.0f, 0.4f, 0.0f);
    const float len = glm::length(q);
    const glm::vec3 behind =
        (len > 0.0f && std::isfinite(len)) ? p - 0.4f * (q / len) : p + glm::vec3(0.0f, 0.4f, 0.0f);
    vfx.emit(smoke, behind, kUp);
    EmitterSpec embers =
        particles(2, EmitShape::Sphere, 2, {0.4f, 0.8f}, {0.06f, 0.1f}, 0.0f, {1.0f, 4.0f}, ramp_ember);
    embers.mode = static_cast<std::uint8_t>(SpriteMode::Stretched);
    embers.stretch = 0.04f;
    embers.accel = glm::vec3(0.0f, -6.0f, 0.0f);
    embers.velocity = 0.3f * q;
    vfx.emit(embers, p, kUp);
}

} // namespace ew

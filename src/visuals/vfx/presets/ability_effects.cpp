/*
 * Composes the visual effects of abilities, barricades and support links from shared building
 * blocks. Each function fills in emitter specs and passes them to vfx.emit, and may add lights,
 * debris, trails, beams or camera shake to the same Vfx. Most are one-off bursts; the ones taking
 * dt or the current time are written to be called every frame and use those values for spawn rates
 * and pulsing. Sizes built from r follow the radius of the ability's area, whereas fixed numbers
 * stay the same at any radius.
 */
#include "visuals/vfx/presets/ability_effects.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "ew/core/angles.hpp"
#include "visuals/vfx/presets/beam_effects.hpp"
#include "visuals/vfx/presets/effect_ramps.hpp"
#include "visuals/vfx/presets/preset_blocks.hpp"

namespace ew {

namespace {

const glm::vec3 gold_flash(1.0f, 0.85f, 0.35f);

// A single motionless sprite in Ground mode. Both ends of the life span are equal, so the layer
// lasts exactly as long as asked and layers given the same life end together.
EmitterSpec ground_layer(std::uint8_t sprite, float life, Span size, float size_end,
                         const ColorRamp& colours) {
    EmitterSpec s =
        particles(1, EmitShape::Sphere, sprite, {life, life}, size, size_end, {0.0f, 0.0f}, colours);
    s.mode = static_cast<std::uint8_t>(SpriteMode::Ground);
    return s;
}

// Coins are thrown up over a hemisphere, pulled down and bounce; glints below share the ramp but
// get no gravity, only stronger drag.
EmitterSpec coins(std::uint32_t n, Span speed) {
    EmitterSpec s =
        particles(n, EmitShape::Hemisphere, 13, {0.8f, 1.3f}, {0.09f, 0.14f}, 0.7f, speed, ramp_gold);
    s.accel = glm::vec3(0.0f, -9.0f, 0.0f);
    s.drag = 0.5f;
    s.bounce = 0.4f;
    return s;
}

EmitterSpec glints(std::uint32_t n, Span speed) {
    EmitterSpec s =
        particles(n, EmitShape::Hemisphere, 2, {0.25f, 0.45f}, {0.05f, 0.08f}, 0.0f, speed, ramp_gold);
    s.drag = 2.0f;
    return s;
}

} // namespace

// Here d is the wait before the strike in seconds. Glyph and shadow last slightly longer than d,
// by 0.15 and 0.1, so the marking does not vanish before the impact covers it.
void vfx_meteor_warning(Vfx& vfx, glm::vec3 q, float r, float d) {
    // The glyph brightens until the strike.
    EmitterSpec glyph = ground_layer(
        9, 0.15f + d, {1.2f * r, 1.2f * r}, 1.75f,
        ramp(rgba(3, 1.35, 0.36, 0), 0.4f, rgba(1.8, 0.81, 0.216, 0.6), rgba(4.8, 2.16, 0.576, 1)));
    glyph.spin = 1.2f;
    vfx.emit(glyph, at_height(q, 0.23f), kUp);
    // Placed 0.005 below the glyph, so the two flat layers do not share a plane.
    EmitterSpec shadow = ground_layer(0, 0.1f + d, {0.6f * r, 0.6f * r}, 2.6f,
                                      ramp(rgba(0, 0, 0, 0), 0.5f, rgba(0, 0, 0, 0.35), rgba(0, 0, 0, 0.6)));
    shadow.blend = true;
    vfx.emit(shadow, at_height(q, 0.225f), kUp);
    // The upper end of the life span is held at 0.6 or more, so it stays above the lower end of
    // 0.5 even for a short wait: d = 0.3 gives 0.5 to 0.6.
    EmitterSpec motes = particles(14, EmitShape::FlatRing, 13, {0.5f, std::max(d, 0.6f)}, {0.06f, 0.12f},
                                  0.3f, {0.4f, 1.2f}, ramp_ember);
    motes.radius = 0.8f * r;
    motes.accel = glm::vec3(0.0f, 2.0f, 0.0f);
    vfx.emit(motes, at_height(q, 0.31f), kUp);
}

// Layers the strike by duration: flash and shock rings within a second, then flames and embers,
// smoke for up to about three seconds, and ground marks that stay longest. The heights added to q
// lift each layer off the ground by a different amount.
void vfx_meteor_impact(Vfx& vfx, glm::vec3 q, float r) {
    vfx.push_light(at_height(q, 1.71f), eng::Color::srgb(1.0f, 0.5f, 0.2f), 220000.0f, 5.0f * r, 0.6f);
    emit_flash_pair(vfx, glm::vec3(0.55f, 0.385f, 0.22f), 0.9f * r, 0.14f, at_height(q, 0.81f));
    emit_ground_shock(vfx, glm::vec3(3.0f, 2.4f, 1.5f), 1.0f, 0.36f * r, 0.35f, q);
    emit_ground_shock(vfx, glm::vec3(1.5f, 0.75f, 0.3f), 0.7f, 0.54f * r, 0.8f, q);
    EmitterSpec flames = particles(26, EmitShape::Hemisphere, 6, {0.5f, 1.0f}, {0.9f, 1.5f}, 1.6f,
                                   {1.5f, 4.5f}, ramp_blast_fire);
    flames.radius = 0.4f * r;
    flames.accel = glm::vec3(0.0f, 2.5f, 0.0f);
    flames.drag = 2.2f;
    flames.spin = 1.5f;
    vfx.emit(flames, at_height(q, 0.61f), kUp);
    EmitterSpec smoke = particles(16, EmitShape::Hemisphere, 4, {2.0f, 3.2f}, {1.0f, 1.6f}, 2.6f,
                                  {0.8f, 2.2f}, ramp_black_smoke);
    smoke.blend = true;
    smoke.radius = 0.4f * r;
    smoke.accel = glm::vec3(0.0f, 1.3f, 0.0f);
    smoke.drag = 1.2f;
    smoke.spin = 0.5f;
    vfx.emit(smoke, at_height(q, 0.81f), kUp);
    vfx.emit(dust_ring(26, {0.9f, 1.5f}, {0.8f, 1.2f}, 2.4f, {2.5f * r, 3.8f * r}, 3.0f, 0.5f),
             at_height(q, 0.46f), kUp);
    // The count goes through emission_count with vfx.density, and the pieces are still subject to
    // debris_piece_cap when they are spawned. Unlike the flames, this burst does not grow with r.
    vfx.debris.push_back(DebrisBurst{at_height(q, 0.51f), emission_count(16, vfx.density), 8.0f, 0.14f, 0.2f,
                                     static_cast<std::uint8_t>(DebrisKind::Stone)});
    EmitterSpec embers = particles(44, EmitShape::Hemisphere, 2, {0.8f, 1.8f}, {0.06f, 0.11f}, 0.0f,
                                   {4.0f, 11.0f}, ramp_ember);
    embers.mode = static_cast<std::uint8_t>(SpriteMode::Stretched);
    embers.accel = glm::vec3(0.0f, -9.0f, 0.0f);
    embers.drag = 0.8f;
    embers.stretch = 0.035f;
    embers.bounce = 0.3f;
    vfx.emit(embers, at_height(q, 0.51f), kUp);
    EmitterSpec crater = scorch_mark(14, 1.6f * r, 8.0f, 0.85f);
    // Starts the mark at 0.8 of the 1.6 * r given above; the outer ring does the same with 1.92
    // and 2.4. Change each pair together. The replaced ramp repeats the alpha of 0.85 for the same
    // reason.
    crater.size[0] = 1.28f * r;
    crater.ramp = held_ramp(rgba(0.04, 0.03, 0.03, 0.85));
    vfx.emit(crater, at_height(q, scorch_height), kUp);
    EmitterSpec char_ring = scorch_mark(10, 2.4f * r, 9.0f, 0.8f);
    char_ring.size[0] = 1.92f * r;
    char_ring.ramp = held_ramp(rgba(0.03, 0.025, 0.02, 0.8));
    vfx.emit(char_ring, at_height(q, scorch_height), kUp);
    EmitterSpec licks =
        particles(16, EmitShape::FlatRing, 6, {1.5f, 3.0f}, {0.35f, 0.6f}, 0.2f, {0.0f, 0.0f}, ramp_fire);
    // The licks sit on a ring just inside the radius and have no starting speed; only the upward
    // acceleration lifts them.
    licks.radius = 0.9f * r;
    licks.accel = glm::vec3(0.0f, 0.9f, 0.0f);
    vfx.emit(licks, at_height(q, 0.36f), kUp);
    vfx.emit(ground_layer(0, 3.5f, {1.4f * r, 1.4f * r}, 0.7f,
                          ramp(rgba(1.56, 0.546, 0.1248, 1), 0.25f, rgba(1.2, 0.42, 0.096, 0.8),
                               rgba(1.2, 0.42, 0.096, 0))),
             at_height(q, 0.24f), kUp);
    // Added, not assigned, so effects that strike together shake harder than one alone.
    vfx.shake += 0.5f;
}

void vfx_chain_spark(Vfx& vfx, glm::vec3 q) {
    emit_flash_pair(vfx, glm::vec3(1.275f, 1.125f, 1.5f), 0.6f, 0.08f, q);
    vfx.emit(spark_burst(6, EmitShape::Sphere, {3.0f, 7.0f}, 0.05f, ramp_arcane), q, kUp);
}

// Draws the bolt's path once, then lays two trails over it. The path starts 16 units above p, a
// little to the side, and ends exactly on p, because the last point is set without jitter.
void vfx_holy_strike(Vfx& vfx, glm::vec3 p) {
    std::array<glm::vec3, 11> bolt;
    bolt[0] = p + glm::vec3(0.6f, 16.0f, -0.4f);
    for (int i = 1; i <= 9; ++i) {
        const float t = static_cast<float>(i) / 10.0f;
        const float a = kTwoPi * vfx.unit();
        // The square root spreads the points evenly over a disc instead of crowding its centre.
        // The disc shrinks on the way down: at i = 5 the offset is at most 0.3 * 0.75 = 0.225.
        const float d = 0.3f * (1.0f - 0.5f * t) * std::sqrt(vfx.unit());
        bolt[i] = (1.0f - t) * bolt[0] + t * p + glm::vec3(d * std::cos(a), 0.0f, d * std::sin(a));
    }
    bolt[10] = p;
    const std::array<TrailStyle, 2> strands = {{
        {rgba(3, 2.4, 1.05, 0.7), rgba(1.5, 0.9, 0.3, 0), 0.32f, 0.16f, false},
        {rgba(8, 8, 7.6, 1), rgba(4, 3.6, 2.4, 0), 0.07f, 0.16f, false},
    }};
    // Both strands use the same stored points; drawing the jitter inside this loop would pull core
    // and glow apart. start_trail already receives the first point, so the inner loop begins at 1.
    for (const TrailStyle& style : strands) {
        const std::uint32_t id = vfx.start_trail(style, bolt[0]);
        for (std::size_t i = 1; i < bolt.size(); ++i)
            vfx.push_trail_point(id, bolt[i]);
        vfx.end_trail(id);
    }
    vfx.push_light(p + kUp, eng::Color::srgb(1.0f, 0.9f, 0.6f), 150000.0f, 7.0f, 0.2f);
    emit_flash_pair(vfx, glm::vec3(1.5f, 1.38f, 0.975f), 1.0f, 0.12f, p);
    emit_ground_shock(vfx, glm::vec3(2.5f, 2.125f, 1.25f), 1.0f, 0.33f, 0.3f, p);
    vfx.emit(spark_burst(16, EmitShape::Hemisphere, {3.0f, 7.0f}, 0.06f, ramp_holy_spark), p, kUp);
    vfx.shake += 0.05f;
}

void vfx_war_horn(Vfx& vfx, glm::vec3 ground, glm::vec3 upper) {
    emit_flash_pair(vfx, glm::vec3(1.0f, 0.6f, 0.3f), 1.4f, 0.25f, upper);
    emit_ground_shock(vfx, glm::vec3(2.0f, 1.3f, 0.6f), 0.9f, 0.9f, 0.7f, ground);
    vfx.emit(spark_burst(10, EmitShape::Hemisphere, {2.0f, 4.5f}, 0.05f, ramp_ember), upper, kUp);
}

// The glow is pushed on every call, the ember only by chance.
void vfx_war_horn_aura(Vfx& vfx, glm::vec3 b, float dt) {
    push_head_glow(vfx, rgba(1.2, 0.6, 0.24, 0.6), 1.2f, 0, b);
    // A chance of 12 * dt per call averages twelve embers a second whatever the frame rate: at dt
    // = 1/60 it is 0.2. Frames longer than 1/12 s still give just one.
    if (!(vfx.unit() < 12.0f * dt))
        return;
    EmitterSpec ember =
        particles(1, EmitShape::Hemisphere, 2, {0.5f, 0.9f}, {0.05f, 0.07f}, 0.0f, {0.8f, 1.6f}, ramp_ember);
    ember.mode = static_cast<std::uint8_t>(SpriteMode::Stretched);
    ember.radius = 0.45f;
    ember.accel = glm::vec3(0.0f, 1.2f, 0.0f);
    ember.stretch = 0.05f;
    vfx.emit(ember, b, kUp);
}

// Plays a smaller version of the coin burst at every point; an empty span does nothing.
void vfx_gold_rush(Vfx& vfx, std::span<const glm::vec3> points) {
    for (const glm::vec3& p : points) {
        emit_flash_pair(vfx, gold_flash, 0.8f, 0.25f, p);
        vfx.emit(coins(6, {1.5f, 3.0f}), p, kUp);
        vfx.emit(glints(3, {0.75f, 3.0f}), p, kUp);
    }
}

void vfx_gold_coin_burst(Vfx& vfx, glm::vec3 p) {
    emit_flash_pair(vfx, gold_flash, 1.0f, 0.2f, p);
    vfx.emit(coins(14, {2.5f, 5.0f}), p, kUp);
    vfx.emit(glints(7, {1.25f, 5.0f}), p, kUp);
}

// The star twinkles between 0.275 and 0.55 in size. Here phase is in radians, and differing phases
// keep several glints from pulsing in step.
void vfx_gold_rush_glint(Vfx& vfx, glm::vec3 b, float time, float phase, float dt) {
    push_head_glow(vfx, rgba(3, 2.46, 1.05, 0.9), 0.55f * (0.75f + 0.25f * std::sin(5.0f * time + phase)), 1,
                   b);
    push_head_glow(vfx, rgba(1, 0.7, 0.25, 0.5), 0.7f, 0, b);
    if (vfx.unit() < 2.5f * dt)
        vfx.emit(coins(1, {0.5f, 1.2f}), b, kUp);
}

// The lasting layers all live for d seconds, so the rift appears and ends as one. The two glyphs
// spin in opposite directions, and the flat layers are stacked from 0.34 to 0.38 to keep them on
// separate planes.
void vfx_time_rift(Vfx& vfx, glm::vec3 q, float r, float d) {
    EmitterSpec glyph = ground_layer(9, d, {2.1f * r, 2.1f * r}, 1.0f, ramp_rift);
    glyph.spin = 0.35f;
    vfx.emit(glyph, at_height(q, 0.34f), kUp);
    EmitterSpec inner = ground_layer(9, d, {1.1f * r, 1.1f * r}, 1.0f, ramp_rift_inner);
    inner.spin = -0.9f;
    vfx.emit(inner, at_height(q, 0.35f), kUp);
    vfx.emit(ground_layer(3, d, {2.25f * r, 2.25f * r}, 1.0f, ramp_rift), at_height(q, 0.36f), kUp);
    vfx.emit(ground_layer(0, d, {2.4f * r, 2.4f * r}, 1.0f, ramp_rift_glow), at_height(q, 0.38f), kUp);
    emit_flash_pair(vfx, glm::vec3(0.54f, 0.375f, 0.75f), 0.5f * r, 0.2f, q + glm::vec3(0.0f, 0.8f, 0.0f));
    // Dividing by the 0.3 passed just before expresses the final size as a multiple of the
    // starting one: for r = 3 the factor is 14, and 0.3 * 14 = 4.2 = 1.4 * r. Both 0.3 values have
    // to change together.
    vfx.emit(shock_flash(glm::vec3(2.16f, 1.5f, 3.0f), 0.3f, 1.4f * r / 0.3f, 0.35f),
             q + glm::vec3(0.0f, 0.6f, 0.0f), kUp);
    // Equal life bounds and zero speed make the motes and specks hang in place for the rift's
    // whole duration.
    EmitterSpec motes =
        particles(48, EmitShape::Sphere, 13, {d, d}, {0.1f, 0.2f}, 1.0f, {0.0f, 0.0f}, ramp_rift_mote);
    motes.radius = 0.85f * r;
    vfx.emit(motes, q + glm::vec3(0.0f, 1.0f, 0.0f), kUp);
    EmitterSpec specks =
        particles(20, EmitShape::Sphere, 2, {d, d}, {0.03f, 0.05f}, 1.0f, {0.0f, 0.0f}, ramp_rift_mote);
    specks.radius = 0.8f * r;
    vfx.emit(specks, q + glm::vec3(0.0f, 1.2f, 0.0f), kUp);
}

void vfx_barricade_raise(Vfx& vfx, glm::vec3 q) {
    vfx.emit(dust_ring(12, {0.6f, 1.0f}, {0.4f, 0.7f}, 2.0f, {2.0f, 3.5f}, 3.0f, 0.5f), at_height(q, 0.41f),
             kUp);
    push_debris(vfx, at_height(q, 0.41f), 5, 3.5f, 0.05f, DebrisKind::Stone);
    vfx.shake += 0.08f;
}

// Heavier than the raise effect: 14 wooden pieces against 5 of stone, added smoke and about twice
// the shake. A mere hit, below, throws one splinter and shakes nothing.
void vfx_barricade_break(Vfx& vfx, glm::vec3 q) {
    push_debris(vfx, at_height(q, 0.71f), 14, 5.0f, 0.05f, DebrisKind::Wood);
    vfx.emit(dust_ring(14, {0.7f, 1.2f}, {0.5f, 0.8f}, 2.2f, {2.5f, 4.5f}, 3.0f, 0.5f), at_height(q, 0.46f),
             kUp);
    vfx.emit(smoke_puff(4, ramp_grey_smoke, 0.6f, 1.2f, 0.4f), at_height(q, 0.71f), kUp);
    vfx.shake += 0.15f;
}

void vfx_barricade_hit(Vfx& vfx, glm::vec3 q) {
    push_debris(vfx, q, 1, 2.5f, 0.03f, DebrisKind::Wood);
    vfx.emit(smoke_puff(1, ramp_dust, 0.25f, 0.5f, 0.2f), q, kUp);
}

// Clipping the sine at zero leaves the link resting at 0.35 for half of each 1.25 s cycle;
// squaring sharpens the swell up to 1. The phase counts whole cycles, not radians: with phase 0,
// time 0.3125 gives a quarter cycle and so the peak.
float support_link_pulse(float time, float phase) {
    const float m = std::max(0.0f, std::sin(kTwoPi * (0.8f * time + phase)));
    return 0.35f + 0.65f * m * m;
}

void vfx_support_link(Vfx& vfx, std::uint8_t variant, glm::vec3 from, glm::vec3 to, float time, float phase) {
    // A support link wears the beam colours of its tower's look.
    const BeamLook look = beam_look(variant);
    const glm::vec4 k = look.core;
    const glm::vec4 e = look.glow;
    const float g = support_link_pulse(time, phase);
    // One pulse value scales core, glow and end point alike, alpha included, so the parts brighten
    // together. The wide beam is four times the width of the core.
    vfx.beams.push_back(VfxBeam{g * k, from, to, 0.025f});
    vfx.beams.push_back(VfxBeam{g * e, from, to, 0.1f});
    push_head_glow(vfx, g * e, 0.45f, 0, to);
}

} // namespace ew

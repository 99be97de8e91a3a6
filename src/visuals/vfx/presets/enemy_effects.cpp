/*
 * Turns enemy-side events into particles, lights, debris and screen shake on one shared Vfx, and
 * maps enemy looks to effect numbers. For a disabled tower, disable_style_for_source picks a style
 * from where the disabling came from, vfx_tower_disabled plays the one-off hit, and
 * vfx_disabled_tick keeps the tower smouldering afterwards. Both drawing steps read the style from
 * the low byte of a word and ignore the upper bits. The enrage, boss, pulse and blast effects
 * stretch their flashes and shock rings by the scale or radius passed in, while the particle
 * counts they ask for are constants.
 */
#include "visuals/vfx/presets/enemy_effects.hpp"

#include <array>

#include "visuals/vfx/presets/effect_ramps.hpp"
#include "visuals/vfx/presets/preset_blocks.hpp"
#include "visuals/vfx/presets/projectile_effects.hpp"

namespace ew {

namespace {

// Index = the style number.
constexpr std::array<std::string_view, 11> fx_style_names = {
    "rage", "brood", "ember", "ghost", "shaman", "dust", "frost", "void", "boss", "boss_fire", "runes",
};

// Draws the path of the disabling as a trail that starts at `from` and gets eight evenly spaced
// points, the last landing on `to`. The flash takes the head colour divided by four because
// flash_core multiplies by four: the void head's green of 2.975 goes in as 0.74375 and shines at
// 2.975 again.
void disable_streak(Vfx& vfx, glm::vec4 head, glm::vec4 tail, glm::vec3 from, glm::vec3 to) {
    const std::uint32_t id = vfx.start_trail(TrailStyle{head, tail, 0.35f, 0.35f, false}, from);
    for (int i = 1; i <= 8; ++i)
        vfx.push_trail_point(id, from + (to - from) * (static_cast<float>(i) / 8.0f));
    vfx.end_trail(id);
    emit_flash_pair(vfx, glm::vec3(head) / 4.0f, 1.2f, 0.2f, to);
}

} // namespace

// A source closer than 0.01 to the tower counts as the tower itself and gives Eruption before the
// enemies are looked at. Otherwise the first enemy in span order closer than 0.6 to the source
// decides, even if a later one is nearer. A look other than the two named gives Frost, and so does
// finding no enemy. Embers is never returned, so that style has to come from elsewhere.
DisableStyle disable_style_for_source(glm::vec2 tower, glm::vec2 source,
                                      std::span<const EnemyLookAt> enemies) {
    const auto near = [](glm::vec2 a, glm::vec2 b, float reach) {
        const glm::vec2 d = a - b;
        return d.x * d.x + d.y * d.y < reach * reach;
    };
    if (near(source, tower, 0.01f))
        return DisableStyle::Eruption;
    for (const EnemyLookAt& enemy : enemies) {
        if (!near(enemy.position, source, 0.6f))
            continue;
        if (enemy.look == "boss_fire")
            return DisableStyle::BossFire;
        if (enemy.look == "void")
            return DisableStyle::Void;
        return DisableStyle::Frost;
    }
    return DisableStyle::Frost;
}

// The position in fx_style_names is the result, so the table must keep the order of EnemyFxStyle:
// "void" sits at index 7 and EnemyFxStyle::Void is 7. None is 11, one past the last index.
std::uint8_t enemy_fx_style(std::string_view look) {
    for (std::size_t i = 0; i < fx_style_names.size(); ++i)
        if (fx_style_names[i] == look)
            return static_cast<std::uint8_t>(i);
    return static_cast<std::uint8_t>(EnemyFxStyle::None);
}

void vfx_enrage(Vfx& vfx, glm::vec3 p, float s) {
    const glm::vec3 o = p + glm::vec3(0.0f, 0.5f * s, 0.0f);
    emit_flash_pair(vfx, glm::vec3(0.75f, 0.225f, 0.075f), 0.9f * s, 0.15f, o);
    // shock_flash takes its end size as a multiple of the start size, so dividing by 0.3 makes the
    // ring finish at 2.2 x s; for s = 1 that is 0.3 x 7.33 = 2.2.
    vfx.emit(shock_flash(glm::vec3(3.0f, 0.75f, 0.15f), 0.3f, 2.2f * s / 0.3f, 0.3f), o, kUp);
    vfx.emit(spark_burst(10, EmitShape::Hemisphere, {3.0f, 6.0f}, 0.06f, ramp_ember), o, kUp);
}

void vfx_boss_phase(Vfx& vfx, glm::vec3 p, float s, bool boss_fire) {
    const glm::vec3 o = p + glm::vec3(0.0f, 0.5f * s, 0.0f);
    const glm::vec3 c = boss_fire ? glm::vec3(0.75f, 0.3f, 0.075f) : glm::vec3(0.3f, 0.75f, 0.525f);
    // Four times the flash colour is also what flash_core starts at, so the rings match the flash
    // in brightness.
    const glm::vec3 k = 4.0f * c;
    vfx.push_light(o, boss_fire ? eng::Color::srgb(1.0f, 0.45f, 0.2f) : eng::Color::srgb(0.4f, 1.0f, 0.7f),
                   250000.0f, 14.0f, 0.6f);
    emit_flash_pair(vfx, c, 1.4f * s, 0.2f, o);
    emit_ground_shock(vfx, k, 1.0f, 0.66f * s, 0.6f, p);
    vfx.emit(shock_flash(k, 0.5f, 8.0f * s, 0.45f), o, kUp);
    vfx.emit(dust_ring(20, {0.8f, 1.3f}, {0.6f, 1.0f}, 2.4f, {5.0f, 8.0f}, 3.0f, 0.5f), at_height(p, 0.41f),
             kUp);
    // Added, not assigned, so that shakes from effects close together build up.
    vfx.shake += 0.45f;
}

void vfx_shield_pulse(Vfx& vfx, glm::vec3 q, float r) {
    emit_ground_shock(vfx, glm::vec3(0.735f, 2.1f, 1.26f), 1.0f, 0.27f * r, 0.5f, q);
    EmitterSpec ring = shock_flash(glm::vec3(1.25f, 2.125f, 2.5f), 0.3f, 1.4f * r / 0.3f, 0.4f);
    // Replaces the ramp so that the ring starts at alpha 0.8 instead of 1; the middle stop stays
    // at 0.7 of the first, as in shock_flash.
    ring.ramp =
        ramp(rgba(1.25, 2.125, 2.5, 0.8), 0.35f, rgba(0.875, 1.4875, 1.75, 0.56), rgba(1.25, 2.125, 2.5, 0));
    vfx.emit(ring, q + glm::vec3(0.0f, 0.8f, 0.0f), kUp);
}

void vfx_blast(Vfx& vfx, glm::vec3 q, float r) {
    emit_flash_pair(vfx, glm::vec3(1.0f, 0.85f, 0.5f), 0.7f * r, 0.12f, q);
    emit_ground_shock(vfx, glm::vec3(2.5f, 1.875f, 0.875f), 1.0f, 0.3f * r, 0.35f, q);
    EmitterSpec flames =
        particles(12, EmitShape::Sphere, 6, {0.3f, 0.55f}, {0.5f, 0.8f}, 1.4f, {1.5f, 3.5f}, ramp_blast_fire);
    flames.radius = 0.2f * r;
    flames.drag = 2.5f;
    flames.spin = 1.5f;
    vfx.emit(flames, q, kUp);
    vfx.shake += 0.1f;
}

void vfx_tower_disabled(Vfx& vfx, std::uint32_t style, glm::vec3 from, glm::vec3 to) {
    // `from` matters for Void and BossFire alone, which draw a streak. Byte values above 4 reach
    // the default and draw nothing.
    switch (static_cast<DisableStyle>(style & 0xFFu)) {
    case DisableStyle::Frost:
        emit_flash_pair(vfx, glm::vec3(0.48125f, 0.7875f, 0.875f), 1.0f, 0.15f, to);
        push_debris(vfx, to, 5, 3.0f, 0.07f, DebrisKind::Ice);
        break;
    case DisableStyle::Void:
        disable_streak(vfx, rgba(0.525, 2.975, 3.325, 1), rgba(0.1, 0.4, 0.9, 0), from, to);
        break;
    case DisableStyle::BossFire:
        disable_streak(vfx, rgba(5, 2.5, 0.75, 1), rgba(0.8, 0.1, 0.02, 0), from, to);
        break;
    case DisableStyle::Eruption:
        // Style 4 is the firestorm stone, so an eruption also brings that impact's light, scorch
        // mark, debris and 0.16 of shake.
        vfx_stone_impact(vfx, 4, at_height(to, 0.51f), 1.0f);
        break;
    case DisableStyle::Embers:
        vfx.emit(smoke_puff(3, ramp_black_smoke, 0.4f, 0.9f, 0.6f), to, kUp);
        break;
    default:
        break;
    }
}

void vfx_disabled_tick(Vfx& vfx, std::uint32_t style, glm::vec3 b, float dt, float& accumulator) {
    accumulator += dt;
    if (accumulator < 0.08f)
        return;
    // Reset to zero rather than reduced by 0.08, so leftover time is dropped and a long frame
    // cannot cause a run of catch-up ticks. With dt = 0.05 the second call reaches 0.10, emits,
    // and counting starts again from 0.
    accumulator = 0.0f;
    switch (static_cast<DisableStyle>(style & 0xFFu)) {
    case DisableStyle::Frost: {
        push_head_glow(vfx, rgba(0.28875, 0.4725, 0.525, 0.7), 2.2f, 0, b);
        EmitterSpec shards =
            particles(2, EmitShape::Sphere, 7, {0.4f, 0.7f}, {0.15f, 0.3f}, 0.6f, {0.0f, 0.0f}, ramp_ice);
        shards.radius = 0.7f;
        vfx.emit(shards, b, kUp);
        vfx.emit(smoke_puff(1, ramp_frost_mist, 0.4f, 0.8f, 0.0f), b, kUp);
        break;
    }
    case DisableStyle::Void: {
        push_head_glow(vfx, rgba(0.105, 0.595, 0.665, 0.7), 2.0f, 0, b);
        // A glyph lives 0.3 s and a new one comes after 0.08 s or a little more, so about four
        // overlap and the ground mark does not blink out between ticks.
        EmitterSpec glyph =
            particles(1, EmitShape::Sphere, 9, {0.3f, 0.3f}, {1.6f, 1.6f}, 1.0f, {0.0f, 0.0f},
                      ramp(rgba(0.34125, 1.93375, 2.16125, 1), 0.25f, rgba(0.2625, 1.4875, 1.6625, 0.7),
                           rgba(0.2625, 1.4875, 1.6625, 0)));
        glyph.mode = static_cast<std::uint8_t>(SpriteMode::Ground);
        glyph.spin = 2.5f;
        vfx.emit(glyph, at_height(b, 0.56f), kUp);
        vfx.converge(b, 1.1f, 13, 0.1f, rgba(0.525, 2.975, 3.325, 1), 0.4f);
        break;
    }
    case DisableStyle::BossFire:
    case DisableStyle::Eruption: {
        EmitterSpec flames =
            particles(3, EmitShape::FlatRing, 6, {0.3f, 0.6f}, {0.3f, 0.5f}, 0.3f, {0.3f, 0.8f}, ramp_fire);
        flames.radius = 0.6f;
        flames.accel = glm::vec3(0.0f, 2.0f, 0.0f);
        flames.spin = 2.0f;
        vfx.emit(flames, at_height(b, 0.51f), kUp);
        vfx.emit(smoke_puff(1, ramp_black_smoke, 0.4f, 1.0f, 0.8f), b, kUp);
        break;
    }
    case DisableStyle::Embers: {
        EmitterSpec embers = particles(2, EmitShape::Hemisphere, 2, {0.5f, 0.9f}, {0.03f, 0.05f}, 0.0f,
                                       {0.5f, 1.2f}, ramp_ember);
        embers.mode = static_cast<std::uint8_t>(SpriteMode::Stretched);
        embers.radius = 0.5f;
        embers.accel = glm::vec3(0.0f, 1.0f, 0.0f);
        embers.stretch = 0.04f;
        vfx.emit(embers, b, kUp);
        vfx.emit(smoke_puff(1, ramp_grey_smoke, 0.3f, 0.9f, 0.6f), b, kUp);
        break;
    }
    default:
        break;
    }
}

} // namespace ew

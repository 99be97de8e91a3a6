/*
 * Draws the launch, flight and impact of shots, chosen by a style number from 0 to 17. The numbers
 * come in families of three: bolts, stones, frost, arcane, skyhunter and plague, and the launch
 * and impact entry points switch on the family and hand over to a helper that handles the
 * variants. Flight adds its glows on every call and its trail at intervals, timed by an
 * accumulator that the caller keeps for the shot. Numbers outside the range draw nothing through
 * these three entry points. The stone impact is also open to other effects, which call it
 * directly.
 */
#include "visuals/vfx/presets/projectile_effects.hpp"

#include <algorithm>

#include "visuals/vfx/presets/effect_ramps.hpp"
#include "visuals/vfx/presets/preset_blocks.hpp"

namespace ew {

namespace {

// Flash colours of the shots.
const glm::vec3 warm(1.0f, 0.72f, 0.32f);
// These are base colours: flash_core multiplies them by four, so a channel of 1.5 peaks at 6.
const glm::vec3 bright_warm(1.5f, 1.275f, 0.825f);
const glm::vec3 stone(0.75f, 0.4875f, 0.2625f);
// The frost case of vfx_tower_disabled spells out the same three numbers, so change both to keep
// the two flashes alike.
const glm::vec3 kFrostFlash(0.48125f, 0.7875f, 0.875f);
const glm::vec3 arcane(0.72f, 0.4f, 1.0f);
const glm::vec3 void_flash(1.0f, 0.6875f, 1.25f);
const glm::vec3 skyhunter_muzzle(1.0f, 0.3f, 0.22f);
const glm::vec3 skyhunter_burst(0.875f, 0.56875f, 0.35f);
const glm::vec3 plague(0.3375f, 0.75f, 0.1875f);
const glm::vec3 acid(0.6375f, 0.75f, 0.15f);

// The shock colours are four times their flash colours, written out by hand: warm's 0.72 becomes
// 2.88 here, and arcane and kFrostFlash relate to the next two in the same way. A change to one of
// those flash colours needs the same change here, or the ring no longer matches the flash core.
const glm::vec3 marksman_shock(4.0f, 2.88f, 1.28f);
const glm::vec3 arcane_shock(2.88f, 1.6f, 4.0f);
const glm::vec3 frost_shock(1.925f, 3.15f, 3.5f);

// Offsets along `d` put the smoke 0.2 behind the muzzle and the marksman's ring 0.2 in front,
// which holds when `d` has unit length. The ring grows from 0.2 to 0.2 x 5.5 = 1.1.
void launch_bolt(Vfx& vfx, bool marksman, glm::vec3 o, glm::vec3 d) {
    emit_flash_pair(vfx, warm, marksman ? 0.9f : 0.45f, 0.07f, o);
    vfx.emit(spark_burst(marksman ? 12 : 5, EmitShape::Cone, {4.0f, 9.0f}, 0.07f, ramp_spark, 0.35f), o, d);
    vfx.emit(smoke_puff(1, ramp_grey_smoke, 0.25f, 0.5f, 0.4f), o - 0.2f * d, kUp);
    if (marksman)
        vfx.emit(shock_flash(marksman_shock, 0.2f, 5.5f, 0.18f), o + 0.2f * d, kUp);
}

// The three stone styles share the dust, which starts half a unit below the origin; the flames
// belong to the firestorm alone.
void launch_stone(Vfx& vfx, bool firestorm, glm::vec3 o, glm::vec3 d) {
    vfx.emit(smoke_puff(3, ramp_dust, 0.35f, 0.7f, 0.3f), o - glm::vec3(0.0f, 0.5f, 0.0f), kUp);
    if (!firestorm)
        return;
    EmitterSpec flames =
        particles(6, EmitShape::Cone, 6, {0.2f, 0.35f}, {0.25f, 0.45f}, 0.3f, {1.0f, 2.5f}, ramp_fire);
    flames.spread = 0.8f;
    flames.drag = 2.0f;
    flames.spin = 2.0f;
    flames.accel = glm::vec3(0.0f, 2.0f, 0.0f);
    // Adding the up vector tilts the cone: a level shot of unit length throws its flames 45
    // degrees upward.
    vfx.emit(flames, o, d + kUp);
}

void launch_frost(Vfx& vfx, glm::vec3 o, glm::vec3 d) {
    emit_flash_pair(vfx, kFrostFlash, 0.65f, 0.12f, o);
    EmitterSpec motes =
        particles(8, EmitShape::Cone, 8, {0.4f, 0.8f}, {0.08f, 0.15f}, 0.5f, {1.0f, 3.0f}, ramp_ice);
    motes.spread = 0.7f;
    motes.drag = 3.0f;
    motes.spin = 4.0f;
    vfx.emit(motes, o, d);
    vfx.emit(smoke_puff(2, ramp_frost_mist, 0.3f, 0.5f, 0.2f), o, kUp);
}

// Takes no direction because the burst is the same on all sides. The void lance differs from the
// other two styles just by its extra smoke.
void launch_arcane(Vfx& vfx, bool void_lance, glm::vec3 o) {
    emit_flash_pair(vfx, arcane, 0.9f, 0.1f, o);
    vfx.emit(shock_flash(arcane_shock, 0.3f, 5.0f, 0.25f), o, kUp);
    EmitterSpec motes = particles(10, EmitShape::Sphere, 13, {0.27f, 0.45f}, {0.084f, 0.14f}, 0.2f,
                                  {1.5f, 3.5f}, ramp_arcane);
    motes.drag = 3.0f;
    vfx.emit(motes, o, kUp);
    if (void_lance)
        vfx.emit(smoke_puff(3, ramp_void_smoke, 0.4f, 0.5f, 0.2f), o, kUp);
}

// The dragonslayer changes the flash size and nothing else; sparks go forward along `d` and smoke
// starts 0.3 behind the origin.
void launch_skyhunter(Vfx& vfx, bool dragonslayer, glm::vec3 o, glm::vec3 d) {
    emit_flash_pair(vfx, skyhunter_muzzle, dragonslayer ? 0.9f : 0.6f, 0.08f, o);
    vfx.emit(spark_burst(7, EmitShape::Cone, {4.0f, 9.0f}, 0.08f, ramp_red_spark, 0.3f), o, d);
    vfx.emit(smoke_puff(2, ramp_grey_smoke, 0.3f, 0.8f, 0.5f), o - 0.3f * d, kUp);
}

void launch_plague(Vfx& vfx, glm::vec3 o) {
    emit_flash_pair(vfx, plague, 0.5f, 0.1f, o);
    vfx.emit(smoke_puff(3, ramp_plague_smoke, 0.35f, 0.9f, 0.4f), o, kUp);
    EmitterSpec motes = particles(5, EmitShape::Sphere, 13, {0.3f, 0.5f}, {0.048f, 0.08f}, 0.2f, {0.8f, 2.0f},
                                  ramp_plague_mote);
    motes.drag = 3.0f;
    vfx.emit(motes, o, kUp);
}

// What a flying shot trails every interval, and how often; 0 for a shot without a trail.
float trail_interval(std::uint8_t style) {
    // Keep these cases in step with flight_trail: a style that has a trail there but no interval
    // here never shows it, and one with an interval but no trail there emits nothing.
    switch (style) {
    case 3:
    case 5:
        return 0.05f;
    case 4:
        return 0.025f;
    case 6:
    case 7:
    case 8:
    case 11:
        return 0.03f;
    case 9:
    case 10:
        return 0.02f;
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
        return 0.04f;
    // Zero is the mark for "no trail" that vfx_projectile_flight tests for. Styles 0 to 2 land
    // here, as do unknown numbers.
    default:
        return 0.0f;
    }
}

void flight_glows(Vfx& vfx, std::uint8_t style, glm::vec3 p) {
    // Styles 3 and 5 have no case because plain stones do not shine; they still leave dust in
    // flight_trail. Where a style pushes two glows, a small one with sprite 1 sits inside a larger
    // one with sprite 0, the same sprites that flash_core and flash_halo use.
    switch (style) {
    case 0:
    case 2:
        push_head_glow(vfx, rgba(2, 1.44, 0.64, 0.8), 0.3f, 0, p);
        break;
    case 1:
        push_head_glow(vfx, rgba(2.8, 2.016, 0.896, 0.9), 0.55f, 0, p);
        push_head_glow(vfx, rgba(4, 2.88, 1.28, 1), 0.35f, 1, p);
        break;
    case 4:
        push_head_glow(vfx, rgba(2.5, 1.125, 0.25, 0.9), 1.1f, 0, p);
        break;
    case 6:
    case 7:
    case 8:
        push_head_glow(vfx, rgba(0.9625, 1.575, 1.75, 0.8), 0.6f, 0, p);
        break;
    case 9:
    case 10:
        push_head_glow(vfx, rgba(1.728, 0.96, 2.4, 0.9), 0.8f, 0, p);
        push_head_glow(vfx, rgba(4.75, 4.25, 5, 1), 0.4f, 1, p);
        break;
    case 11:
        push_head_glow(vfx, rgba(1.65, 0.54, 3, 0.9), 1.1f, 0, p);
        push_head_glow(vfx, rgba(5.4, 4.5, 6, 1), 0.55f, 1, p);
        break;
    case 12:
    case 13:
    case 14:
        push_head_glow(vfx, rgba(2, 0.6, 0.44, 0.8), 0.4f, 0, p);
        break;
    case 15:
    case 16:
        push_head_glow(vfx, rgba(0.4725, 1.05, 0.2625, 0.8), 0.45f, 0, p);
        break;
    case 17:
        push_head_glow(vfx, rgba(0.8925, 1.05, 0.21, 0.8), 0.45f, 0, p);
        break;
    default:
        break;
    }
}

// Both motes take the arcane ramp, so this suits styles 9 to 11; the spans let the void lance have
// larger, faster and shorter-lived ones.
EmitterSpec trail_motes(Span life, Span size, Span speed) {
    EmitterSpec motes = particles(2, EmitShape::Sphere, 13, life, size, 0.2f, speed, ramp_arcane);
    motes.drag = 3.0f;
    return motes;
}

// One call emits the trail for one interval at the shot's present position, so the spacing along
// the path depends on the shot's speed. `velocity` is used by style 4 alone.
void flight_trail(Vfx& vfx, std::uint8_t style, glm::vec3 p, glm::vec3 velocity) {
    switch (style) {
    case 3:
    case 5:
        vfx.emit(smoke_puff(1, ramp_dust, style == 3 ? 0.25f : 0.35f, 0.6f, 0.0f), p, kUp);
        break;
    case 4: {
        EmitterSpec flames =
            particles(2, EmitShape::Sphere, 6, {0.2f, 0.35f}, {0.3f, 0.45f}, 0.3f, {0.2f, 0.6f}, ramp_fire);
        flames.spin = 2.0f;
        flames.accel = glm::vec3(0.0f, 1.5f, 0.0f);
        // Sends the flames backward at 8 percent of the shot's velocity, so a shot at 20 units a
        // second leaves them drifting back at 1.6.
        flames.velocity = -0.08f * velocity;
        vfx.emit(flames, p, kUp);
        vfx.emit(smoke_puff(1, ramp_black_smoke, 0.3f, 0.8f, 0.6f), p, kUp);
        break;
    }
    case 6:
    case 7:
    case 8: {
        EmitterSpec mote =
            particles(1, EmitShape::Sphere, 13, {0.24f, 0.4f}, {0.054f, 0.09f}, 0.2f, {0.2f, 0.6f}, ramp_ice);
        mote.drag = 3.0f;
        vfx.emit(mote, p, kUp);
        vfx.emit(smoke_puff(1, ramp_frost_mist, 0.22f, 0.35f, 0.0f), p, kUp);
        break;
    }
    case 9:
    case 10:
        vfx.emit(trail_motes({0.21f, 0.35f}, {0.06f, 0.1f}, {0.6f, 1.4f}), p, kUp);
        break;
    case 11:
        vfx.emit(smoke_puff(1, ramp_void_smoke, 0.3f, 0.35f, 0.0f), p, kUp);
        vfx.emit(trail_motes({0.18f, 0.3f}, {0.072f, 0.12f}, {0.8f, 1.6f}), p, kUp);
        break;
    case 12:
    case 13:
    case 14:
        vfx.emit(smoke_puff(1, ramp_grey_smoke, 0.18f, 0.6f, 0.3f), p, kUp);
        break;
    case 15:
    case 16:
    case 17: {
        // The drops fall away from the shot under their own gravity. Style 17 changes their ramp,
        // while the smoke is the same for the three plague styles.
        EmitterSpec drip = particles(1, EmitShape::Sphere, 13, {0.4f, 0.6f}, {0.05f, 0.08f}, 0.5f,
                                     {0.1f, 0.3f}, style == 17 ? ramp_acid_drop : ramp_plague_drop);
        drip.accel = glm::vec3(0.0f, -7.0f, 0.0f);
        vfx.emit(drip, p, kUp);
        vfx.emit(smoke_puff(1, ramp_plague_smoke, 0.16f, 0.5f, 0.2f), p, kUp);
        break;
    }
    default:
        break;
    }
}

void impact_bolt(Vfx& vfx, std::uint8_t style, glm::vec3 p) {
    // The marksman's hit is a separate, larger effect and returns before the shared one. Styles 0
    // and 2 go on below, where style 2 gets 4 sparks instead of 7 and no wood debris.
    if (style == 1) {
        emit_flash_pair(vfx, bright_warm, 0.8f, 0.09f, p);
        vfx.emit(shock_flash(marksman_shock, 0.2f, 6.5f, 0.2f), p, kUp);
        vfx.emit(spark_burst(14, EmitShape::Sphere, {4.0f, 9.0f}, 0.08f, ramp_spark), p, kUp);
        push_debris(vfx, p, 3, 4.0f, 0.04f, DebrisKind::Wood);
        return;
    }
    emit_flash_pair(vfx, warm, 0.4f, 0.06f, p);
    vfx.emit(spark_burst(style == 2 ? 4 : 7, EmitShape::Hemisphere, {2.5f, 6.0f}, 0.06f, ramp_spark), p, kUp);
    vfx.emit(smoke_puff(1, ramp_dust, 0.22f, 0.45f, 0.2f), p, kUp);
    if (style == 0)
        push_debris(vfx, p, 2, 3.0f, 0.035f, DebrisKind::Wood);
}

// The flash, shards, motes, mist and ice debris are common to the three frost styles. After them
// style 8 adds an air ring and leaves, style 6 stops, and style 7 goes on to the ground effects
// unless its target was airborne.
void impact_frost(Vfx& vfx, std::uint8_t style, glm::vec3 p, float splash, bool airborne) {
    const bool frostbite = style == 8;
    emit_flash_pair(vfx, kFrostFlash, frostbite ? 0.9f : 0.55f, 0.1f, p);
    EmitterSpec shards = particles(frostbite ? 14 : 9, EmitShape::Sphere, 7, {0.25f, 0.45f}, {0.12f, 0.2f},
                                   0.4f, {3.0f, 6.5f}, ramp_ice);
    shards.mode = static_cast<std::uint8_t>(SpriteMode::Stretched);
    shards.drag = 2.5f;
    shards.stretch = 0.03f;
    shards.accel = glm::vec3(0.0f, -6.0f, 0.0f);
    vfx.emit(shards, p, kUp);
    EmitterSpec motes =
        particles(5, EmitShape::Hemisphere, 8, {0.8f, 1.3f}, {0.08f, 0.14f}, 0.4f, {0.5f, 1.5f}, ramp_ice);
    motes.drag = 2.0f;
    motes.spin = 3.0f;
    motes.accel = glm::vec3(0.0f, -0.8f, 0.0f);
    vfx.emit(motes, p, kUp);
    vfx.emit(smoke_puff(2, ramp_frost_mist, 0.35f, 0.7f, 0.1f), p, kUp);
    push_debris(vfx, p, 2, 3.5f, 0.05f, DebrisKind::Ice);
    if (frostbite) {
        vfx.emit(shock_flash(frost_shock, 0.2f, 6.0f, 0.2f), p, kUp);
        return;
    }
    if (style != 7 || airborne)
        return;
    // The glacier's hit freezes the ground it lands on.
    const float d = std::max(splash, 1.0f);
    emit_ground_shock(vfx, frost_shock, 1.0f, 0.3f * d, 0.45f, p);
    EmitterSpec patch = particles(1, EmitShape::Sphere, 11, {3.5f, 3.5f}, {1.6f * d, 2.0f * d}, 1.08f,
                                  {0.0f, 0.0f}, held_ramp(rgba(0.85, 0.95, 1, 0.75)));
    patch.mode = static_cast<std::uint8_t>(SpriteMode::Ground);
    // The pale patch has to cover the board like ice, which additive light would not do, hence
    // alpha blending. It lies at the scorch height, just above the shock ring, to keep the two
    // apart.
    patch.blend = true;
    vfx.emit(patch, at_height(p, scorch_height), kUp);
    EmitterSpec mist = particles(10, EmitShape::FlatRing, 4, {0.6f, 1.0f}, {0.4f, 0.6f}, 2.0f, {2.0f, 3.5f},
                                 ramp_frost_mist);
    mist.blend = true;
    mist.drag = 3.0f;
    mist.spin = 0.5f;
    vfx.emit(mist, at_height(p, 0.41f), kUp);
}

EmitterSpec arcane_motes(std::uint32_t n, Span life, Span size, Span speed) {
    EmitterSpec motes = particles(n, EmitShape::Sphere, 13, life, size, 0.2f, speed, ramp_arcane);
    motes.drag = 3.0f;
    return motes;
}

// Style 11 has an effect of its own and returns early. Styles 9 and 10 share the rest, with style
// 10 adding sparks. `airborne` matters for the void lance's ground glyph alone.
void impact_arcane(Vfx& vfx, std::uint8_t style, glm::vec3 p, bool airborne) {
    if (style == 11) {
        // The void lance's hit collapses inward rather than bursting.
        vfx.emit(shock_flash(glm::vec3(3.0f, 1.25f, 5.0f), 1.8f, 1.0f / 12.0f, 0.22f), p, kUp);
        // The ring emitted just before this has an end factor of 1/12, so it shrinks from 1.8 to
        // 0.15 while this flash and the motes go outward.
        emit_flash_pair(vfx, void_flash, 1.0f, 0.14f, p);
        vfx.emit(smoke_puff(4, ramp_void_smoke, 0.5f, 0.8f, 0.3f), p, kUp);
        vfx.emit(arcane_motes(16, {0.36f, 0.6f}, {0.09f, 0.15f}, {3.0f, 6.0f}), p, kUp);
        if (!airborne) {
            EmitterSpec glyph = particles(
                1, EmitShape::Sphere, 9, {0.9f, 0.9f}, {1.0f, 1.0f}, 1.5f, {0.0f, 0.0f},
                ramp(rgba(3.12, 1.56, 5.2, 1), 0.25f, rgba(2.4, 1.2, 4, 0.9), rgba(2.4, 1.2, 4, 0)));
            glyph.mode = static_cast<std::uint8_t>(SpriteMode::Ground);
            glyph.spin = 1.5f;
            // 0.22 is slightly above both the shock height of 0.21 and the scorch height of 0.215,
            // so the glyph lies over those marks instead of flickering into them.
            vfx.emit(glyph, at_height(p, 0.22f), kUp);
        }
        vfx.push_light(p, eng::Color::srgb(0.6f, 0.3f, 1.0f), 45000.0f, 4.0f, 0.25f);
        return;
    }
    emit_flash_pair(vfx, arcane, 0.8f, 0.1f, p);
    vfx.emit(shock_flash(arcane_shock, 0.2f, 7.5f, 0.25f), p, kUp);
    vfx.emit(arcane_motes(12, {0.33f, 0.55f}, {0.078f, 0.13f}, {2.0f, 5.0f}), p, kUp);
    if (style == 10)
        vfx.emit(spark_burst(8, EmitShape::Sphere, {4.0f, 8.0f}, 0.06f, ramp_arcane), p, kUp);
    vfx.push_light(p, eng::Color::srgb(0.7f, 0.4f, 1.0f), 25000.0f, 3.5f, 0.15f);
}

void impact_skyhunter(Vfx& vfx, std::uint8_t style, glm::vec3 p, float splash, bool airborne) {
    // Light reach, flash, flames, smoke and ground marks scale with this value, and the floor of
    // 0.8 gives them a size when the splash is small or zero. The particle counts do not scale.
    const float d = std::max(splash, 0.8f);
    const bool flak = style == 13;
    vfx.push_light(p, eng::Color::srgb(1.0f, 0.5f, 0.3f), 40000.0f, 3.0f * d, 0.22f);
    emit_flash_pair(vfx, skyhunter_burst, 0.5f * d, 0.09f, p);
    // The end factor is 22/3 so that the ring finishes at 0.3 x 22/3 = 2.2, whatever the splash.
    if (style == 14)
        vfx.emit(shock_flash(glm::vec3(4.0f, 1.2f, 0.88f), 0.3f, 22.0f / 3.0f, 0.25f), p, kUp);
    EmitterSpec flames = particles(flak ? 7 : 5, EmitShape::Sphere, 6, {0.25f, 0.45f}, {0.35f, 0.6f}, 1.4f,
                                   {0.8f, 2.0f}, ramp_fire);
    flames.radius = 0.2f * d;
    flames.drag = 3.0f;
    flames.spin = 1.5f;
    vfx.emit(flames, p, kUp);
    // Smoke is alpha-blended and lives 0.9 to 1.4 s against at most 0.45 s for the flames, so it
    // is what remains once the fire has gone. Flak gets more of it, and darker.
    EmitterSpec smoke = particles(flak ? 6 : 4, EmitShape::Sphere, 5, {0.9f, 1.4f}, {0.45f, 0.7f}, 2.2f,
                                  {0.3f, 1.0f}, flak ? ramp_black_smoke : ramp_grey_smoke);
    smoke.blend = true;
    smoke.radius = 0.25f * d;
    smoke.drag = 2.0f;
    smoke.spin = 0.7f;
    smoke.accel = glm::vec3(0.0f, 0.3f, 0.0f);
    vfx.emit(smoke, p, kUp);
    vfx.emit(spark_burst(flak ? 16 : 10, EmitShape::Sphere, {5.0f, 10.0f}, 0.07f, ramp_red_spark), p, kUp);
    // A hit in the air leaves no mark on the board, since both blocks below would otherwise draw
    // on the ground under the point.
    if (!airborne) {
        emit_ground_shock(vfx, glm::vec3(2.0f, 1.2f, 0.8f), 0.8f, 0.3f * d, 0.3f, p);
        emit_scorch_mark(vfx, 10, 1.2f * d, 4.0f, 0.7f, p);
    }
    vfx.shake += 0.06f;
}

// Style 17 changes the flash colour and the ramp of the drops; styles 15 and 16 look the same. The
// splash radius is not passed in, so the effect has a fixed size.
void impact_plague(Vfx& vfx, std::uint8_t style, glm::vec3 p) {
    const bool is_acid = style == 17;
    emit_flash_pair(vfx, is_acid ? acid : plague, 0.6f, 0.1f, p);
    EmitterSpec splashes =
        particles(8, EmitShape::Hemisphere, 7, {0.2f, 0.4f}, {0.06f, 0.1f}, 0.5f, {2.5f, 5.0f}, ramp_venom);
    splashes.mode = static_cast<std::uint8_t>(SpriteMode::Stretched);
    splashes.stretch = 0.03f;
    splashes.bounce = 0.3f;
    splashes.accel = glm::vec3(0.0f, -9.0f, 0.0f);
    vfx.emit(splashes, p, kUp);
    EmitterSpec drops = particles(12, EmitShape::Hemisphere, 2, {0.3f, 0.6f}, {0.06f, 0.1f}, 0.0f,
                                  {2.0f, 4.5f}, is_acid ? ramp_acid_drop : ramp_plague_drop);
    drops.mode = static_cast<std::uint8_t>(SpriteMode::Stretched);
    drops.stretch = 0.04f;
    drops.bounce = 0.2f;
    drops.accel = glm::vec3(0.0f, -9.0f, 0.0f);
    vfx.emit(drops, p, kUp);
    // The cloud is put at height 0.51 whatever the height of the hit, so it gathers near the
    // ground even when the splashes start higher up.
    vfx.emit(smoke_puff(5, ramp_plague_smoke, 0.5f, 1.4f, 0.25f), at_height(p, 0.51f), kUp);
}

} // namespace

// The family is chosen here and the variant goes on as a flag, so a helper never sees the style
// number. Arcane and plague launches drop the direction because their bursts have none.
void vfx_projectile_launch(Vfx& vfx, std::uint8_t style, glm::vec3 origin, glm::vec3 direction) {
    switch (style) {
    case 0:
    case 1:
    case 2:
        launch_bolt(vfx, style == 1, origin, direction);
        break;
    case 3:
    case 4:
    case 5:
        launch_stone(vfx, style == 4, origin, direction);
        break;
    case 6:
    case 7:
    case 8:
        launch_frost(vfx, origin, direction);
        break;
    case 9:
    case 10:
    case 11:
        launch_arcane(vfx, style == 11, origin);
        break;
    case 12:
    case 13:
    case 14:
        launch_skyhunter(vfx, style == 14, origin, direction);
        break;
    case 15:
    case 16:
    case 17:
        launch_plague(vfx, origin);
        break;
    default:
        break;
    }
}

void vfx_projectile_flight(Vfx& vfx, std::uint8_t style, glm::vec3 position, glm::vec3 velocity, float dt,
                           float& accumulator) {
    // Glows last one frame, so they must be pushed on each call, ahead of the early return that
    // holds the trail back.
    flight_glows(vfx, style, position);
    accumulator += dt;
    const float interval = trail_interval(style);
    // The exact comparison with zero works because trail_interval returns the literal. For styles
    // without a trail the accumulator just goes on growing and has no effect.
    if (interval == 0.0f || accumulator < interval)
        return;
    // Time beyond the interval is dropped, so there is at most one trail step per call. At an
    // interval of 0.02 and dt = 0.016 the second call reaches 0.032 and emits, which makes the
    // true spacing 0.032 s.
    accumulator = 0.0f;
    flight_trail(vfx, style, position, velocity);
}

void vfx_projectile_impact(Vfx& vfx, std::uint8_t style, glm::vec3 point, float splash_radius,
                           bool airborne) {
    switch (style) {
    case 0:
    case 1:
    case 2:
        impact_bolt(vfx, style, point);
        break;
    case 3:
    case 4:
    case 5:
        // Stone hits do not receive `airborne`, so their dust ring, shock and scorch mark are
        // drawn on the ground under the point in any case. Bolts and plague ignore it too, but
        // they draw no ground marks.
        vfx_stone_impact(vfx, style, point, splash_radius);
        break;
    case 6:
    case 7:
    case 8:
        impact_frost(vfx, style, point, splash_radius, airborne);
        break;
    case 9:
    case 10:
    case 11:
        impact_arcane(vfx, style, point, airborne);
        break;
    case 12:
    case 13:
    case 14:
        impact_skyhunter(vfx, style, point, splash_radius, airborne);
        break;
    case 15:
    case 16:
    case 17:
        impact_plague(vfx, style, point);
        break;
    default:
        break;
    }
}

// Style 4 is the firestorm and style 5 the crusher; another number gives the plain stone. The
// firestorm favours fire and black smoke, while the crusher has half the light, fewer flames and
// more dust, debris and shake. vfx_tower_disabled calls this directly for eruptions, so changes
// here alter those as well.
void vfx_stone_impact(Vfx& vfx, std::uint8_t style, glm::vec3 point, float splash_radius) {
    const bool firestorm = style == 4;
    const bool crusher = style == 5;
    // Below a splash of 1 the effect stops shrinking. At a splash of 2 the light reaches 6, the
    // shock ring ends at 0.6 x 7 = 4.2 and the scorch mark is up to 2.8 across before its slight
    // growth.
    const float d = std::max(splash_radius, 1.0f);
    const glm::vec3 p = point;
    vfx.push_light(p + glm::vec3(0.0f, 0.5f, 0.0f), eng::Color::srgb(1.0f, 0.55f, 0.25f),
                   crusher ? 30000.0f : 60000.0f, 3.0f * d, 0.3f);
    emit_flash_pair(vfx, stone, 0.5f * d, 0.1f, p);
    emit_ground_shock(vfx, glm::vec3(2.0f, 1.5f, 0.9f), 0.9f, 0.3f * d, 0.35f, p);
    EmitterSpec flames =
        particles(firestorm ? 16
                  : crusher ? 2
                            : 7,
                  EmitShape::Hemisphere, 6, {0.35f, 0.6f}, {0.5f, 0.9f}, 1.5f, {1.0f, 3.0f}, ramp_fire);
    flames.radius = 0.25f * d;
    flames.drag = 2.5f;
    flames.spin = 1.5f;
    flames.accel = glm::vec3(0.0f, 1.8f, 0.0f);
    vfx.emit(flames, p, kUp);
    vfx.emit(smoke_puff(crusher ? 4 : 7, firestorm ? ramp_black_smoke : ramp_grey_smoke, 0.9f, 1.9f, 0.9f), p,
             kUp);
    // Here the launch speed is scaled instead of the size, so a wider splash throws the dust
    // further: a splash of 2 gives 3.6 to 5.6, which the drag of 3.5 then slows.
    vfx.emit(dust_ring(crusher ? 16 : 12, {0.6f, 1.0f}, {0.5f, 0.8f}, 2.2f, {1.8f * d, 2.8f * d}, 3.5f, 0.6f),
             at_height(p, 0.41f), kUp);
    // Gravity, drag and a small bounce let the embers scatter over the ground after the flash is
    // over; the crusher gets 6 instead of 14.
    EmitterSpec embers = particles(crusher ? 6 : 14, EmitShape::Hemisphere, 2, {0.6f, 1.2f}, {0.05f, 0.09f},
                                   1.0f, {3.0f, 8.0f}, ramp_ember);
    embers.mode = static_cast<std::uint8_t>(SpriteMode::Stretched);
    embers.drag = 1.0f;
    embers.stretch = 0.03f;
    embers.bounce = 0.25f;
    embers.accel = glm::vec3(0.0f, -9.0f, 0.0f);
    vfx.emit(embers, p, kUp);
    push_debris(vfx, p, crusher ? 10 : 6, crusher ? 6.0f : 5.0f, crusher ? 0.11f : 0.08f, DebrisKind::Stone);
    emit_scorch_mark(vfx, crusher ? 14 : 10, 1.4f * d, 5.0f, 0.8f, p);
    if (firestorm) {
        // With no launch speed these nine flames stay on the ring where they start, at 0.6 of the
        // splash, drifting slowly upward. They live up to 1.6 s against 0.6 s for the burst above,
        // so the ground seems to go on burning.
        EmitterSpec ring =
            particles(9, EmitShape::FlatRing, 6, {0.9f, 1.6f}, {0.3f, 0.5f}, 0.2f, {0.0f, 0.0f}, ramp_fire);
        ring.radius = 0.6f * d;
        ring.accel = glm::vec3(0.0f, 0.8f, 0.0f);
        vfx.emit(ring, at_height(p, 0.36f), kUp);
    }
    vfx.shake += firestorm ? 0.16f : crusher ? 0.28f : 0.12f;
}

} // namespace ew

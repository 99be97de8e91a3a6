/*
 * Draws an enemy's aura for one frame from its style number, height and state bits. vfx_enemy_aura
 * finds a point on the body, calls aura_glow every time, then adds the frame time to the caller's
 * accumulator and runs aura_burst once the time from aura_interval has passed. The three helpers
 * switch on the same styles, so a new style needs an interval as well as a burst, or the burst is
 * never reached. Unknown styles draw nothing.
 */
#include "visuals/vfx/presets/enemy_aura_effects.hpp"

#include "visuals/vfx/presets/effect_ramps.hpp"
#include "visuals/vfx/presets/preset_blocks.hpp"

namespace ew {

namespace {

// These values are compared with the raw style byte the caller passes, so renumbering them changes
// which aura an enemy gets. void_style has its suffix because void is a keyword.
enum AuraStyle : std::uint8_t {
    rage = 0,
    brood = 1,
    ember = 2,
    ghost = 3,
    shaman = 4,
    dust = 5,
    frost = 6,
    void_style = 7,
    boss = 8,
    boss_fire = 9,
    runes = 10,
};

// Seconds between bursts; 0 means the style never bursts. Rage goes from about 3 bursts a second
// to at most 20 when enraged.
float aura_interval(std::uint8_t style, std::uint32_t state) {
    const bool enraged = (state & aura_enraged) != 0;
    const bool ethereal = (state & aura_ethereal) != 0;
    switch (style) {
    case rage:
        return enraged ? 0.05f : 0.3f;
    case brood:
        return 0.2f;
    case ember:
        return 0.04f;
    case ghost:
        return ethereal ? 0.04f : 0.1f;
    case shaman:
        return 0.35f;
    case dust:
        return 0.04f;
    case frost:
        return 0.07f;
    case void_style:
        return 0.06f;
    case boss:
    case boss_fire:
        return 0.25f;
    case runes:
        return 0.09f;
    default:
        return 0.0f;
    }
}

// Called outside the burst timer because a glow lasts one frame. Sizes follow the body height.
// Shaman, dust and both boss styles get no glow, nor does rage until it is enraged.
void aura_glow(Vfx& vfx, std::uint8_t style, glm::vec3 b, float h, std::uint32_t state) {
    switch (style) {
    case rage:
        if ((state & aura_enraged) != 0)
            push_head_glow(vfx, rgba(1.6, 0.32, 0.08, 0.7), 1.4f * h, 0, b);
        break;
    case brood:
        push_head_glow(vfx, rgba(0.375, 0.625, 0.1875, 0.6), 1.1f * h, 0, b);
        break;
    case ember:
        push_head_glow(vfx, rgba(1.4, 0.56, 0.112, 0.7), 1.3f * h, 0, b);
        break;
    case ghost:
        // Outside the ethereal state the colour is exactly halved and the alpha kept, so the glow
        // dims without changing hue.
        push_head_glow(vfx,
                       (state & aura_ethereal) != 0 ? rgba(0.2475, 0.4675, 0.55, 0.6)
                                                    : rgba(0.12375, 0.23375, 0.275, 0.6),
                       1.6f * h, 0, b);
        break;
    case frost:
        push_head_glow(vfx, rgba(0.385, 0.63, 0.7, 0.6), 1.4f * h, 0, b);
        break;
    case void_style:
        push_head_glow(vfx, rgba(0.1575, 0.8925, 0.9975, 0.7), 0.9f * h, 0, b);
        break;
    case runes:
        push_head_glow(vfx, rgba(0.3, 0.7125, 0.75, 0.45), 0.8f * h, 0, b);
        break;
    default:
        break;
    }
}

// Life and size are ranges with equal ends, so glyphs don't vary at random, and the zero speed
// range gives them no push: a walking enemy leaves them behind.
EmitterSpec ground_glyph(float life, float size, float size_end, float spin, const ColorRamp& colours) {
    EmitterSpec glyph =
        particles(1, EmitShape::Sphere, 9, {life, life}, {size, size}, size_end, {0.0f, 0.0f}, colours);
    glyph.mode = static_cast<std::uint8_t>(SpriteMode::Ground);
    glyph.spin = spin;
    return glyph;
}

void aura_burst(Vfx& vfx, std::uint8_t style, glm::vec3 pos, glm::vec3 b, float h, std::uint32_t state) {
    // Raised by 0.03 so a flat glyph doesn't share a plane with the ground at the enemy's
    // position.
    const glm::vec3 feet = pos + glm::vec3(0.0f, 0.03f, 0.0f);
    switch (style) {
    case rage:
        if ((state & aura_enraged) != 0) {
            EmitterSpec flames = particles(2, EmitShape::Hemisphere, 6, {0.3f, 0.5f}, {0.18f, 0.3f}, 0.2f,
                                           {0.4f, 1.2f}, ramp_fire);
            flames.radius = 0.35f * h;
            flames.spin = 2.0f;
            flames.accel = glm::vec3(0.0f, 2.0f, 0.0f);
            vfx.emit(flames, b, kUp);
        } else {
            EmitterSpec mote = particles(1, EmitShape::Hemisphere, 13, {0.5f, 0.8f}, {0.05f, 0.08f}, 0.0f,
                                         {0.3f, 0.6f}, ramp_ember);
            mote.radius = 0.3f * h;
            vfx.emit(mote, b, kUp);
        }
        break;
    case brood: {
        EmitterSpec spore = particles(
            1, EmitShape::Hemisphere, 13, {0.6f, 1.0f}, {0.05f, 0.09f}, 0.0f, {0.1f, 0.3f},
            ramp(rgba(1.95, 3.25, 0.975, 1), 0.25f, rgba(1.5, 2.5, 0.75, 0.9), rgba(1.5, 2.5, 0.75, 0)));
        spore.radius = 0.4f * h;
        spore.accel = glm::vec3(0.0f, 0.4f, 0.0f);
        vfx.emit(spore, b, kUp);
        break;
    }
    case ember: {
        EmitterSpec flame = particles(1, EmitShape::Hemisphere, 6, {0.25f, 0.45f}, {0.15f, 0.25f}, 0.2f,
                                      {0.3f, 0.8f}, ramp_fire);
        flame.radius = 0.3f * h;
        flame.spin = 2.0f;
        flame.accel = glm::vec3(0.0f, 2.2f, 0.0f);
        vfx.emit(flame, b, kUp);
        EmitterSpec spark = particles(1, EmitShape::Hemisphere, 2, {0.4f, 0.7f}, {0.03f, 0.05f}, 0.0f,
                                      {0.8f, 1.8f}, ramp_ember);
        spark.mode = static_cast<std::uint8_t>(SpriteMode::Stretched);
        spark.stretch = 0.04f;
        spark.accel = glm::vec3(0.0f, 1.5f, 0.0f);
        vfx.emit(spark, b, kUp);
        break;
    }
    case ghost: {
        // Ethereal mist is twice as opaque and, at intervals of 0.04 s against 0.1 s, up to 2.5
        // times as frequent, so it looks about five times as dense.
        const float alpha = (state & aura_ethereal) != 0 ? 0.28f : 0.14f;
        EmitterSpec mist =
            particles(1, EmitShape::Hemisphere, 5, {0.6f, 1.0f}, {0.3f, 0.5f}, 2.0f, {0.1f, 0.4f},
                      ramp(rgba(0.7, 0.9, 1, 0), 0.3f, rgba(0.7, 0.9, 1, alpha), rgba(0.7, 0.9, 1, 0)));
        mist.blend = true;
        mist.radius = 0.3f * h;
        mist.spin = 0.8f;
        mist.accel = glm::vec3(0.0f, 0.3f, 0.0f);
        vfx.emit(mist, b, kUp);
        break;
    }
    case shaman: {
        // The glyph lives 0.45 s and is renewed about every 0.35 s, so the next one appears while
        // the last is still fading.
        vfx.emit(ground_glyph(0.45f, 1.3f, 1.05f, 1.2f,
                              ramp(rgba(0.6825, 1.95, 1.17, 1), 0.25f, rgba(0.525, 1.5, 0.9, 0.7),
                                   rgba(0.525, 1.5, 0.9, 0))),
                 feet, kUp);
        EmitterSpec motes =
            particles(2, EmitShape::Sphere, 13, {0.42f, 0.7f}, {0.048f, 0.08f}, 0.2f, {0.3f, 0.8f},
                      ramp(rgba(1.365, 3.9, 2.34, 1), 0.25f, rgba(1.05, 3, 1.8, 0.9), rgba(1.05, 3, 1.8, 0)));
        motes.drag = 3.0f;
        vfx.emit(motes, b, kUp);
        break;
    }
    case dust: {
        vfx.emit(smoke_puff(1, ramp_dust, 0.45f, 0.8f, 0.2f), pos, kUp);
        vfx.emit(dust_ring(1, {0.5f, 0.8f}, {0.25f, 0.4f}, 1.6f, {0.5f, 1.2f}, 2.5f, 0.0f),
                 pos + glm::vec3(0.0f, 0.1f, 0.0f), kUp);
        break;
    }
    case frost: {
        EmitterSpec mote =
            particles(1, EmitShape::Sphere, 8, {0.6f, 1.0f}, {0.05f, 0.09f}, 0.4f, {0.2f, 0.5f}, ramp_ice);
        mote.radius = 0.4f * h;
        mote.spin = 3.0f;
        // Ice motes sink, unlike the flames, spores and mist above, which are accelerated upwards.
        mote.accel = glm::vec3(0.0f, -0.6f, 0.0f);
        vfx.emit(mote, b, kUp);
        break;
    }
    case void_style:
        // Uses the same colour as this style's glow in aura_glow, as runes does below; change each
        // pair together.
        vfx.converge(b, 0.9f * h, 13, 0.09f, rgba(0.1575, 0.8925, 0.9975, 0.7), 0.45f);
        break;
    case boss:
        // With a life of 0.9 s and a burst every 0.25 s, three or four glyphs overlap and read as
        // one steady mark. boss_fire keeps the same sizes and timing in warmer colours and adds
        // flames.
        vfx.emit(ground_glyph(0.9f, 1.1f * h, 1.3f, 0.6f,
                              ramp(rgba(0.637, 1.82, 1.274, 0.6), 0.25f, rgba(0.49, 1.4, 0.98, 0.6),
                                   rgba(0.49, 1.4, 0.98, 0))),
                 feet, kUp);
        break;
    case boss_fire: {
        vfx.emit(ground_glyph(0.9f, 1.1f * h, 1.3f, 0.6f,
                              ramp(rgba(2.34, 0.819, 0.1872, 0.7), 0.25f, rgba(1.8, 0.63, 0.144, 0.6),
                                   rgba(1.8, 0.63, 0.144, 0))),
                 feet, kUp);
        EmitterSpec flames =
            particles(3, EmitShape::FlatRing, 6, {0.4f, 0.7f}, {0.3f, 0.5f}, 0.3f, {0.3f, 1.0f}, ramp_fire);
        flames.radius = 0.4f * h;
        flames.spin = 2.0f;
        flames.accel = glm::vec3(0.0f, 2.5f, 0.0f);
        vfx.emit(flames, pos + glm::vec3(0.0f, 0.1f, 0.0f), kUp);
        break;
    }
    case runes:
        vfx.converge(b, 0.7f * h, 2, 0.07f, rgba(0.3, 0.7125, 0.75, 0.45), 0.5f);
        break;
    default:
        break;
    }
}

} // namespace

// Packs the flags one to a byte: enraged and moving together give 0x01000001.
std::uint32_t aura_state_bits(bool enraged, bool ethereal, bool burrowed, bool moving) {
    return (enraged ? aura_enraged : 0u) | (ethereal ? aura_ethereal : 0u) | (burrowed ? aura_burrowed : 0u) |
           (moving ? aura_moving : 0u);
}

// The accumulator must belong to one enemy and survive between calls; sharing it would let enemies
// use up each other's time.
void vfx_enemy_aura(Vfx& vfx, std::uint8_t style, glm::vec3 position, float height, std::uint32_t state,
                    float dt, float& accumulator) {
    // At height 2 the point sits 0.6 up for brood and ghost and 1.0 up for the other styles.
    const float lift = (style == brood || style == ghost) ? 0.3f : 0.5f;
    const glm::vec3 b = position + glm::vec3(0.0f, lift * height, 0.0f);
    aura_glow(vfx, style, b, height, state);
    accumulator += dt;
    const float interval = aura_interval(style, state);
    // The interval is looked up afresh, so a state change acts at once: a calm rage enemy with 0.2
    // s gathered waits for 0.3, but bursts on this frame if it has just become enraged.
    if (interval == 0.0f || accumulator < interval)
        return;
    if (style == dust) {
        // Only a burrower on the move throws up dust.
        const std::uint32_t digging = aura_burrowed | aura_moving;
        // Both bits are required. Returning before the reset keeps the gathered time, so a waiting
        // burrower can burst on its first moving frame.
        if ((state & digging) != digging)
            return;
    }
    // The excess is dropped, so a long frame gives one burst and no backlog. At 60 frames a second
    // an interval of 0.04 s is met on the third frame, at 0.05 s, giving about 20 bursts a second
    // instead of 25.
    accumulator = 0.0f;
    aura_burst(vfx, style, position, b, height, state);
}

} // namespace ew

/*
 * Builds emitter specs and one-frame sprites for the level ambience and makes the random draws
 * that decide when and where they appear. emit_level_mist shows the full path: a chance test, a
 * point, a height, a spec, then the emission. A failed test stops after one draw.
 */
#include "visuals/environment/ambience_emission.hpp"

#include "ew/core/angles.hpp"
#include <cmath>
#include <numbers>

namespace ew {

namespace {} // namespace

EmitterSpec ambience_spec(ParticleLook look, std::uint32_t count, glm::vec2 life, glm::vec2 size,
                          float end_size, glm::vec2 speed, EmitShape shape, const ColourRun& colours) {
    EmitterSpec spec;
    spec.ramp = ColorRamp{colours.start, colours.mid, colours.end, colours.mid_at};
    spec.life[0] = life.x;
    spec.life[1] = life.y;
    spec.size[0] = size.x;
    spec.size[1] = size.y;
    spec.speed[0] = speed.x;
    spec.speed[1] = speed.y;
    spec.count = count;
    spec.size_end = end_size;
    spec.shape = shape;
    spec.sprite = look.sprite;
    spec.mode = look.orientation;
    spec.blend = look.pool == 1;
    return spec;
}

void emit_up(Vfx& vfx, const EmitterSpec& spec, glm::vec3 at) {
    vfx.emit(spec, at, glm::vec3(0.0f, 1.0f, 0.0f));
}

bool chance(Vfx& vfx, float probability) {
    return vfx.unit() < probability;
}

glm::vec3 random_offset(Vfx& vfx, float radius) {
    const float a = vfx.unit();
    const float b = vfx.unit();
    // The square root evens out the disc: b = 0.25 lands at half the radius, which encloses a
    // quarter of the area.
    const float r = radius * std::sqrt(b);
    return glm::vec3(std::cos(kTwoPi * a) * r, 0.0f, std::sin(kTwoPi * a) * r);
}

float random_height(Vfx& vfx, float h0, float spread) {
    const float c = vfx.unit();
    const float d = vfx.unit();
    // The cosine term stays within -1 and 1, so the result lies between h0 and h0 + spread: 0.35
    // to 0.6 for the mist.
    return h0 + spread * (0.5f + 0.5f * (std::cos(kTwoPi * c) * std::sqrt(d)));
}

VfxParticle frame_sprite(std::uint8_t sprite, std::uint8_t orientation, glm::vec4 colour, glm::vec3 at,
                         float size, float rotation) {
    VfxParticle p;
    p.ramp = ColorRamp{colour, colour, colour, 0.5f};
    p.pos = at;
    p.age = 0.0f;
    p.life = 1.0f;
    p.size = size;
    p.size_end = size;
    p.angle = rotation;
    p.sprite = sprite;
    p.mode = orientation;
    return p;
}

void emit_level_mist(Vfx& vfx, float dt, glm::vec3 focus, float rate, glm::vec4 colour) {
    // One test a frame means at most one puff a frame; a rate of 0.6 at 60 frames per second gives
    // a chance of 0.01.
    if (!chance(vfx, rate * dt))
        return;
    const glm::vec3 offset = random_offset(vfx, 20.0f);
    const float height = random_height(vfx, 0.35f, 0.25f);
    // The same hue at zero alpha, so the puff fades in and out without shifting colour.
    const glm::vec4 clear(colour.r, colour.g, colour.b, 0.0f);
    EmitterSpec spec = ambience_spec({4, 0, 1}, 1, {6.0f, 9.0f}, {2.5f, 4.0f}, 1.5f, {0.0f, 0.0f},
                                     EmitShape::Sphere, {clear, colour, clear, 0.3f});
    spec.spin = 0.05f;
    spec.velocity = glm::vec3(0.25f, 0.0f, 0.1f);
    emit_up(vfx, spec, glm::vec3(focus.x + offset.x, height, focus.z + offset.z));
}

} // namespace ew

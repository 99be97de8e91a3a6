#include "visuals/vfx/presets/world_effects.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "ew/core/angles.hpp"
#include "visuals/vfx/presets/effect_ramps.hpp"
#include "visuals/vfx/presets/preset_blocks.hpp"

namespace ew {

namespace {

struct ThemeMist {
    std::string_view theme;
    LevelMist mist;
};

const std::array<ThemeMist, 4> theme_mists = {{
    {"graveyard", {3.5f, glm::vec4(0.7f, 0.76f, 0.85f, 0.25f)}},
    {"swamp", {3.0f, glm::vec4(0.62f, 0.68f, 0.55f, 0.22f)}},
    {"sunken", {2.0f, glm::vec4(0.6f, 0.8f, 0.8f, 0.18f)}},
    {"storm", {2.0f, glm::vec4(0.6f, 0.66f, 0.75f, 0.2f)}},
}};

} // namespace

void vfx_synergy_link(Vfx& vfx, glm::vec3 p, float h) {
    const glm::vec3 o = p + glm::vec3(0.0f, h, 0.0f);
    const glm::vec3 violet(2.028f, 1.43f, 2.6f);
    emit_ground_shock(vfx, violet, 0.9f, 0.42f, 0.6f, p);
    EmitterSpec glyph = particles(1, EmitShape::Sphere, 9, {1.3f, 1.3f}, {2.08f, 2.6f}, 1.08f, {0.0f, 0.0f},
                                  held_ramp(rgba(violet, 0.9f)));
    glyph.mode = static_cast<std::uint8_t>(SpriteMode::Ground);
    vfx.emit(glyph, at_height(p, scorch_height), kUp);
    vfx.emit(rising_sparks(24, 3.6f, 0.6f, ramp_violet_spark), at_height(p, 0.41f), kUp);
    emit_flash_pair(vfx, glm::vec3(0.507f, 0.3575f, 0.65f), 1.4f, 0.35f, o, 0.9f);
    vfx.push_light(o, eng::Color::srgb(0.75f, 0.55f, 1.0f), 30000.0f, 5.0f, 0.4f);
}

std::optional<LevelMist> level_mist(std::string_view theme) {
    for (const ThemeMist& entry : theme_mists)
        if (entry.theme == theme)
            return entry.mist;
    return std::nullopt;
}

void vfx_level_ambient(Vfx& vfx, float dt, float centre_x, float centre_z, float rate, glm::vec4 color) {
    if (!(vfx.unit() < dt * rate))
        return;
    const float e = vfx.unit();
    const float f = vfx.unit();
    const float g = vfx.unit();
    const float l = vfx.unit();
    const float reach = 20.0f * std::sqrt(f);
    const glm::vec3 origin(centre_x + reach * std::cos(kTwoPi * e),
                           0.35f + 0.25f * (0.5f + 0.5f * std::cos(kTwoPi * g) * std::sqrt(l)),
                           centre_z + reach * std::sin(kTwoPi * e));
    const glm::vec3 rgb(color);
    EmitterSpec sheet = particles(1, EmitShape::Sphere, 4, {6.0f, 9.0f}, {2.5f, 4.0f}, 1.5f, {0.0f, 0.0f},
                                  ramp(rgba(rgb, 0.0f), 0.3f, rgba(rgb, color.a), rgba(rgb, 0.0f)));
    sheet.blend = true;
    sheet.spin = 0.05f;
    sheet.velocity = glm::vec3(0.25f, 0.0f, 0.1f);
    vfx.emit(sheet, origin, kUp);
}

glm::vec3 firework_color(std::uint32_t n) {
    switch (n % 4) {
    case 0:
        return glm::vec3(6.0f, 4.5f, 1.8f);
    case 1:
        return glm::vec3(6.0f, 1.8f, 1.32f);
    case 2:
        return glm::vec3(2.7f, 4.2f, 6.0f);
    default:
        return glm::vec3(3.0f, 5.0f, 2.5f);
    }
}

void vfx_firework(Vfx& vfx, glm::vec3 q, std::uint32_t n) {
    const glm::vec3 c = firework_color(n);
    EmitterSpec sparks = particles(70, EmitShape::Sphere, 2, {1.0f, 1.6f}, {0.06f, 0.1f}, 0.0f, {4.0f, 6.0f},
                                   ramp(rgba(8, 8, 8, 1), 0.25f, rgba(c, 1.0f), rgba(0.5f * c, 0.0f)));
    sparks.mode = static_cast<std::uint8_t>(SpriteMode::Stretched);
    sparks.accel = glm::vec3(0.0f, -2.5f, 0.0f);
    sparks.drag = 1.4f;
    sparks.stretch = 0.06f;
    vfx.emit(sparks, q, kUp);
    EmitterSpec glitter =
        particles(30, EmitShape::Sphere, 13, {0.6f, 1.2f}, {0.05f, 0.08f}, 0.0f, {1.0f, 3.5f}, ramp_glitter);
    glitter.accel = glm::vec3(0.0f, -1.5f, 0.0f);
    glitter.drag = 1.0f;
    vfx.emit(glitter, q, kUp);
    emit_flash_pair(vfx, c / 4.0f, 2.4f, 0.25f, q);
    const glm::vec4 light = 0.15f * glm::vec4(c, 1.0f);
    vfx.push_light(q, eng::Color::linear(light.r, light.g, light.b, light.a), 80000.0f, 14.0f, 0.5f);
}

void vfx_keep_ruin(Vfx& vfx, glm::vec3 q) {
    vfx.emit(smoke_puff(3, ramp_black_smoke, 1.0f, 3.0f, 1.6f), q + glm::vec3(0.0f, 1.6f, 0.0f), kUp);
    EmitterSpec flames =
        particles(3, EmitShape::Cone, 6, {0.5f, 0.9f}, {0.6f, 1.0f}, 0.4f, {0.6f, 1.4f}, ramp_fire);
    flames.spread = 0.4f;
    flames.radius = 0.9f;
    vfx.emit(flames, q + glm::vec3(0.0f, 0.9f, 0.0f), kUp);
    EmitterSpec embers =
        particles(4, EmitShape::Cone, 2, {1.2f, 2.0f}, {0.03f, 0.05f}, 0.0f, {1.0f, 2.5f}, ramp_ember);
    embers.spread = 0.6f;
    embers.mode = static_cast<std::uint8_t>(SpriteMode::Stretched);
    embers.radius = 0.8f;
    embers.accel = glm::vec3(0.0f, 0.6f, 0.0f);
    embers.stretch = 0.04f;
    vfx.emit(embers, q + glm::vec3(0.0f, 1.2f, 0.0f), kUp);
}

bool step_finale_show(Vfx& vfx, FinaleClock& clock, bool victory, glm::vec3 keep, float dt) {
    clock.time += dt;
    if (clock.time < clock.next)
        return false;
    const float t = clock.time;
    // The variation number saturates rather than wrapping after a very long defeat screen.
    const float hundredths = 100.0f * t;
    const std::uint32_t f = !(hundredths > 0.0f)          ? 0u
                            : hundredths >= 4294967296.0f ? std::numeric_limits<std::uint32_t>::max()
                                                          : static_cast<std::uint32_t>(hundredths);
    const float a = static_cast<float>(f * 37 % 60) / 10.0f - 3.0f;
    const float b = static_cast<float>(f * 53 % 60) / 10.0f - 3.0f;
    if (victory) {
        if (!(t < 9.0f))
            return false;
        vfx_firework(vfx, keep + glm::vec3(a, static_cast<float>(f % 3) + 5.0f, b), f);
        clock.next = t + 0.35f + static_cast<float>(f * 7 % 5) * 0.08f;
        return true;
    }
    vfx_keep_ruin(vfx, keep + glm::vec3(0.3f * a, 0.0f, 0.3f * b));
    clock.next = t + 0.25f;
    return true;
}

} // namespace ew

/*
 * Emits short-lived particles around the camera's focus, a few per frame. Each frame runs up to
 * four layers in turn: wind, cloud shadow, mote and the theme's special. A layer usually makes a
 * rate test scaled by the frame time, draws a random spot, fills an emitter spec and hands it to
 * the effect state. That state also supplies the random numbers, so the order of the layers and of
 * the draws inside them decides what appears. Themes are matched by exact name.
 */
#include "visuals/environment/theme_ambience.hpp"

#include <cmath>
#include <numbers>

#include "ew/core/angles.hpp"
#include "ew/sim/sim/sim.hpp"
#include "visuals/environment/ambience_emission.hpp"

namespace ew {

namespace {

glm::vec4 rgba(glm::vec3 c, float a) {
    return glm::vec4(c, a);
}

// A rate test, then a point within `radius` of the focus at a random height.
std::optional<glm::vec3> rate_point(Vfx& vfx, float dt, float rate, glm::vec3 focus, float radius, float h0,
                                    float spread) {
    // Rates are per second. One test yields at most one point per frame, so a rate above the frame
    // rate cannot be reached by a single call.
    if (!chance(vfx, rate * dt))
        return std::nullopt;
    const glm::vec3 offset = random_offset(vfx, radius);
    const float height = random_height(vfx, h0, spread);
    // Only x and z follow the focus; the height comes from h0 and spread alone, whatever focus.y
    // is.
    return glm::vec3(focus.x + offset.x, height, focus.z + offset.z);
}

void emit_weather(float dt, glm::vec3 f, Vfx& vfx) {
    // Rounding up gives every frame with time in it at least one cloud: 0.005 s gives 0.3, so 1,
    // and 0.02 s gives 1.2, so 2. A stopped clock gives none.
    const int dust = dt > 0.0f ? static_cast<int>(std::ceil(60.0f * dt)) : 0;
    EmitterSpec cloud = ambience_spec(
        {12, 0, 1}, 1, {1.5f, 2.5f}, {1.2f, 2.4f}, 1.6f, {0.0f, 0.0f}, EmitShape::Sphere,
        {{0.85f, 0.7f, 0.5f, 0.0f}, {0.8f, 0.66f, 0.46f, 0.35f}, {0.75f, 0.62f, 0.44f, 0.0f}, 0.2f});
    cloud.spin = 0.3f;
    cloud.velocity = glm::vec3(5.5f, 0.2f, 1.8f);
    for (int i = 0; i < dust; ++i) {
        const glm::vec3 offset = random_offset(vfx, 22.0f);
        // The folded cosine times the root is the distance of a random disc point from an axis:
        // between 0 and 1 and densest near 0. Dust therefore gathers low, from 0.3 to 2.8 above
        // the focus.
        const float c = vfx.unit();
        const float d = vfx.unit();
        const float height = f.y + 0.3f + 2.5f * std::fabs(std::cos(kTwoPi * c) * std::sqrt(d));
        emit_up(vfx, cloud, glm::vec3(f.x + offset.x, height, f.z + offset.z));
    }
    if (chance(vfx, 25.0f * dt)) {
        const glm::vec3 offset = random_offset(vfx, 18.0f);
        const glm::vec3 streak_colour(1.35f, 1.2f, 0.9f);
        EmitterSpec streak = ambience_spec(
            {2, 1, 0}, 1, {0.6f, 1.0f}, {0.02f, 0.04f}, 1.0f, {0.0f, 0.0f}, EmitShape::Sphere,
            {rgba(streak_colour, 0.0f), rgba(streak_colour, 0.8f), rgba(streak_colour, 0.0f), 0.2f});
        streak.stretch = 0.05f;
        // The streaks use the dust's wind direction at 1.6 times its speed (5.5 becomes 8.8), so
        // both layers read as one wind. Change the two velocities together.
        streak.velocity = glm::vec3(8.8f, 0.32f, 2.88f);
        emit_up(vfx, streak, glm::vec3(f.x + offset.x, f.y + 0.6f, f.z + offset.z));
    }
}

// Shadows are rare but live 26 to 32 s, so at 0.35 per second about ten overlap once the scene has
// settled.
void emit_cloud_shadow(float dt, glm::vec3 f, Vfx& vfx) {
    if (!chance(vfx, 0.35f * dt))
        return;
    const glm::vec3 offset = random_offset(vfx, 22.0f);
    EmitterSpec shadow = ambience_spec(
        {4, 2, 1}, 1, {26.0f, 32.0f}, {8.0f, 13.0f}, 1.15f, {0.0f, 0.0f}, EmitShape::Sphere,
        {{0.0f, 0.0f, 0.02f, 0.0f}, {0.0f, 0.0f, 0.02f, 0.32f}, {0.0f, 0.0f, 0.02f, 0.0f}, 0.5f});
    shadow.spin = 0.02f;
    shadow.velocity = glm::vec3(0.8f, 0.0f, 0.4f);
    // Starts upwind of the drawn spot: at 0.8 and 0.4 per second the shift of 9 and 4.5 takes
    // 11.25 s to cover, well within the shadow's life. The height is a fixed 0.3 and does not
    // follow the focus.
    emit_up(vfx, shadow, glm::vec3(f.x + offset.x - 9.0f, 0.3f, f.z + offset.z - 4.5f));
}

void emit_mote(float dt, glm::vec3 f, const std::array<glm::vec3, 3>& palette, Vfx& vfx) {
    const auto at = rate_point(vfx, dt, 2.5f, f, 18.0f, 2.5f, 1.5f);
    if (!at)
        return;
    const float e1 = vfx.unit();
    const float e2 = vfx.unit();
    // The same folded disc draw picks the colour, which favours the first entry (about 42 % of
    // motes). With e1 = 0 and e2 = 0.25 it is 0.5, times 2.99 is 1.495, so index 1. The factor
    // stays below 3 so that a full 1 still gives index 2.
    const auto index =
        static_cast<std::size_t>(std::floor(2.99f * std::fabs(std::cos(kTwoPi * e1) * std::sqrt(e2))));
    const glm::vec3 c = palette[std::min<std::size_t>(index, 2)];
    EmitterSpec mote =
        ambience_spec({19, 0, 1}, 1, {6.0f, 8.0f}, {0.09f, 0.13f}, 1.0f, {0.1f, 0.3f}, EmitShape::Sphere,
                      {rgba(c, 0.0f), rgba(c, 1.0f), rgba(0.9f * c, 0.0f), 0.08f});
    mote.drag = 0.1f;
    mote.spin = 3.5f;
    mote.velocity = glm::vec3(0.55f, -0.45f, 0.28f);
    emit_up(vfx, mote, *at);
}

// Specials: an emission at a random spot at `rate`; every field not set by the caller is zero,
// the end size included.
void special(Vfx& vfx, float dt, glm::vec3 f, float rate, float radius, float h0, float spread,
             const EmitterSpec& spec) {
    if (const auto at = rate_point(vfx, dt, rate, f, radius, h0, spread))
        emit_up(vfx, spec, *at);
}

EmitterSpec spark(ParticleLook look, glm::vec2 life, glm::vec2 size, glm::vec2 speed,
                  const ColourRun& colours) {
    // One particle per emission with an end size of zero, so sparks shrink away as well as
    // following their colour run.
    return ambience_spec(look, 1, life, size, 0.0f, speed, EmitShape::Sphere, colours);
}

// Only the ember rate differs between the callers; the ash keeps falling at 6 per second. Embers
// accelerate upwards from near the ground while ash sinks from higher up, so the two cross.
void ember_and_ash(Vfx& vfx, float dt, glm::vec3 f, float ember_rate) {
    EmitterSpec ember =
        spark({2, 1, 0}, {2.0f, 3.5f}, {0.03f, 0.05f}, {0.5f, 1.2f},
              {{7.0f, 5.6f, 2.8f, 1.0f}, {4.0f, 1.4f, 0.2f, 1.0f}, {1.6f, 0.2f, 0.0f, 0.0f}, 0.5f});
    ember.accel = glm::vec3(0.2f, 0.3f, 0.0f);
    ember.stretch = 0.04f;
    special(vfx, dt, f, ember_rate, 18.0f, 0.2f, 0.8f, ember);
    EmitterSpec ash =
        spark({13, 0, 1}, {4.0f, 6.0f}, {0.04f, 0.07f}, {0.0f, 0.0f},
              {{0.3f, 0.28f, 0.27f, 0.0f}, {0.28f, 0.26f, 0.25f, 0.8f}, {0.25f, 0.24f, 0.23f, 0.0f}, 0.2f});
    ash.spin = 1.0f;
    ash.velocity = glm::vec3(0.3f, -1.0f, 0.1f);
    special(vfx, dt, f, 6.0f, 18.0f, 4.0f, 3.0f, ash);
}

// Exactly one branch runs per frame. Rates and heights are tuned per theme, and mist, where a
// theme has it, is emitted apart from the sparks.
void emit_special(float dt, glm::vec3 f, std::string_view theme, Vfx& vfx) {
    if (theme == "graveyard") {
        emit_level_mist(vfx, dt, f, 3.5f, {0.7f, 0.76f, 0.85f, 0.25f});
        special(
            vfx, dt, f, 1.5f, 16.0f, 0.6f, 1.2f,
            spark({0, 0, 0}, {3.0f, 5.0f}, {0.25f, 0.4f}, {0.2f, 0.4f},
                  {{1.8f, 2.85f, 3.0f, 0.0f}, {1.65f, 2.7f, 3.0f, 0.9f}, {1.0f, 1.6f, 2.0f, 0.0f}, 0.5f}));
    } else if (theme == "sunken") {
        emit_level_mist(vfx, dt, f, 2.0f, {0.6f, 0.8f, 0.8f, 0.18f});
        special(
            vfx, dt, f, 5.0f, 16.0f, 0.3f, 0.7f,
            spark({13, 0, 0}, {2.5f, 4.0f}, {0.04f, 0.07f}, {0.2f, 0.4f},
                  {{1.56f, 3.9f, 3.51f, 1.0f}, {1.2f, 3.0f, 2.7f, 1.0f}, {1.2f, 3.0f, 2.7f, 0.0f}, 0.25f}));
    } else if (theme == "swamp") {
        emit_level_mist(vfx, dt, f, 3.0f, {0.62f, 0.68f, 0.55f, 0.22f});
        EmitterSpec fly =
            spark({13, 0, 0}, {2.0f, 3.5f}, {0.05f, 0.08f}, {0.2f, 0.5f},
                  {{4.0f, 5.0f, 1.5f, 0.0f}, {3.75f, 5.0f, 1.5f, 1.0f}, {2.8f, 4.0f, 1.2f, 0.0f}, 0.5f});
        fly.drag = 0.2f;
        special(vfx, dt, f, 6.0f, 16.0f, 0.5f, 1.5f, fly);
    } else if (theme == "ruins") {
        EmitterSpec dust =
            spark({13, 0, 0}, {4.0f, 6.0f}, {0.025f, 0.045f}, {0.05f, 0.15f},
                  {{1.6f, 1.44f, 1.12f, 0.0f}, {1.6f, 1.44f, 1.12f, 0.7f}, {1.0f, 0.9f, 0.7f, 0.0f}, 0.3f});
        dust.velocity = glm::vec3(0.35f, 0.05f, 0.15f);
        special(vfx, dt, f, 4.0f, 18.0f, 0.5f, 2.5f, dust);
    } else if (theme == "frost") {
        EmitterSpec snow =
            spark({8, 0, 1}, {5.0f, 7.0f}, {0.06f, 0.11f}, {0.0f, 0.0f},
                  {{1.2f, 1.2f, 1.2f, 0.0f}, {1.2f, 1.2f, 1.2f, 0.9f}, {1.0f, 1.0f, 1.0f, 0.0f}, 0.1f});
        snow.spin = 1.5f;
        // Falling at 1.3 for 5 to 7 s covers 6.5 to 9.1 units, so speed, life and starting height
        // have to be tuned together.
        snow.velocity = glm::vec3(0.4f, -1.3f, 0.2f);
        special(vfx, dt, f, 22.0f, 20.0f, 6.0f, 3.0f, snow);
    } else if (theme == "storm") {
        EmitterSpec rain = spark(
            {2, 1, 1}, {0.6f, 0.8f}, {0.012f, 0.018f}, {0.0f, 0.0f},
            {{0.9f, 0.984f, 1.14f, 0.0f}, {0.9f, 0.984f, 1.14f, 0.5f}, {0.7f, 0.78f, 0.9f, 0.0f}, 0.15f});
        rain.stretch = 0.09f;
        // In its 0.6 to 0.8 s a drop falls 8.4 to 11.2 units; a shorter life would end it in
        // mid-air.
        rain.velocity = glm::vec3(2.0f, -14.0f, 1.0f);
        // Three separate tests allow up to three drops a frame. At 60 frames per second each
        // passes half the time, about 90 drops per second, which a single test could not deliver.
        for (int i = 0; i < 3; ++i)
            special(vfx, dt, f, 30.0f, 20.0f, 7.0f, 3.0f, rain);
        // Lightning is a brief light high above the field with no particle of its own, on average
        // once in about 8 s.
        if (const auto at = rate_point(vfx, dt, 0.12f, f, 30.0f, 14.0f, 6.0f))
            vfx.push_light(*at, eng::Color::linear(0.75f, 0.82f, 1.0f, 1.0f), 4000000.0f, 90.0f, 0.18f);
        emit_level_mist(vfx, dt, f, 2.0f, {0.6f, 0.66f, 0.75f, 0.2f});
    } else if (theme == "desert" || theme == "canyon") {
        EmitterSpec sand =
            spark({13, 0, 0}, {3.0f, 5.0f}, {0.03f, 0.05f}, {0.0f, 0.0f},
                  {{1.5f, 1.35f, 1.05f, 0.0f}, {1.5f, 1.35f, 1.05f, 0.7f}, {1.0f, 0.9f, 0.7f, 0.0f}, 0.3f});
        sand.velocity = glm::vec3(0.6f, 0.05f, 0.2f);
        special(vfx, dt, f, 5.0f, 18.0f, 0.4f, 2.1f, sand);
    } else if (theme == "hell") {
        ember_and_ash(vfx, dt, f, 14.0f);
    } else if (theme == "volcano") {
        ember_and_ash(vfx, dt, f, 7.0f);
    } else if (theme == "crystal" || theme == "void") {
        // Both themes share one spec and differ only in k. Sparks start at 1.3 times k and settle
        // to it before fading.
        const glm::vec3 k = theme == "crystal" ? glm::vec3(3.2f, 2.4f, 4.0f) : glm::vec3(1.6f, 3.6f, 4.0f);
        special(vfx, dt, f, 6.0f, 16.0f, 0.3f, 2.2f,
                spark({13, 0, 0}, {2.5f, 4.0f}, {0.04f, 0.07f}, {0.2f, 0.5f},
                      {rgba(1.3f * k, 1.0f), rgba(k, 1.0f), rgba(k, 0.0f), 0.25f}));
    } else {
        // Themes without a branch of their own land here, among them verdant and sky, and so does
        // an unknown name.
        EmitterSpec glint =
            spark({13, 0, 0}, {4.0f, 6.0f}, {0.025f, 0.045f}, {0.05f, 0.15f},
                  {{2.0f, 1.9f, 1.5f, 0.0f}, {2.0f, 1.9f, 1.5f, 0.8f}, {1.5f, 1.425f, 1.125f, 0.0f}, 0.3f});
        glint.velocity = glm::vec3(0.3f, 0.08f, 0.15f);
        special(vfx, dt, f, 4.0f, 18.0f, 0.5f, 2.5f, glint);
    }
}

} // namespace

// Independent of the mote palettes: frost, desert and canyon have shadows but no motes, swamp has
// motes but no shadows.
bool has_cloud_shadows(std::string_view theme) {
    return theme == "sky" || theme == "frost" || theme == "desert" || theme == "canyon" || theme == "verdant";
}

// An empty result is what makes the caller skip the mote layer, so a theme gains motes simply by
// getting a palette here.
std::optional<std::array<glm::vec3, 3>> mote_palette(std::string_view theme) {
    using P = std::array<glm::vec3, 3>;
    if (theme == "verdant" || theme == "sky")
        return P{{{0.45f, 0.6f, 0.18f}, {0.75f, 0.62f, 0.15f}, {0.8f, 0.42f, 0.12f}}};
    if (theme == "swamp" || theme == "sunken")
        return P{{{0.4f, 0.48f, 0.2f}, {0.5f, 0.45f, 0.2f}, {0.38f, 0.4f, 0.22f}}};
    if (theme == "ruins")
        return P{{{0.7f, 0.5f, 0.18f}, {0.6f, 0.38f, 0.14f}, {0.5f, 0.55f, 0.2f}}};
    if (theme == "graveyard")
        return P{{{0.45f, 0.32f, 0.18f}, {0.35f, 0.26f, 0.16f}, {0.5f, 0.4f, 0.22f}}};
    return std::nullopt;
}

// Both conditions must hold for the same modifier, and the first match decides. A level without
// modifiers is never windy.
bool weather_active(const sim::LevelConfig& level, const sim::Sim& battle) {
    for (const sim::LevelModifier& m : level.modifiers)
        if (m.kind.tag() == 0 && battle.modifier_waves_active(m))
            return true;
    return false;
}

// Wind is independent of the theme: it adds to the theme's own layers and replaces none of them.
void emit_theme_ambience(float dt, glm::vec3 focus, std::string_view theme, bool windy, Vfx& vfx) {
    if (windy)
        emit_weather(dt, focus, vfx);
    if (has_cloud_shadows(theme))
        emit_cloud_shadow(dt, focus, vfx);
    if (const auto palette = mote_palette(theme))
        emit_mote(dt, focus, *palette, vfx);
    emit_special(dt, focus, theme, vfx);
}

// Works out the wind flag from the level and the battle, then runs the overload above.
void emit_theme_ambience(float dt, glm::vec3 focus, std::string_view theme, const sim::LevelConfig& level,
                         const sim::Sim& battle, Vfx& vfx) {
    emit_theme_ambience(dt, focus, theme, weather_active(level, battle), vfx);
}

} // namespace ew

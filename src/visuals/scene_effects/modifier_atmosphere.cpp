/*
 * Shifts a level's sun, ambient light, clear colour and fog while an eclipse or a range modifier
 * is in force. Each frame the battle's active modifiers set two on/off targets, two blends kept
 * between runs step toward them, and the look worked out from the palette and the blends is
 * written into the world. The system has to run after the level lighting, whose ambient write it
 * detects and covers, and before the sky dome is tinted.
 */
#include "visuals/scene_effects/modifier_atmosphere.hpp"

#include <algorithm>

#include "eng/app/app.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/camera.hpp"
#include "eng/render/lights.hpp"
#include "eng/render/render_components.hpp"
#include "eng/time/time.hpp"
#include "state/battle_resources.hpp"
#include "visuals/environment/environment_animation.hpp"
#include "visuals/environment/level_fx.hpp"
#include "visuals/environment/level_lighting.hpp"

namespace ew {

namespace {

constexpr Srgba eclipse_tint{0.55f, 0.45f, 0.9f, 1.0f};
constexpr Srgba eclipse_sky{0.1f, 0.06f, 0.2f, 1.0f};
constexpr Srgba haze_tint{0.82f, 0.68f, 0.5f, 1.0f};

// Eased on the sRGB components, as a painter would mix them.
Srgba mix(Srgba a, Srgba b, float w) {
    return {a.r + (b.r - a.r) * w, a.g + (b.g - a.g) * w, a.b + (b.b - a.b) * w, a.a + (b.a - a.a) * w};
}

} // namespace

ActiveLooks active_looks(const sim::Sim& battle) {
    ActiveLooks looks;
    // Without a config, or with a level past the list, there are no modifiers to read; both looks
    // count as off, so a blend still up fades out.
    if (battle.config == nullptr || battle.level >= battle.config->levels.size())
        return looks;
    for (const sim::LevelModifier& m : battle.level_config().modifiers) {
        // A modifier outside its waves is passed over, which is what starts the fade-out when its
        // waves end.
        if (!battle.modifier_waves_active(m))
            continue;
        if (std::holds_alternative<sim::ModifierKind::Eclipse>(m.kind.value))
            looks.eclipse = true;
        if (std::holds_alternative<sim::ModifierKind::TowerRange>(m.kind.value))
            looks.haze = true;
    }
    return looks;
}

float step_blend(float blend, bool active, float dt) {
    // A full fade takes 1 / 0.6, about 1.67 seconds. With dt = 0.1 a blend of 0.97 moves to 1.03
    // and is clamped to 1, so it comes to rest on an exact value and the caller's comparison with
    // the previous frame then reports no movement.
    const float moved = active ? blend + 0.6f * dt : blend - 0.6f * dt;
    return std::clamp(moved, 0.0f, 1.0f);
}

AtmosphereLook atmosphere_look(const terrain::ThemePalette& p, float e, float g) {
    AtmosphereLook look;
    // The two dimmings multiply: with both blends at 1 the sun keeps 1.15 * 0.55 * 0.7, about 0.44
    // of the palette's illuminance.
    look.sun_illuminance = p.sun_illuminance * 1.15f * (1.0f - 0.45f * e) * (1.0f - 0.3f * g);
    // The haze is mixed over the colour the eclipse has already tinted, so swapping the two mixes
    // would change the result when both are up.
    look.sun_colour = srgb_colour(mix(mix(p.sun_color, eclipse_tint, 0.55f * e), haze_tint, 0.3f * g));
    look.ambient_brightness = p.ambient_brightness * 0.8f * (1.0f - 0.1f * e);
    look.ambient_colour = srgb_colour(mix(p.ambient_color, eclipse_tint, 0.5f * e));
    look.clear_colour = srgb_colour(mix(mix(p.sky_color, eclipse_sky, 0.5f * e), haze_tint, 0.55f * g));
    // A palette start of 30 becomes 21 at g = 0.5 and 12 at g = 1.
    look.fog_start = p.fog_start + (12.0f - p.fog_start) * g;
    look.fog_end = p.fog_end + (55.0f - p.fog_end) * g;
    return look;
}

void apply_atmosphere_look(eng::World& world, const AtmosphereLook& look) {
    world.query<eng::DirectionalLight>().each([&](eng::DirectionalLight& sun) {
        sun.illuminance = look.sun_illuminance;
        sun.color = look.sun_colour;
    });
    world.insert_resource(eng::AmbientLight{look.ambient_colour, look.ambient_brightness});
    const auto* clear = world.get_resource<const eng::ClearColor>();
    if (clear == nullptr || clear->color != look.clear_colour)
        world.insert_resource(eng::ClearColor{look.clear_colour});
    world.query<eng::Camera3d>().each([&](eng::Camera3d& view) {
        if (!view.camera.fog)
            return;
        view.camera.fog->color = look.clear_colour;
        view.camera.fog->falloff = eng::FogLinear{look.fog_start, look.fog_end};
    });
}

void blend_modifier_atmosphere(eng::World& world, eng::Local<AtmosphereBlends> blends) {
    const auto* spots = world.get_resource<const LevelFx>();
    const auto* battle = world.get_resource<const SimResource>();
    if (spots == nullptr || battle == nullptr)
        return;
    // The level lighting writes the ambient light every time it runs; this system's own writes
    // are older than its next run, so only the lighting's rewrites show here.
    const bool relit = world.resource_changed<eng::AmbientLight>();
    const float dt = world.resource<const eng::Time>().delta_secs();
    const ActiveLooks looks = active_looks(*battle);
    const AtmosphereBlends before = *blends;
    blends->eclipse_blend = step_blend(before.eclipse_blend, looks.eclipse, dt);
    blends->haze_blend = step_blend(before.haze_blend, looks.haze, dt);
    const bool moved = *blends != before;
    // With both looks gone the lighting's own values are the atmosphere's, to the bit.
    const bool tinted = blends->eclipse_blend > 0.0f || blends->haze_blend > 0.0f;
    // The frame in which a blend reaches 0 still counts as moved, so the untinted look is written
    // once before the system goes quiet.
    if (!moved && !(relit && tinted))
        return;
    const terrain::ThemePalette palette = terrain::theme_palette(spots->theme);
    apply_atmosphere_look(world, atmosphere_look(palette, blends->eclipse_blend, blends->haze_blend));
}

void add_modifier_atmosphere(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(blend_modifier_atmosphere))
        .after(apply_level_lighting)
        .before(tint_sky_dome);
}

} // namespace ew

/*
 * Turns a theme's palette into one LevelLight value and writes that value into the world. Building
 * the value touches no world state; apply_level_lighting does the reading and writing, putting the
 * clear colour and ambient light in resources, the sun on the directional lights, and bloom, fog
 * and occlusion on the cameras. It writes only on a call that sees the level state or the settings
 * changed, so a light or camera spawned afterwards is not touched here until the next change.
 */
#include "visuals/environment/level_lighting.hpp"

#include <algorithm>

#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/lights.hpp"
#include "eng/render/render_components.hpp"
#include "eng/transform/transform.hpp"
#include "save/save_data.hpp"
#include "state/battle_resources.hpp"
#include "visuals/environment/level_theme.hpp"

namespace ew {

eng::Color srgb_colour(Srgba c) {
    return eng::Color::srgb(c.r, c.g, c.b, c.a);
}

glm::quat sun_rotation(float sun_pitch) {
    return glm::angleAxis(0.7f, glm::vec3(0.0f, 1.0f, 0.0f)) *
           glm::angleAxis(sun_pitch * 0.74f, glm::vec3(1.0f, 0.0f, 0.0f));
}

LevelLight level_light(const terrain::ThemePalette& palette) {
    LevelLight light;
    light.clear_colour = srgb_colour(palette.sky_color);
    light.ambient_colour = srgb_colour(palette.ambient_color);
    light.ambient_brightness = palette.ambient_brightness * 0.8f;
    light.sun_colour = srgb_colour(palette.sun_color);
    light.sun_illuminance = palette.sun_illuminance * 1.15f;
    light.sun_rotation = sun_rotation(palette.sun_pitch);
    light.bloom_intensity = palette.bloom_intensity;
    eng::Color towards_sun = srgb_colour(palette.sun_color);
    towards_sun.a = 0.25f;
    // Fog in the clear colour lets distant ground fade into the background instead of standing out
    // against it.
    light.fog.color = light.clear_colour;
    light.fog.directional_light_color = towards_sun;
    light.fog.directional_light_exponent = 20.0f;
    light.fog.falloff = eng::FogLinear{palette.fog_start, palette.fog_end};
    return light;
}

std::optional<eng::ScreenSpaceAmbientOcclusion> level_occlusion(bool high_graphics) {
    if (!high_graphics)
        return std::nullopt;
    return eng::ScreenSpaceAmbientOcclusion{eng::SsaoQuality::Medium, 0.25f};
}

void apply_level_lighting(eng::World& world) {
    const bool level_changed = world.resource_changed<LevelState>();
    const bool settings_changed = world.resource_changed<GameSettings>();
    if (!level_changed && !settings_changed)
        return;
    const GameSettings settings =
        world.has_resource<GameSettings>() ? world.resource<const GameSettings>() : GameSettings{};
    const LevelLight light = level_light(terrain::theme_palette(current_level_theme(world)));
    // Rewritten only when different, so the sky tint does not redo its work for nothing.
    const auto* clear = world.get_resource<const eng::ClearColor>();
    if (clear == nullptr || clear->color != light.clear_colour)
        world.insert_resource(eng::ClearColor{light.clear_colour});
    world.insert_resource(eng::AmbientLight{light.ambient_colour, light.ambient_brightness});
    world.query<eng::DirectionalLight, eng::Transform>().each(
        [&](eng::DirectionalLight& sun, eng::Transform& at) {
            sun.color = light.sun_colour;
            sun.illuminance = light.sun_illuminance;
            sun.shadows_enabled = settings.nature_shadows_enabled;
            at = eng::Transform::from_rotation(light.sun_rotation);
        });
    const auto occlusion = level_occlusion(settings.high_graphics);
    world.query<eng::Camera3d>().each([&](eng::Camera3d& view) {
        if (!view.camera.bloom)
            return;
        view.camera.bloom->intensity = light.bloom_intensity;
        view.camera.fog = light.fog;
        // Assigned even when empty, so switching high graphics off also clears the occlusion set
        // by an earlier call.
        view.camera.ssao = occlusion;
    });
}

} // namespace ew

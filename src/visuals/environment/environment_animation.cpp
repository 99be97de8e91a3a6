/*
 * Moves the scenery by recomputing each value from the elapsed game time, so nothing builds up
 * from frame to frame. Small pure functions hold the formulas, and the systems below them write
 * the results into transforms and materials. The sky dome is the exception, as it follows the
 * clear colour and not the clock. A missing clock counts as time zero, and a missing asset store
 * makes a system do nothing.
 */
#include "visuals/environment/environment_animation.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "eng/assets/assets.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/render_components.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/transform.hpp"
#include "visuals/environment/sky_dome.hpp"
#include "visuals/terrain/terrain_material.hpp"

namespace ew {

namespace {

float game_seconds(const eng::World& world) {
    const auto* clock = world.get_resource<const eng::Time>();
    return clock ? clock->elapsed_secs() : 0.0f;
}

// The axis should be close to unit length, or the result is no pure rotation. The quaternion's
// constructor takes w first.
glm::quat about(glm::vec3 axis, float angle) {
    const float s = std::sin(angle * 0.5f);
    return glm::quat(std::cos(angle * 0.5f), axis.x * s, axis.y * s, axis.z * s);
}

} // namespace

bool wind_switched_off(const char* value) {
    return value != nullptr && std::strcmp(value, "off") == 0;
}

glm::quat sway_rotation(const Sway& sway, float x, float z, float t) {
    // Distance along the wind delays the gust, so the main wave rolls downwind at 0.45 / 0.18 =
    // 2.5 units a second.
    const float l = 0.18f * (0.89f * x + 0.45f * z);
    const float gust = 0.35f + 0.65f * std::clamp(0.5f + 0.3f * std::sin(0.45f * t - l) +
                                                      0.2f * std::sin(1.1f * t - 1.7f * l),
                                                  0.0f, 1.0f);
    // The last factor stays between 0.55 and 1.05, so a part with positive amplitude leans
    // downwind by varying amounts and doesn't swing back past its rest.
    const float lean = sway.amplitude * gust * (0.8f + 0.25f * std::sin(2.3f * t + sway.phase));
    const float flutter = 0.25f * sway.amplitude * gust * std::sin(5.1f * t + 1.7f * sway.phase);
    // The lean axis is across the wind, the flutter is about the wind itself.
    const glm::quat q1 = about(glm::vec3(0.45f, 0.0f, -0.89f), lean);
    // Applied from the right: the rest pose, then the flutter, then the lean.
    const glm::quat q2 = about(glm::vec3(0.89f, 0.0f, 0.45f), flutter);
    return q1 * q2 * sway.rest_rotation;
}

glm::vec2 liquid_offset(glm::vec2 drift, float t) {
    return glm::vec2(0.01f * std::sin(0.3f * t) + drift.x * t, 0.01f * std::cos(0.23f * t) + drift.y * t);
}

float glow_pulse(float t) {
    // The swings add up to 0.2 at most. Their periods, about 5.7 and 2.2 seconds, keep the beat
    // from looking regular.
    return 0.8f + 0.12f * std::sin(1.1f * t) + 0.08f * std::sin(2.9f * t + 1.3f);
}

void wind_sway(eng::World& world) {
    if (wind_switched_off(std::getenv("EW_BENCH_WIND")))
        return;
    const float t = game_seconds(world);
    world.query<const Sway, eng::Transform>().each([&](const Sway& sway, eng::Transform& at) {
        at.rotation = sway_rotation(sway, at.translation.x, at.translation.z, t);
    });
}

void drift_liquid_surfaces(eng::World& world) {
    const float t = game_seconds(world);
    auto* materials = world.get_resource<eng::Assets<eng::StandardMaterial>>();
    if (materials == nullptr)
        return;
    world.query<const LiquidSurface, const eng::MeshMaterial3d>().each(
        [&](const LiquidSurface& liquid, const eng::MeshMaterial3d& handle) {
            eng::StandardMaterial* m = materials->get_mut(handle.material);
            if (m == nullptr)
                return;
            const glm::vec2 offset = liquid_offset(liquid.drift, t);
            // Column 2 of the matrix is the translation; the tiling that liquid_material put on
            // the diagonal stays as it is.
            m->uv_transform[2][0] = offset.x;
            m->uv_transform[2][1] = offset.y;
        });
}

void pulse_terrain_glow(eng::World& world) {
    const float p = glow_pulse(game_seconds(world));
    auto* materials = world.get_resource<eng::Assets<eng::ExtendedMaterial>>();
    if (materials == nullptr)
        return;
    world.query<const TerrainGlow, const eng::ExtendedMaterial3d>().each(
        [&](const TerrainGlow& glow, const eng::ExtendedMaterial3d& handle) {
            eng::ExtendedMaterial* m = materials->get_mut(handle.material);
            if (m == nullptr)
                return;
            const Vec4f& e = glow.base_emissive;
            // Scales the stored full-strength glow and not the material's current one, which would
            // shrink a little more with each frame.
            m->base.emissive = eng::Color::linear(e[0] * p, e[1] * p, e[2] * p, e[3] * p);
        });
}

void tint_sky_dome(eng::World& world) {
    // A dome that appears while the clear colour stands still would otherwise keep the colour it
    // was spawned with.
    const bool new_dome = world.query<eng::Entity, eng::Added<SkyDome>>().count() > 0;
    if (!world.resource_changed<eng::ClearColor>() && !new_dome)
        return;
    const auto* clear = world.get_resource<const eng::ClearColor>();
    auto* materials = world.get_resource<eng::Assets<eng::StandardMaterial>>();
    if (clear == nullptr || materials == nullptr)
        return;
    world.query<const eng::MeshMaterial3d, eng::With<SkyDome>>().each([&](const eng::MeshMaterial3d& handle) {
        if (eng::StandardMaterial* m = materials->get_mut(handle.material))
            m->base_color = clear->color;
    });
}

} // namespace ew

/*
 * Spawns, ages and removes light flashes and debris pieces. Each run of update_effect_entities
 * empties the two request queues of Vfx, spawns what the caps allow, then steps the entities its
 * queries yield. The arithmetic sits in small functions free of entity handling: flash_intensity
 * and step_debris answer false when an entity's time is up, and the system then despawns it.
 * Random values come from the generator in Vfx, so adding or reordering draws changes the results
 * that follow.
 */
#include "visuals/vfx/effect_entities.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "eng/render/render_components.hpp"

namespace ew {

namespace {

// Draws points in a cube and keeps those inside the unit ball, which makes the direction uniform,
// without a bias towards the cube's corners. Points very near the centre are rejected because the
// callers normalise the result. The number of draws varies from call to call.
glm::vec3 rejection_sampled_vector(Vfx& vfx) {
    for (;;) {
        const float r1 = vfx.unit();
        const float r2 = vfx.unit();
        const float r3 = vfx.unit();
        const glm::vec3 p(2.0f * r1 - 1.0f, 2.0f * r2 - 1.0f, 2.0f * r3 - 1.0f);
        const float l2 = glm::dot(p, p);
        if (l2 > 0.0001f && l2 <= 1.0f)
            return p;
    }
}

} // namespace

std::size_t flashes_to_spawn(std::size_t alive, std::size_t queued, bool lights_disabled) {
    // Returning early at the cap also keeps the unsigned subtraction below from wrapping. With 6
    // alive and 5 queued, 2 may start.
    if (lights_disabled || alive >= flash_light_cap)
        return 0;
    return std::min(queued, flash_light_cap - alive);
}

bool flash_intensity(const FlashLight& flash, float& intensity) {
    // Tested before the division, so a flash with a life of zero ends here. The caller's intensity
    // stays untouched on false; halfway through its life a flash has a quarter of its peak.
    if (flash.age >= flash.life)
        return false;
    const float k = 1.0f - flash.age / flash.life;
    intensity = flash.peak * k * k;
    return true;
}

DebrisSpawn draw_debris_piece(Vfx& vfx, const DebrisBurst& burst) {
    const glm::vec3 q = glm::normalize(rejection_sampled_vector(vfx));
    // Pieces always leave upward.
    const glm::vec3 d = glm::normalize(glm::vec3(q.x, 1.4f * std::fabs(q.y) + 0.4f, q.z));
    const float s = (vfx.unit() + 0.5f) * burst.size;
    glm::vec3 scale(s);
    if (burst.kind == static_cast<std::uint8_t>(DebrisKind::Ice))
        scale = glm::vec3(0.6f * s, 1.6f * s, 0.6f * s);
    else if (burst.kind == static_cast<std::uint8_t>(DebrisKind::Wood))
        scale = glm::vec3(s, s, 3.0f * s);
    const float yaw = 2.0f * std::numbers::pi_v<float> * vfx.unit();
    DebrisSpawn out;
    out.debris.velocity = d * burst.speed * (0.5f + 0.7f * vfx.unit());
    out.debris.axis = glm::normalize(rejection_sampled_vector(vfx));
    out.debris.spin = 6.0f + 10.0f * vfx.unit();
    out.debris.life = 1.1f + 0.8f * vfx.unit();
    out.debris.age = 0.0f;
    // Must be 1 here: step_debris scales by the ratio to this value, and the transform starts at
    // full size.
    out.debris.fade = 1.0f;
    out.debris.ground = burst.ground;
    out.transform.translation = burst.pos;
    out.transform.rotation = glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f));
    out.transform.scale = scale;
    return out;
}

// Advances velocity before position. A piece that outlives its time returns early with its
// transform unmoved.
bool step_debris(Debris& p, eng::Transform& t, float dt) {
    p.age += dt;
    if (p.age >= p.life)
        return false;
    p.velocity.y -= 14.0f * dt;
    t.translation += p.velocity * dt;
    // On contact the piece is put back on the ground and its fall reversed at 0.3 of the speed.
    // The halving applies on every step that ends below ground, so a piece that keeps touching
    // soon stops sliding and spinning.
    if (p.ground > t.translation.y) {
        t.translation.y = p.ground;
        p.velocity.y *= -0.3f;
        p.velocity.x *= 0.5f;
        p.velocity.z *= 0.5f;
        p.spin *= 0.5f;
    }
    // Multiplying from the left turns the piece about a world axis, not one that rotates with it.
    t.rotation = glm::angleAxis(p.spin * dt, p.axis) * t.rotation;
    // Full size until the last 33 % of life, then linear shrinking: with a life of 1.5 s it begins
    // at about 1 s. The floor of 0.01 keeps the next step from dividing by zero.
    const float f = std::max(std::clamp((p.life - p.age) / (0.33f * p.life), 0.0f, 1.0f), 0.01f);
    // Applies only the change since the last step, which preserves the stretched proportions of
    // ice and wood.
    t.scale *= f / p.fade;
    p.fade = f;
    return true;
}

void update_effect_entities(eng::Commands commands, eng::Res<eng::Time> time, eng::Res<GameSettings> settings,
                            eng::OptRes<VfxAssets> assets, eng::ResMut<Vfx> vfx,
                            eng::Query<eng::Entity, eng::Mut<FlashLight>, eng::Mut<eng::PointLight>> flashes,
                            eng::Query<eng::Entity, eng::Mut<Debris>, eng::Mut<eng::Transform>> pieces) {
    // Leaves before the queues are touched, so requests wait until the assets exist.
    if (!assets)
        return;
    const float dt = time->delta_secs();
    Vfx& state = *vfx;

    // Takes the whole queue and leaves it empty; requests over the cap, or made while lights are
    // disabled, are dropped and not retried.
    const std::vector<LightRequest> lights = std::exchange(state.lights, {});
    const std::size_t lit = flashes_to_spawn(flashes.count(), lights.size(), settings->disable_bullet_lights);
    for (std::size_t i = 0; i < lit; ++i) {
        const LightRequest& r = lights[i];
        eng::PointLight light;
        light.color = r.color;
        light.intensity = r.intensity;
        light.range = r.range;
        commands.spawn(light, eng::Transform::from_translation(r.pos), FlashLight{0.0f, r.life, r.intensity},
                       VfxEntity{});
    }
    for (auto [entity, flash, light] : flashes) {
        flash->age += dt;
        float intensity = 0.0f;
        if (flash_intensity(*flash, intensity))
            light->intensity = intensity;
        else
            commands.entity(entity).despawn();
    }

    // Counted once and then raised by hand for each spawn, so the cap holds across all bursts of
    // this run. Bursts late in the queue may get few pieces or none.
    std::size_t alive = pieces.count();
    const std::vector<DebrisBurst> bursts = std::exchange(state.debris, {});
    for (const DebrisBurst& burst : bursts) {
        for (std::uint32_t k = 0; k < burst.count && alive < debris_piece_cap; ++k) {
            const DebrisSpawn piece = draw_debris_piece(state, burst);
            eng::Handle<eng::Mesh> mesh = assets->chunk_mesh;
            eng::Handle<eng::StandardMaterial> material = assets->stone_material;
            if (burst.kind == static_cast<std::uint8_t>(DebrisKind::Ice)) {
                mesh = assets->shard_mesh;
                material = assets->ice_material;
            } else if (burst.kind == static_cast<std::uint8_t>(DebrisKind::Wood)) {
                mesh = assets->splinter_mesh;
                material = assets->wood_material;
            }
            commands.spawn(eng::Mesh3d{mesh}, eng::MeshMaterial3d{material}, piece.transform,
                           eng::NotShadowCaster{}, piece.debris, VfxEntity{});
            ++alive;
        }
    }
    for (auto [entity, debris, transform] : pieces) {
        Debris d = *debris;
        eng::Transform t = *transform;
        if (!step_debris(d, t, dt)) {
            commands.entity(entity).despawn();
            continue;
        }
        *debris = d;
        *transform = t;
    }
}

} // namespace ew

/*
 * Draws the effects of pools and support towers from the battle's current state. update_pool_fx
 * answers each usable creation event once, then feeds the bubbles of all active pools.
 * update_support_auras links each working support tower to the towers in its range and asks
 * step_support_pulse whether a ring is due. The ring timers live in a system-local map and so
 * carry over from frame to frame.
 */
#include "visuals/battle_effects/pool_aura_fx.hpp"

#include <cmath>
#include <variant>

#include "battle/sim_bridge.hpp"
#include "eng/app/app.hpp"
#include "eng/ecs/world.hpp"
#include "state/battle_resources.hpp"
#include "state/frame_delta.hpp"
#include "state/frame_events.hpp"
#include "visuals/battle_effects/tower_points.hpp"
#include "visuals/tower_models/tower_visual_variant.hpp"
#include "visuals/vfx/presets/ability_effects.hpp"
#include "visuals/vfx/presets/tower_effects.hpp"

namespace ew {

glm::vec4 support_ring_color(std::uint8_t variant) {
    switch (variant) {
    case 21:
    case 22:
    case 23:
        return glm::vec4(0.336f, 0.672f, 1.12f, 0.32f);
    case 20:
        return glm::vec4(4.9f, 2.205f, 0.49f, 1.44f);
    case 19:
        return glm::vec4(3.325f, 2.8f, 3.5f, 1.28f);
    default:
        return glm::vec4(4.2f, 3.024f, 1.05f, 1.44f);
    }
}

EmitterSpec support_ring(std::uint8_t variant, float radius) {
    const glm::vec4 c = support_ring_color(variant);
    EmitterSpec spec;
    // The ring fades in steps: full colour, then 0.6 of it with alpha included, then the same
    // colour at alpha 0.
    spec.ramp = ColorRamp{c, c * 0.6f, glm::vec4(c.r, c.g, c.b, 0.0f), 0.3f};
    // Both ends of the life, size and speed ranges are equal, so there is no random spread and
    // rings of the same radius match.
    spec.life[0] = spec.life[1] = 1.2f;
    // With a radius of 5 the ring starts at 1.425; size_end of 7 takes that to about 9.98, the
    // aura's diameter. The two factors belong together, as 0.285 * 7 is about 2.
    spec.size[0] = spec.size[1] = 0.285f * radius;
    spec.speed[0] = spec.speed[1] = 0.0f;
    spec.count = 1;
    spec.size_end = 7.0f;
    spec.radius = 0.0f;
    spec.shape = EmitShape::Sphere;
    spec.spread = 0.0f;
    spec.sprite = 3;
    spec.mode = static_cast<std::uint8_t>(SpriteMode::Ground);
    spec.blend = false;
    return spec;
}

bool step_support_pulse(SupportPulseTimers& timers, std::uint32_t tower, float dt) {
    // A new tower gets 0, which the subtraction below takes to zero or less, so it rings on its
    // first step. A known tower keeps its timer.
    float& left = timers.try_emplace(tower, 0.0f).first->second;
    left -= dt;
    if (left > 0.0f)
        return false;
    // Set to the full period without carrying the overshoot: at -0.02 it becomes 2.5, not 2.48. A
    // long frame therefore gives one late ring, not several.
    left = support_pulse_period;
    return true;
}

void update_pool_fx(eng::World& world) {
    const auto* battle = world.get_resource<const SimResource>();
    auto* vfx = world.get_resource<Vfx>();
    if (battle == nullptr || vfx == nullptr)
        return;
    if (const auto* events = world.get_resource<const FrameEvents>(); events != nullptr && battle->config)
        for (const sim::SimEvent& event : events->events) {
            const auto* pool = std::get_if<sim::SimEvent::PoolCreated>(&event.payload);
            // tower_type indexes the configured towers, so a value outside the list is skipped
            // before it is used below.
            if (pool == nullptr || pool->tower_type >= battle->config->towers.size())
                continue;
            const std::uint8_t variant =
                tower_visual_variant(battle->config->towers[pool->tower_type].id, std::nullopt);
            vfx_pool_created(*vfx, variant, glm::vec3(pool->point.x, 0.18f, pool->point.z), pool->radius,
                             pool->duration);
        }
    const float dt = frame_delta(world);
    for (const sim::ActivePool& pool : battle->pools)
        vfx_plague_bubble(*vfx, glm::vec3(pool.position.x, 0.18f, pool.position.z), pool.radius, dt);
}

void update_support_auras(eng::World& world, eng::Local<SupportPulseTimers> pulse_timers) {
    const auto* battle = world.get_resource<const SimResource>();
    const auto* entities = world.get_resource<const SimEntities>();
    auto* vfx = world.get_resource<Vfx>();
    if (battle == nullptr || entities == nullptr || vfx == nullptr)
        return;
    const float dt = frame_delta(world);
    const float s = frame_elapsed(world);
    const std::map<eng::Entity, TowerEffectPoint> effect_points = tower_effect_points(world);
    const std::map<eng::Entity, glm::vec3> tops = tower_top_points(world);
    // Goes from battle id to entity to point, and gives null if either is missing. The pointer
    // leads into the maps built above, so it must not outlive this call.
    auto point_of = [&](const auto& points, std::uint32_t id) -> decltype(&points.begin()->second) {
        const auto entity = entities->towers.find(id);
        if (entity == entities->towers.end())
            return nullptr;
        const auto found = points.find(entity->second);
        return found != points.end() ? &found->second : nullptr;
    };
    for (const sim::SimTower& t : battle->towers) {
        // A disabled tower draws no links and its timer stands still, so its next ring comes after
        // the rest of the old wait.
        if (!std::holds_alternative<sim::AttackKind::Support>(t.attack.value) || t.disabled_timer > 0.0f)
            continue;
        const TowerEffectPoint* p = point_of(effect_points, t.id);
        // Skipping before the timer is stepped also keeps the first ring waiting until the tower
        // has its effect point.
        if (p == nullptr)
            continue; // its model is still being built
        const float r = t.range * t.range_mult;
        for (const sim::SimTower& u : battle->towers) {
            if (u.id == t.id)
                continue;
            const float dx = u.position.x - t.position.x;
            const float dz = u.position.z - t.position.z;
            // Flat distance, heights ignored; a tower exactly on the edge is still linked.
            if (std::sqrt(dx * dx + dz * dz) > r)
                continue;
            // The id gives each linked tower its own last argument: 1.11 for id 3, 1.48 for id 4.
            if (const glm::vec3* q = point_of(tops, u.id))
                vfx_support_link(*vfx, p->variant, p->point, *q, s, static_cast<float>(u.id) * 0.37f);
        }
        if (step_support_pulse(*pulse_timers, t.id, dt))
            vfx->emit(support_ring(p->variant, r), glm::vec3(t.position.x, 0.21f, t.position.z),
                      glm::vec3(0.0f, 1.0f, 0.0f));
    }
}

void add_pool_and_aura_fx(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(update_pool_fx), ENG_SYSTEM(update_support_auras))
        .after(SimVisualsSet{});
}

} // namespace ew

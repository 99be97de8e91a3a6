/*
 * Animates the glows, flames, smoke and flashes of the gates and keeps. Each frame take_events
 * first turns enemy spawns and leaks into pulse timers on the GateFx and KeepFx components, and
 * then the two animate functions count those timers down and feed glows, lights and emitters to
 * Vfx. The share of lives left decides how much of a keep smokes or burns. Steady effects are
 * random trials scaled by the frame time, while pulse effects are emitted on every frame above a
 * threshold.
 */
#include "visuals/scene_effects/landmark_fx.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <variant>
#include <vector>

#include <glm/geometric.hpp>

#include "eng/app/app.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/time/time.hpp"
#include "ew/core/angles.hpp"
#include "state/battle_resources.hpp"
#include "state/frame_events.hpp"
#include "visuals/landmarks/landmark_components.hpp"
#include "visuals/vfx/effect_atlas.hpp"

namespace ew {

namespace {

using visuals::landmarks::GateFx;
using visuals::landmarks::KeepFx;

std::uint8_t cell(EffectSprite s) {
    return static_cast<std::uint8_t>(s);
}

// Covers the settings that each effect here needs; drag, spin, radius, acceleration and the like
// are set by the caller on the returned value.
EmitterSpec spec(ColorRamp ramp, float life0, float life1, float size0, float size1, float speed0,
                 float speed1, std::uint32_t count, float size_end, EffectSprite sprite, SpriteMode mode,
                 bool blend) {
    EmitterSpec s;
    s.ramp = ramp;
    s.life[0] = life0;
    s.life[1] = life1;
    s.size[0] = size0;
    s.size[1] = size1;
    s.speed[0] = speed0;
    s.speed[1] = speed1;
    s.count = count;
    s.size_end = size_end;
    s.sprite = cell(sprite);
    s.mode = static_cast<std::uint8_t>(mode);
    s.blend = blend;
    return s;
}

// Shared by the torch flames, their embers and the damage fire, so a change recolours all three.
const ColorRamp torch_ramp{
    {6.0f, 5.1f, 3.0f, 1.0f}, {3.0f, 1.35f, 0.3f, 0.85f}, {0.45f, 0.06f, 0.02f, 0.0f}, 0.3f};

// A glow that lives only this frame, at a random turn (one draw).
void push_glow(Vfx& vfx, glm::vec3 at, glm::vec4 colour, float size) {
    VfxParticle p;
    // Three equal colours and equal start and end sizes make the glow independent of its age;
    // flicker comes from the caller passing new values each frame.
    p.ramp = ColorRamp{colour, colour, colour, 0.5f};
    p.pos = at;
    p.life = 1.0f;
    p.size = size;
    p.size_end = size;
    p.angle = kTwoPi * vfx.unit();
    p.sprite = cell(EffectSprite::GlowDot);
    p.mode = static_cast<std::uint8_t>(SpriteMode::Billboard);
    vfx.frame_glow.push_back(p);
}

// Happens `rate` times a second on average (one draw, always made).
bool fires(Vfx& vfx, float rate, float dt) {
    // At 60 frames a second a rate of 30 gives a chance of 0.5 per frame. There is at most one hit
    // per frame, so rates above the frame rate are capped by it.
    return vfx.unit() < rate * dt;
}

void take_events(eng::World& world) {
    const auto* events = world.get_resource<const FrameEvents>();
    const auto* battle = world.get_resource<const SimResource>();
    if (events == nullptr)
        return;
    for (const sim::SimEvent& event : events->events) {
        if (const auto* spawned = std::get_if<sim::SimEvent::EnemySpawned>(&event.payload)) {
            const sim::SimEnemy* enemy = battle != nullptr ? battle->enemy_by_id(spawned->id) : nullptr;
            // The enemy may not be found under its id, or there may be no battle; without a
            // position no gate can be chosen.
            if (enemy == nullptr)
                continue;
            const glm::vec3 at(enemy->position.x, 0.0f, enemy->position.z);
            GateFx* nearest = nullptr;
            float best = 0.0f;
            world.query<GateFx>().each([&](GateFx& gate) {
                const glm::vec3 d = gate.centre - at;
                // Squared distances order the gates the same way as real ones and save the root.
                const float d2 = glm::dot(d, d);
                // The null test accepts the first gate outright, so the initial 0 in best is never
                // compared.
                if (nearest == nullptr || d2 < best) {
                    nearest = &gate;
                    best = d2;
                }
            });
            if (nearest != nullptr)
                nearest->pulse = gate_flare_seconds;
        } else if (std::holds_alternative<sim::SimEvent::EnemyLeaked>(event.payload)) {
            world.query<KeepFx>().each([](KeepFx& keep) { keep.pulse = keep_flash_seconds; });
        }
    }
}

void animate_gate(Vfx& vfx, GateFx& gate, float dt, float elapsed) {
    gate.pulse = std::max(0.0f, gate.pulse - dt);
    // At rest the pulse is 0 and the strength swings between 0.35 × 0.5 = 0.175 and 0.35; a pulse
    // lifts the whole range.
    const float a = (gate.pulse + 0.35f) * (0.75f + 0.25f * std::sin(1.7f * elapsed));
    push_glow(vfx, gate.centre, {1.05f, 0.49f, 1.4f, a}, 2.2f + 3.0f * gate.pulse);
    if (fires(vfx, 30.0f, dt))
        vfx.converge(gate.centre, 1.4f, cell(EffectSprite::Spark), 0.05f, {3.0f, 1.4f, 4.0f, 1.0f}, 0.8f);
    if (fires(vfx, 3.0f, dt))
        vfx.emit(gate_wisp_spec(), gate.centre + 0.4f * gate.direction + glm::vec3(0.0f, -0.9f, 0.0f),
                 gate.direction);
    // Runs on each frame until the pulse has sunk to 0.3, so the flare is a stream of emissions,
    // not one burst.
    if (gate.pulse > 0.3f)
        vfx.emit(gate_flare_spec(), gate.centre, gate.direction);
}

void animate_keep(Vfx& vfx, KeepFx& keep, float ratio, float dt, float elapsed) {
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    keep.pulse = std::max(0.0f, keep.pulse - dt);
    for (std::size_t k = 0; k < keep.brazier_points.size(); ++k) {
        const glm::vec3 p = keep.brazier_points[k];
        if (fires(vfx, 24.0f, dt))
            vfx.emit(torch_flame_spec(), p, up);
        if (fires(vfx, 4.0f, dt))
            vfx.emit(torch_ember_spec(), p + glm::vec3(0.0f, 0.1f, 0.0f), up);
        // The brazier number shifts the phase, so neighbours don't flicker in step; the strength
        // stays between 0.9 and 1.5.
        const float i = 1.2f + 0.3f * std::sin(static_cast<float>(k) + 9.0f * elapsed);
        push_glow(vfx, p + glm::vec3(0.0f, 0.08f, 0.0f), {i, 0.55f * i, 0.2f * i, 0.5f}, 0.55f);
    }
    const std::size_t in_use = damage_points_in_use(ratio, keep.spire_points.size());
    for (std::size_t k = 0; k < in_use; ++k) {
        const glm::vec3 p = keep.spire_points[k];
        if (fires(vfx, 5.0f, dt))
            vfx.emit(damage_smoke_spec(), p, up);
        // The burning test comes first, so a keep that isn't burning makes no random draw for
        // fire.
        if (keep_burning(ratio) && fires(vfx, 14.0f, dt))
            vfx.emit(damage_fire_spec(), p + glm::vec3(0.0f, -0.15f, 0.0f), up);
    }
    // The light and the dust repeat on each frame above the threshold; the light has to be pushed
    // again to last.
    if (keep.pulse > 0.55f) {
        vfx.push_light(keep.centre, eng::Color::srgb(1.0f, 0.25f, 0.15f, 1.0f), 60000.0f, 6.0f, 0.35f);
        vfx.emit(leak_dust_spec(), keep.centre + glm::vec3(0.0f, -0.9f, 0.0f), up);
    }
}

} // namespace

float lives_ratio(std::int32_t lives, std::int32_t max_lives) {
    // Without a valid maximum the keep counts as undamaged, which also avoids dividing by zero.
    if (max_lives < 1)
        return 1.0f;
    return static_cast<float>(std::max(lives, 0)) / static_cast<float>(max_lives);
}

std::size_t damage_points_in_use(float ratio, std::size_t count) {
    // With 20 lives, 14 left (0.7) shows no damage, 13 (0.65) uses up to two points and 6 (0.3)
    // uses them all.
    if (ratio < 0.34f)
        return count;
    if (ratio < 0.67f)
        return std::min<std::size_t>(2, count);
    return 0;
}

bool keep_burning(float ratio) {
    // The same limit as the first step of damage_points_in_use, so fire starts just when all the
    // spire points are in use; change both together.
    return ratio < 0.34f;
}

EmitterSpec gate_wisp_spec() {
    EmitterSpec s =
        spec({{0.35f, 0.15f, 0.55f, 0.0f}, {0.3f, 0.12f, 0.5f, 0.35f}, {0.2f, 0.08f, 0.35f, 0.0f}, 0.2f},
             2.0f, 3.0f, 0.6f, 0.9f, 0.2f, 0.4f, 1, 2.0f, EffectSprite::Smoke, SpriteMode::Billboard, true);
    s.spin = 0.3f;
    return s;
}

EmitterSpec gate_flare_spec() {
    EmitterSpec s =
        spec({{6.0f, 5.1f, 6.0f, 0.0f}, {3.0f, 1.4f, 4.0f, 0.9f}, {0.8f, 0.2f, 1.8f, 0.0f}, 0.3f}, 0.3f, 0.6f,
             0.03f, 0.05f, 2.0f, 4.0f, 10, 1.0f, EffectSprite::Streak, SpriteMode::Stretched, false);
    s.drag = 2.0f;
    s.stretch = 0.06f;
    return s;
}

EmitterSpec torch_flame_spec() {
    EmitterSpec s = spec(torch_ramp, 0.35f, 0.6f, 0.12f, 0.2f, 0.5f, 0.9f, 1, 0.3f, EffectSprite::Flame,
                         SpriteMode::Billboard, false);
    s.radius = 0.04f;
    s.spin = 1.5f;
    return s;
}

EmitterSpec torch_ember_spec() {
    EmitterSpec s = spec(torch_ramp, 0.6f, 1.0f, 0.015f, 0.025f, 0.6f, 1.2f, 1, 1.0f, EffectSprite::Streak,
                         SpriteMode::Billboard, false);
    s.accel = {0.0f, 0.4f, 0.0f};
    return s;
}

EmitterSpec damage_smoke_spec() {
    EmitterSpec s =
        spec({{0.25f, 0.23f, 0.22f, 0.0f}, {0.2f, 0.19f, 0.18f, 0.55f}, {0.16f, 0.15f, 0.15f, 0.0f}, 0.15f},
             2.0f, 3.0f, 0.25f, 0.4f, 0.5f, 0.8f, 1, 3.0f, EffectSprite::Smoke, SpriteMode::Billboard, true);
    s.accel = {0.15f, 0.1f, 0.0f};
    s.spin = 0.4f;
    return s;
}

EmitterSpec damage_fire_spec() {
    EmitterSpec s = spec(torch_ramp, 0.3f, 0.55f, 0.15f, 0.25f, 0.6f, 1.0f, 1, 0.4f, EffectSprite::Flame,
                         SpriteMode::Billboard, false);
    s.radius = 0.08f;
    s.spin = 1.5f;
    return s;
}

EmitterSpec leak_dust_spec() {
    EmitterSpec s =
        spec({{0.55f, 0.5f, 0.45f, 0.0f}, {0.5f, 0.45f, 0.4f, 0.5f}, {0.45f, 0.4f, 0.36f, 0.0f}, 0.15f}, 0.6f,
             1.0f, 0.3f, 0.5f, 0.6f, 1.4f, 6, 2.0f, EffectSprite::SmokeBroad, SpriteMode::Billboard, true);
    s.radius = 0.8f;
    s.drag = 2.0f;
    // Emits over a hemisphere from a wide radius, unlike the narrow torch and fire emitters.
    s.shape = EmitShape::Hemisphere;
    return s;
}

void animate_landmark_fx(eng::World& world) {
    auto* vfx = world.get_resource<Vfx>();
    const auto* time = world.get_resource<const eng::Time>();
    if (vfx == nullptr || time == nullptr)
        return;
    // Events come before the animation so that a pulse set by this frame's events already shows in
    // this frame.
    take_events(world);
    const float dt = time->delta_secs();
    const float elapsed = time->elapsed_secs();
    world.query<GateFx>().each([&](GateFx& gate) { animate_gate(*vfx, gate, dt, elapsed); });
    const auto* counters = world.get_resource<const BattleCounters>();
    // Without counters the ratio is 1, so the keep shows neither smoke nor fire.
    const float ratio = counters != nullptr ? lives_ratio(counters->lives, counters->max_lives) : 1.0f;
    world.query<KeepFx>().each([&](KeepFx& keep) { animate_keep(*vfx, keep, ratio, dt, elapsed); });
}

void add_landmark_fx(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(animate_landmark_fx)).in_set(SimVisualsSet{});
}

} // namespace ew

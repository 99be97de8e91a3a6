/*
 * Turns the battle's frame events into visible effects and spawns snow while a blizzard lasts.
 * spawn_ability_event_fx sorts each event by its payload: a chain arc becomes bolt pieces and a
 * spark, a used ability a camera jolt or a falling rock, an impact a burst. The geometry helpers
 * take their random numbers as arguments, and the spawning code feeds them from the thread's
 * source. The bolt look has to be set up at start-up before any events can show, while the
 * snowfall depends only on the battle timer, the glow materials and a camera.
 */
#include "visuals/scene_effects/ability_event_fx.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include <glm/geometric.hpp>

#include "battle/camera_orbit.hpp"
#include "battle/enemy_anchors.hpp"
#include "battle/falling_meteor.hpp"
#include "battle/map_layout.hpp"
#include "battle/sim_bridge.hpp"
#include "eng/app/app.hpp"
#include "eng/assets/assets.hpp"
#include "eng/diagnostics/log.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/primitives.hpp"
#include "eng/render/render_components.hpp"
#include "eng/tasks/thread_random.hpp"
#include "state/battle_resources.hpp"
#include "state/camera_shake.hpp"
#include "state/frame_events.hpp"
#include "visuals/meshgen/glow_materials.hpp"
#include "visuals/tower_models/tower_mesh_library.hpp"
#include "visuals/vfx/bolt_segment.hpp"
#include "visuals/vfx/presets/ability_effects.hpp"

namespace ew {

eng::Mesh chain_bolt_mesh() {
    return eng::cuboid_mesh({0.07f, 0.07f, 1.0f});
}

eng::StandardMaterial chain_bolt_material() {
    eng::StandardMaterial m;
    m.base_color = eng::Color::srgb(0.8f, 0.6f, 1.0f, 1.0f);
    const eng::Color& c = m.base_color;
    // The glow is the base colour times six, so changing the base colour changes both.
    m.emissive = eng::Color::linear(c.r * 6.0f, c.g * 6.0f, c.b * 6.0f, c.a * 6.0f);
    m.unlit = true;
    m.fog_enabled = true;
    m.double_sided = false;
    return m;
}

void setup_chain_bolt_look(eng::World& world) {
    auto* meshes = world.get_resource<eng::Assets<eng::Mesh>>();
    auto* materials = world.get_resource<eng::Assets<eng::StandardMaterial>>();
    if (meshes == nullptr || materials == nullptr)
        return;
    world.insert_resource(
        ChainBoltLook{meshes->add(chain_bolt_mesh()), materials->add(chain_bolt_material())});
}

std::array<glm::vec3, 6> chain_bolt_points(glm::vec3 a, glm::vec3 b, const std::function<float()>& unit) {
    const glm::vec3 d = b - a;
    // This is the horizontal part of d turned by a quarter: d = (3, 0, 4) gives (-4, 0, 3), of
    // length 5, so the unit vector is (-0.8, 0, 0.6).
    glm::vec3 side(-d.z, 0.0f, d.x);
    const float len = std::sqrt(side.x * side.x + side.z * side.z);
    // A vertical jump has no horizontal part to turn, so the x axis stands in and the division by
    // zero is avoided.
    side = (len > 0.0f && std::isfinite(len)) ? side / len : glm::vec3(1.0f, 0.0f, 0.0f);
    std::array<glm::vec3, 6> points;
    points[0] = a;
    for (int i = 1; i <= 4; ++i) {
        // Two named draws fix the order; inside one expression C++ would leave the order of the
        // calls open and the same sequence could give another bolt.
        const float r1 = unit();
        const float r2 = unit();
        points[i] = a + d * (static_cast<float>(i) / 5.0f) + side * ((r1 - 0.5f) * 0.5f) +
                    glm::vec3(0.0f, (r2 - 0.5f) * 0.35f, 0.0f);
    }
    points[5] = b;
    return points;
}

std::vector<BoltPiece> chain_bolt_pieces(const std::array<glm::vec3, 6>& points) {
    std::vector<BoltPiece> pieces;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const glm::vec3 q0 = points[i];
        const glm::vec3 q1 = points[i + 1];
        const float length = glm::length(q1 - q0);
        // Written as a negated test so that a NaN length is skipped as well.
        if (!(length >= 0.001f))
            continue;
        eng::Transform at = eng::Transform::from_translation((q0 + q1) * 0.5f);
        at.look_at(q1);
        // The shared box is one unit long in z, so a scale of 0.8 makes it span ends 0.8 apart
        // exactly, while its thickness stays 0.07.
        at.scale = glm::vec3(1.0f, 1.0f, length);
        pieces.push_back(BoltPiece{at, length});
    }
    return pieces;
}

std::vector<BoltPiece> chain_bolt(glm::vec3 a, glm::vec3 b, const std::function<float()>& unit) {
    if (!(glm::length(b - a) >= 0.001f))
        return {};
    return chain_bolt_pieces(chain_bolt_points(a, b, unit));
}

glm::vec3 meteor_start(float x, float z) {
    // The height is 16 above the 0.18 at which drop_meteor puts the target; the two numbers belong
    // together.
    return {x + 4.0f, 16.18f, z - 3.0f};
}

TrailStyle meteor_trail_style() {
    TrailStyle style;
    style.head_color = {5.0f, 3.0f, 1.0f, 1.0f};
    style.tail_color = {1.6f, 0.3f, 0.04f, 0.0f};
    style.width = 0.9f;
    style.max_age = 0.35f;
    style.blend = false;
    return style;
}

eng::PointLight meteor_light() {
    eng::PointLight light;
    light.color = eng::Color::srgb(1.0f, 0.55f, 0.2f, 1.0f);
    light.intensity = 400000.0f;
    light.range = 14.0f;
    light.radius = 0.0f;
    light.shadows_enabled = false;
    return light;
}

float blizzard_jolt(float shake) {
    // A shake of 0.5 becomes 0.7, and one of 0.9 stops at 1 instead of reaching 1.1.
    return std::min(shake + 0.2f, 1.0f);
}

SnowFlake snow_flake(const MainCamera& camera, float r1, float r2, float r3) {
    // At camera distance 20 the half-width is 18, so a draw of 0 lands 18 units to one side of the
    // focus and a draw near 1 almost 18 to the other.
    const float half = 0.9f * camera.distance;
    SnowFlake flake;
    flake.at =
        camera.focus + glm::vec3((r1 - 0.5f) * 2.0f * half, 6.0f + 3.0f * r2, (r3 - 0.5f) * 2.0f * half);
    flake.particle.velocity = {1.2f, -4.5f, 0.4f};
    // With gravity and drag both zero the particle step leaves the velocity constant: over 1.8
    // seconds a flake sinks 8.1 units, so one starting 6 above the focus ends 2.1 below it.
    flake.particle.gravity = 0.0f;
    flake.particle.drag = 0.0f;
    flake.particle.life = 1.8f;
    // The particle step scales by life over max_life, so the larger value here makes a flake start
    // its steps near 1.8 / 2.4 = 0.75 of its size and shrink from there.
    flake.particle.max_life = 2.4f;
    flake.particle.size = 0.05f;
    return flake;
}

namespace {

void spawn_chain_bolt(eng::World& world, const ChainBoltLook& look, Vfx& vfx,
                      const sim::SimEvent::ChainArc& arc) {
    // The event gives only ground positions; the height of each end is looked up separately, so a
    // bolt can slope between enemies.
    const glm::vec3 a(arc.from.x, enemy_marker_height(world, arc.from.x, arc.from.z), arc.from.z);
    const glm::vec3 b(arc.to.x, enemy_marker_height(world, arc.to.x, arc.to.z), arc.to.z);
    for (const BoltPiece& piece : chain_bolt(a, b, eng::thread_unit))
        world.spawn(eng::Mesh3d{look.mesh}, eng::MeshMaterial3d{look.material}, piece.at,
                    eng::NotShadowCaster{}, BoltSegment{bolt_segment_life, piece.length}, MapTile{});
    vfx_chain_spark(vfx, b);
}

void drop_meteor(eng::World& world, const TowerMeshLibrary& library, Vfx& vfx, const sim::Vec2& point,
                 const sim::AbilityEffect::Meteor& meteor) {
    const auto stone = library.mesh("proj_stone");
    // Checked before anything is shown, so a missing stone mesh leaves no warning ring or trail
    // behind without a rock.
    if (!stone.ok()) {
        eng::log_warn(world, stone.error());
        return;
    }
    const glm::vec3 target(point.x, 0.18f, point.z);
    // The ring and the FallingMeteor below get the same delay, which keeps the warning and the
    // fall on one timing.
    vfx_meteor_warning(vfx, target, meteor.radius, meteor.delay);
    const glm::vec3 start = meteor_start(point.x, point.z);
    // The trail is started first because its number is stored in the rock's FallingMeteor.
    const std::uint32_t trail = vfx.start_trail(meteor_trail_style(), start);
    eng::Transform at = eng::Transform::from_translation(start);
    at.scale = glm::vec3(2.6f);
    const eng::Entity rock = world.spawn(
        eng::Mesh3d{stone.value()}, eng::MeshMaterial3d{library.stone}, at, eng::NotShadowCaster{},
        FallingMeteor{start, target, 0.0f, meteor.delay, trail, 0.0f}, MapTile{});
    // The light has no offset of its own; as a child of the rock it sits at the rock's centre and
    // moves with it.
    const eng::Entity glow = world.spawn(meteor_light(), eng::Transform::identity());
    eng::set_parent(world, glow, rock);
}

} // namespace

void spawn_ability_event_fx(eng::World& world) {
    const auto* look = world.get_resource<const ChainBoltLook>();
    const auto* library = world.get_resource<const TowerMeshLibrary>();
    const auto* events = world.get_resource<const FrameEvents>();
    const auto* battle = world.get_resource<const SimResource>();
    auto* vfx = world.get_resource<Vfx>();
    if (look == nullptr || library == nullptr || events == nullptr || battle == nullptr || vfx == nullptr)
        return;
    const ChainBoltLook bolt = *look;
    for (const sim::SimEvent& event : events->events) {
        if (const auto* used = std::get_if<sim::SimEvent::AbilityUsed>(&event.payload)) {
            // The ability number comes from the event, so it is checked against the configured
            // list before it is used as an index.
            if (battle->config == nullptr || used->ability >= battle->config->abilities.size())
                continue;
            const auto& effect = battle->config->abilities[used->ability].effect.value;
            if (std::holds_alternative<sim::AbilityEffect::Blizzard>(effect)) {
                // The shake is optional: without a CameraShake resource only the jolt is dropped
                // and the remaining events still run.
                if (auto* shake = world.get_resource<CameraShake>())
                    shake->trauma = blizzard_jolt(shake->trauma);
            } else if (const auto* meteor = std::get_if<sim::AbilityEffect::Meteor>(&effect)) {
                drop_meteor(world, *library, *vfx, used->target, *meteor);
            }
        } else if (const auto* arc = std::get_if<sim::SimEvent::ChainArc>(&event.payload)) {
            spawn_chain_bolt(world, bolt, *vfx, *arc);
        } else if (const auto* impact = std::get_if<sim::SimEvent::MeteorImpact>(&event.payload)) {
            vfx_meteor_impact(*vfx, {impact->point.x, 0.48f, impact->point.z}, impact->radius);
        }
    }
}

void blizzard_snowfall(eng::World& world) {
    const auto* battle = world.get_resource<const SimResource>();
    auto* glows = world.get_resource<GlowMaterials>();
    auto* materials = world.get_resource<eng::Assets<eng::StandardMaterial>>();
    // The negated comparison also treats a NaN timer as no blizzard.
    if (battle == nullptr || !(battle->blizzard_timer > 0.0f) || glows == nullptr || materials == nullptr)
        return;
    auto cameras = world.query<const MainCamera>().single();
    if (!cameras)
        return;
    // Copied out, since the loop below spawns into the same world that the query result came from.
    const MainCamera camera = std::get<0>(*cameras);
    // Fetched once before the loop, so the flakes of a frame share one material.
    const auto material = glow_material(*glows, *materials, eng::Color::srgb(0.9f, 0.95f, 1.0f, 1.0f), 1.5f);
    const auto mesh = glows->particle_mesh;
    // The count is per frame, not per second: at 60 frames a second and 1.8 seconds of life, about
    // 650 flakes are in the air.
    for (int i = 0; i < snowflakes_per_frame; ++i) {
        const float r1 = eng::thread_unit();
        const float r2 = eng::thread_unit();
        const float r3 = eng::thread_unit();
        const SnowFlake flake = snow_flake(camera, r1, r2, r3);
        eng::Transform at = eng::Transform::from_translation(flake.at);
        at.scale = glm::vec3(flake.particle.size);
        world.spawn(eng::Mesh3d{mesh}, eng::MeshMaterial3d{material}, at, eng::NotShadowCaster{},
                    flake.particle, MapTile{});
    }
}

void add_chain_bolt_look(eng::App& app) {
    app.add_systems(eng::Startup, ENG_SYSTEM(setup_chain_bolt_look));
}

void add_ability_event_fx(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(spawn_ability_event_fx)).in_set(SimVisualsSet{});
}

void add_blizzard_snowfall(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(blizzard_snowfall));
}

} // namespace ew

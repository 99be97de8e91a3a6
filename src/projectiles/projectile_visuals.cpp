/*
 * Turns the battle's shot events into entities with a mesh, trail and light, and keeps those
 * entities on the battle's positions. A firing event looks up the battle projectile, picks a style
 * and a muzzle, and spawns an entity whose Projectile record carries what the later steps need;
 * SimEntities maps the projectile's id to that entity until the hit takes it out again. The flight
 * step finds its battle projectile through the record's sim_id, not through that map, and moves
 * only what is already spawned. Effects go through ShotEffectPresets and Vfx, and shots still move
 * when either is absent.
 */
#include "projectiles/projectile_visuals.hpp"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <unordered_map>
#include <vector>

#include "battle/map_layout.hpp"
#include "battle/sim_bridge.hpp"
#include "eng/app/app.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/render/render_components.hpp"
#include "eng/transform/transform.hpp"
#include "projectiles/projectile_looks.hpp"
#include "projectiles/shot_effect_presets.hpp"
#include "projectiles/shot_flight.hpp"
#include "save/save_data.hpp"
#include "state/battle_resources.hpp"
#include "state/frame_delta.hpp"
#include "state/frame_events.hpp"
#include "visuals/tower_models/tower_animation.hpp"
#include "visuals/tower_models/tower_mesh_library.hpp"
#include "visuals/tower_models/tower_model_components.hpp"
#include "visuals/tower_models/tower_model_systems.hpp"
#include "visuals/tower_models/tower_visual_variant.hpp"
#include "visuals/vfx/presets/beam_effects.hpp"
#include "visuals/vfx/presets/projectile_effects.hpp"

namespace ew {

namespace {

// Looks are not battle state: the tumble axes come from their own generator.
float look_random() {
    thread_local std::mt19937 source{std::random_device{}()};
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(source);
}

// An unknown code falls back to style 0. A reference needs something to refer to, so a library
// without style 0 ends the program here: having that style is a precondition for launching a shot.
const ProjectileStyle& style_or_first(const TowerMeshLibrary& library, std::uint8_t code) {
    if (const ProjectileStyle* style = library.projectile_style(code))
        return *style;
    if (const ProjectileStyle* first = library.projectile_style(0))
        return *first;
    std::fprintf(stderr, "projectile styles registered\n");
    std::abort();
}

// A linear search. The pointer leads into battle.projectiles and holds only while that list is
// unchanged; null means the battle does not list the id.
const sim::SimProjectile* find_projectile(const sim::Sim& battle, std::uint32_t id) {
    for (const sim::SimProjectile& p : battle.projectiles)
        if (p.id == id)
            return &p;
    return nullptr;
}

// The view borrows the config's string, so it must not outlive the config. A type past the end of
// the tower list gives an empty view instead of reading out of range.
std::string_view tower_type_id(const sim::GameConfig& config, std::uint64_t type) {
    return type < config.towers.size() ? std::string_view(config.towers[type].id) : std::string_view();
}

// The style of a shot of `tower` (type `type`): its visual variant with the chosen branch.
std::uint8_t shot_style(const sim::Sim& battle, std::uint64_t type, std::uint32_t tower) {
    const sim::GameConfig& config = *battle.config;
    const std::string_view id = tower_type_id(config, type);
    // Stays empty when the battle has no tower with this id, and the variant is then chosen from
    // the type alone.
    std::optional<std::string_view> branch;
    if (const sim::SimTower* fired = battle.tower_by_id(tower))
        branch = chosen_branch_id(config, id, fired->branch);
    return tower_visual_variant(id, branch);
}

// The first rig of the tower entity that can fire.
struct FiringRig {
    WeaponRig* rig = nullptr;
    glm::vec3 rest{0.0f};
};
FiringRig firing_rig(eng::World& world, eng::Entity tower) {
    // The query visits each matching rig without stopping early, so the null test is what keeps
    // the first one. The rig pointer leads into component storage; launch_shot is done with it
    // before it spawns the shot.
    FiringRig found;
    world.query<const TurretTop, const Recoil, WeaponRig>().each(
        [&](const TurretTop& top, const Recoil& kick, WeaponRig& rig) {
            if (found.rig == nullptr && top.tower == tower) {
                found.rig = &rig;
                found.rest = kick.rest;
            }
        });
    return found;
}

template <class Slot, class... Args>
void emit(eng::World& world, Slot ShotEffectPresets::*slot, Args&&... args) {
    // The slot is named by a member pointer, so one function serves launch and impact alike. A
    // missing resource or an empty slot makes the call do nothing.
    const auto* presets = world.get_resource<const ShotEffectPresets>();
    auto* vfx = world.get_resource<Vfx>();
    if (presets != nullptr && vfx != nullptr && presets->*slot)
        (presets->*slot)(*vfx, std::forward<Args>(args)...);
}

void launch_shot(eng::World& world, const sim::Sim& battle, const TowerMeshLibrary& library,
                 const sim::SimEvent::TowerFired& fired) {
    const sim::SimProjectile* shot = find_projectile(battle, fired.projectile_id);
    if (shot == nullptr)
        return;
    const std::uint8_t code = shot_style(battle, shot->tower_type, fired.tower_id);
    const ProjectileStyle& style = style_or_first(library, code);
    const sim::SimTower* tower = battle.tower_by_id(fired.tower_id);
    // Seconds between shots. A fire rate of 2 gives 0.5; the floor of 0.01 turns a rate of 0 into
    // 100 seconds instead of a division by zero. A tower that is gone counts as one shot per
    // second.
    const float interval = tower != nullptr ? 1.0f / std::max(tower->fire_rate, 0.01f) : 1.0f;
    const float aim_height = shot_aim_height(shot->target_flying);
    const glm::quat yaw = shot_yaw(shot->origin, shot->target_pos);

    // The fallback launch point, 1.5 above the shot's ground position, used when the tower has no
    // entity or its entity has no rig yet.
    glm::vec3 launch(shot->position.x, 1.5f, shot->position.z);
    const auto& towers = world.resource<const SimEntities>().towers;
    if (const auto it = towers.find(fired.tower_id); it != towers.end()) {
        const FiringRig rig = firing_rig(world, it->second);
        // From the rig's rest position, not its recoiling one, turned by the shot's own yaw.
        if (rig.rig != nullptr)
            launch = rig.rest + yaw * fire_next_muzzle(*rig.rig, interval);
    }
    // Measured from the final launch point, so it includes the climb or drop to the aim height,
    // which the yaw leaves out.
    const glm::vec3 aim =
        shot_direction(launch, glm::vec3(shot->target_pos.x, aim_height, shot->target_pos.z));
    // A tumbling shot flashes halfway between forward and up: with no yaw that is (0, 0.71, 0.71),
    // 45 degrees above the ground. Other shots flash along their aim.
    const glm::vec3 flash =
        style.tumble ? glm::normalize(yaw * glm::vec3(0.0f, 0.0f, 1.0f) + glm::vec3(0.0f, 1.0f, 0.0f)) : aim;
    emit(world, &ShotEffectPresets::launch, code, launch, flash);

    Projectile record;
    // The trail's id goes into the record, where the flight step uses it to add points and
    // land_shot to end the trail. Without Vfx the record keeps no id, and both skip the trail.
    if (const std::optional<TrailStyle> trail = projectile_trail(code))
        if (auto* vfx = world.get_resource<Vfx>())
            record.trail = vfx->start_trail(*trail, launch);
    record.sim_id = shot->id;
    record.launch_height = launch.y;
    record.aim_height = aim_height;
    const float r1 = look_random();
    const float r2 = look_random();
    // The fixed z of 1 keeps the vector away from zero length, so it can be normalised. With x and
    // y within 0.5 of zero, the axis leans at most about 35 degrees from Z.
    record.spin_axis = glm::normalize(glm::vec3(r1 - 0.5f, r2 - 0.5f, 1.0f));
    record.air_target = shot->target_flying;
    record.tumble = style.tumble;
    record.style = code;

    eng::Transform at = eng::Transform::from_translation(launch);
    at.rotation = nose_along(at.rotation, aim);
    at.scale = style.scale;
    const auto* settings = world.get_resource<const GameSettings>();
    // Missing settings count as lights on. The light also needs the style's own flag and a colour
    // listed for its code.
    const bool lights = settings == nullptr || !settings->disable_bullet_lights;
    const std::optional<eng::Color> light = projectile_light_colour(code);
    eng::Commands commands = world.commands();
    // MapTile: a new level clears shots still in flight with the rest of the board.
    eng::EntityCommands entity = commands.spawn(eng::Mesh3d{style.mesh}, eng::MeshMaterial3d{style.material},
                                                at, eng::NotShadowCaster{}, record, MapTile{});
    if (style.light && light && lights)
        entity.with_children([&](eng::ChildSpawner& children) {
            // As a child the light follows the shot without a system of its own and goes with it
            // in the recursive despawn.
            children.spawn(projectile_light(*light), eng::Transform::identity());
        });
    world.resource<SimEntities>().projectiles[shot->id] = entity.id();
}

void land_shot(eng::World& world, const sim::Sim& battle, const sim::SimEvent::ProjectileHit& hit) {
    auto& shots = world.resource<SimEntities>().projectiles;
    std::optional<eng::Entity> shown;
    // The map entry goes first, whether or not its entity still exists, so no stale id is left
    // behind.
    if (const auto it = shots.find(hit.projectile_id); it != shots.end()) {
        shown = it->second;
        shots.erase(it);
    }
    // Defaults for a hit whose shot has no entity: a ground target at 0.78, the same height
    // shot_aim_height gives for a walking enemy.
    std::uint8_t code = 0;
    bool air = false;
    float height = 0.78f;
    const Projectile* record = shown && world.contains(*shown) ? world.get<Projectile>(*shown) : nullptr;
    if (record != nullptr) {
        if (record->trail)
            if (auto* vfx = world.get_resource<Vfx>())
                vfx->end_trail(*record->trail);
        // Copied out before the despawn below, because the record belongs to the entity that is
        // about to go.
        code = record->style;
        air = record->air_target;
        height = record->aim_height;
    } else {
        // The hit still names the tower type, which is enough for the variant without a branch.
        code = tower_visual_variant(tower_type_id(*battle.config, hit.tower_type), std::nullopt);
    }
    if (shown && world.contains(*shown))
        eng::despawn_recursive(world, *shown);
    emit(world, &ShotEffectPresets::impact, code, glm::vec3(hit.point.x, height, hit.point.z),
         hit.splash_radius, air);
}

} // namespace

void projectile_event_visuals(eng::World& world) {
    const auto* events = world.get_resource<const FrameEvents>();
    const auto* battle = world.get_resource<const SimResource>();
    const auto* library = world.get_resource<const TowerMeshLibrary>();
    // SimEntities is tested here because launch_shot and land_shot fetch it without a null check
    // of their own.
    if (events == nullptr || battle == nullptr || library == nullptr || !battle->config ||
        !world.has_resource<SimEntities>())
        return;
    for (const sim::SimEvent& event : events->events) {
        if (const auto* fired = std::get_if<sim::SimEvent::TowerFired>(&event.payload)) {
            launch_shot(world, *battle, *library, *fired);
            // Applies the queued spawn before the next event. If a shot is fired and lands in the
            // same frame, land_shot then finds the entity with its record and can end the trail
            // and remove it.
            world.flush();
        } else if (const auto* hit = std::get_if<sim::SimEvent::ProjectileHit>(&event.payload)) {
            land_shot(world, *battle, *hit);
        }
    }
}

void projectile_flight_visuals(eng::World& world) {
    const auto* battle = world.get_resource<const SimResource>();
    if (battle == nullptr || battle->projectiles.empty())
        return;
    // An index by id, built once a frame, saves a search through the battle's list for each
    // entity. Its pointers are valid because nothing here changes that list.
    std::unordered_map<std::uint32_t, const sim::SimProjectile*> flying;
    flying.reserve(battle->projectiles.size());
    for (const sim::SimProjectile& p : battle->projectiles)
        flying.emplace(p.id, &p);
    const float dt = frame_delta(world);
    auto* vfx = world.get_resource<Vfx>();
    const auto* presets = world.get_resource<const ShotEffectPresets>();
    world.query<Projectile, eng::Transform>().each([&](Projectile& shot, eng::Transform& at) {
        const auto it = flying.find(shot.sim_id);
        // The battle no longer lists this shot, so it stays where it was last shown; removing it
        // is left to land_shot.
        if (it == flying.end())
            return;
        const sim::SimProjectile& p = *it->second;
        const FlightShare share = flight_share(p.origin, p.position, p.target_pos);
        const glm::vec3 now(p.position.x,
                            flight_height(shot.launch_height, shot.aim_height, share, shot.tumble),
                            p.position.z);
        // Taken from the position shown last frame, so it includes the made-up height. A frame of
        // zero length gives zero velocity instead of a division by zero, and the shot keeps its
        // rotation.
        const glm::vec3 velocity = dt > 0.0f ? (now - at.translation) / dt : glm::vec3(0.0f);
        at.translation = now;
        // Turns at 7 radians per second about the shot's own axis: multiplying on the right
        // applies the turn in local space. A frame of 0.02 s adds 0.14 radians.
        if (shot.tumble)
            at.rotation = at.rotation * glm::angleAxis(7.0f * dt, shot.spin_axis);
        else if (glm::dot(velocity, velocity) > 1e-6f)
            at.rotation = nose_along(at.rotation, velocity);
        if (vfx == nullptr)
            return;
        if (shot.trail)
            vfx->push_trail_point(*shot.trail, now);
        if (presets != nullptr && presets->flight)
            presets->flight(*vfx, shot.style, now, velocity, dt, shot.emit_timer);
    });
}

void add_projectile_visuals(eng::App& app) {
    // Fills the four slots, including the beam slot that tower_beam_visuals reads.
    app.insert_resource(
        ShotEffectPresets{vfx_projectile_launch, vfx_projectile_flight, vfx_projectile_impact, vfx_beam});
    app.add_systems(eng::Update, ENG_SYSTEM(projectile_event_visuals))
        .in_set(SimVisualsSet{})
        .after(sync_tower_entities);
    app.add_systems(eng::Update, ENG_SYSTEM(projectile_flight_visuals))
        .in_set(SimVisualsSet{})
        .after(projectile_event_visuals);
}

} // namespace ew

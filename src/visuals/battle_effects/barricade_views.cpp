/*
 * Turns the battle's barricade events into palisade entities and moves them each frame.
 * update_barricade_views handles the frame's events first, spawning or removing views, then steps
 * every older view against the current barricade list and writes its pose. The rest pose in
 * BarricadeView stays fixed after spawning; only its age, shake and last health change, and the
 * root's transform is worked out from them. The two visible meshes are children of that root, so
 * moving or despawning the root takes them along.
 */
#include "visuals/battle_effects/barricade_views.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <unordered_map>
#include <vector>

#include <glm/geometric.hpp>

#include "battle/map_layout.hpp"
#include "eng/app/app.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/render_components.hpp"
#include "eng/transform/visibility.hpp"
#include "state/battle_resources.hpp"
#include "state/frame_delta.hpp"
#include "state/frame_events.hpp"
#include "visuals/tower_models/tower_mesh_library.hpp"
#include "visuals/tower_models/tower_parts.hpp"
#include "visuals/vfx/presets/ability_effects.hpp"

namespace ew {

namespace {

constexpr float ground_height = 0.18f;
constexpr float rise_seconds = 0.35f;
constexpr float rise_depth = 1.2f;
constexpr float hit_shake = 0.18f;
constexpr float hit_threshold = 0.5f;

glm::vec3 ground_point(sim::Vec2 p) {
    return glm::vec3(p.x, ground_height, p.z);
}

} // namespace

glm::quat barricade_facing(glm::vec2 direction) {
    // Negated to look back along the path. A direction of (-1, 0) gives a facing of (1, 0, 0), so
    // atan2(1, 0) turns +Z by 90 degrees about +Y onto +X.
    const glm::vec3 facing(-direction.x, 0.0f, -direction.y);
    const float length = glm::length(facing);
    // Written as a negated comparison so that a NaN length also ends in the identity rotation;
    // isfinite catches an infinite one.
    if (!(length > 0.0f) || !std::isfinite(length))
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Both directions lie in the ground plane, so the shortest turn between them is about +Y.
    return glm::angleAxis(std::atan2(facing.x, facing.z), glm::vec3(0.0f, 1.0f, 0.0f));
}

BarricadeView raised_barricade_view(glm::vec2 point, glm::quat facing, float cell_size, float health) {
    const float s = cell_size * 0.58f;
    BarricadeView view;
    view.rotation = facing;
    view.base = glm::vec3(point.x, ground_height, point.y);
    view.scale = glm::vec3(s);
    // Seeded with the health at spawn, so damage taken before the first step already counts as a
    // hit. Starting from 0, that first loss would go unseen.
    view.last_health = health;
    return view;
}

eng::Transform sunk_barricade_pose(const BarricadeView& view) {
    // -1.02 is ground_height minus rise_depth (0.18 - 1.2), the height barricade_pose gives at age
    // 0. Change either constant and this number must follow, or the palisade jumps when it starts
    // to rise.
    return eng::Transform{glm::vec3(view.base.x, -1.02f, view.base.z), view.rotation, view.scale};
}

bool step_barricade_view(BarricadeView& view, std::optional<float> health, float dt) {
    view.age += dt;
    bool hit = false;
    if (health) {
        // The comparison is strict: from 100, a drop to 99.5 is no hit and a drop to 99.4 is one.
        if (view.last_health - hit_threshold > *health) {
            view.shake = hit_shake;
            hit = true;
        }
        // Taken over every frame, hit or not, so a slow drain of less than 0.5 a frame never adds
        // up to a hit, and healing raises the mark.
        view.last_health = *health;
    }
    // Runs in the same step that starts a shake, so with a dt of 0.016 the first pose after a hit
    // sees 0.164 seconds left.
    view.shake = std::max(view.shake - dt, 0.0f);
    return hit;
}

glm::vec3 barricade_hit_point(const BarricadeView& view) {
    // Local +Z is the front. The rest rotation is used, so the rocking does not move the point.
    const glm::vec3 front = view.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    return view.base + 0.3f * front + glm::vec3(0.0f, 0.6f, 0.0f);
}

eng::Transform barricade_pose(const BarricadeView& view) {
    // Capped at 1, which holds the palisade at its rest height once the rise is over.
    const float n = std::min(view.age / rise_seconds, 1.0f);
    const float left = 1.0f - n;
    // Halfway up (n = 0.5) this is 1 - 0.125 + 0.08 = 0.955, leaving the root 0.054 below its
    // base. At n = 0.8 it is about 1.039, some 0.047 above it; the sine fades to zero at n = 1, so
    // it settles on the base.
    const float e = 1.0f - left * left * left + 0.08f * std::sin(std::numbers::pi_v<float> * n);
    // The swing shrinks with the time left: at most 0.18 * 0.25 = 0.045 radians, and zero when the
    // shake ends, so the rocking stops without a jerk.
    const float w = view.shake > 0.0f ? view.shake * std::sin(70.0f * view.age) * 0.25f : 0.0f;
    const glm::quat rock = glm::angleAxis(w, glm::vec3(1.0f, 0.0f, 0.0f)) *
                           glm::angleAxis(w / 2.0f, glm::vec3(0.0f, 0.0f, 1.0f));
    // The rock is multiplied on the right of the rest rotation, so it tilts about the palisade's
    // own axes whichever way it faces.
    return eng::Transform{glm::vec3(view.base.x, view.base.y - rise_depth * (1.0f - e), view.base.z),
                          view.rotation * rock, view.scale};
}

namespace {

// The new view's root, or null when the event names no barricade.
eng::Entity raise_view(eng::World& world, const sim::Sim& battle,
                       const sim::SimEvent::BarricadeRaised& raised) {
    // The event gives only the id and the point; health and path position come from the battle's
    // list, so a barricade no longer listed gets no view.
    const auto barricade = std::find_if(battle.barricades.begin(), battle.barricades.end(),
                                        [&](const sim::Barricade& b) { return b.id == raised.barricade_id; });
    if (barricade == battle.barricades.end())
        return eng::Entity::null();
    const auto* library = world.get_resource<const TowerMeshLibrary>();
    if (library == nullptr)
        return eng::Entity::null();
    const sim::PathPoint along = battle.grid.point_at_distance(barricade->path, barricade->distance);
    BarricadeView view =
        raised_barricade_view(glm::vec2(raised.point.x, raised.point.z),
                              barricade_facing(glm::vec2(along.direction.x, along.direction.z)),
                              battle.grid.cell_size, barricade->health);
    view.barricade_id = raised.barricade_id;
    const MeshHandle wood = required_part_mesh(*library, "palisade_wood");
    const MeshHandle iron = required_part_mesh(*library, "palisade_iron");
    // The root has no mesh of its own. It starts in the sunk pose because update_barricade_views
    // leaves a new view alone for its first frame.
    const eng::Entity root =
        world.spawn(sunk_barricade_pose(view), eng::Visibility::Inherited, view, MapTile{});
    const eng::Entity stakes = world.spawn(eng::Mesh3d{wood}, eng::MeshMaterial3d{library->wood},
                                           eng::Transform::identity(), eng::Visibility::Inherited);
    const eng::Entity bands =
        world.spawn(eng::Mesh3d{iron}, eng::MeshMaterial3d{library->iron}, eng::Transform::identity(),
                    eng::Visibility::Inherited, eng::NotShadowCaster{});
    // Both children keep identity transforms and get their whole pose from the root; the parent
    // link is also what lets drop_view remove them with it.
    eng::set_parent(world, stakes, root);
    eng::set_parent(world, bands, root);
    if (auto* vfx = world.get_resource<Vfx>())
        vfx_barricade_raise(*vfx, view.base);
    return root;
}

void drop_view(eng::World& world, const sim::SimEvent::BarricadeFallen& fallen) {
    // Matches are collected first and despawned after the query, so no entity is removed while the
    // query walks them.
    std::vector<eng::Entity> views;
    world.query<eng::Entity, const BarricadeView>().each([&](eng::Entity e, const BarricadeView& view) {
        if (view.barricade_id == fallen.barricade_id)
            views.push_back(e);
    });
    for (const eng::Entity e : views)
        eng::despawn_recursive(world, e);
    // The burst uses the event's own point, so it plays even when no view matched.
    if (auto* vfx = world.get_resource<Vfx>())
        vfx_barricade_break(*vfx, ground_point(fallen.point));
}

} // namespace

void update_barricade_views(eng::World& world) {
    const auto* battle = world.get_resource<const SimResource>();
    const auto* events = world.get_resource<const FrameEvents>();
    if (battle == nullptr)
        return;
    // A view starts rising from the frame after the one that raised it.
    std::set<eng::Entity> new_views;
    if (events != nullptr)
        for (const sim::SimEvent& event : events->events) {
            if (const auto* raised = std::get_if<sim::SimEvent::BarricadeRaised>(&event.payload))
                new_views.insert(raise_view(world, *battle, *raised));
            else if (const auto* fallen = std::get_if<sim::SimEvent::BarricadeFallen>(&event.payload))
                drop_view(world, *fallen);
        }
    std::unordered_map<std::uint32_t, float> health;
    for (const sim::Barricade& b : battle->barricades)
        health.emplace(b.id, b.health);
    const float dt = frame_delta(world);
    auto* vfx = world.get_resource<Vfx>();
    world.query<eng::Entity, BarricadeView, eng::Transform>().each(
        [&](eng::Entity e, BarricadeView& view, eng::Transform& at) {
            if (new_views.contains(e))
                return;
            const auto found = health.find(view.barricade_id);
            // A view whose barricade has left the list gets no health: it goes on ageing and
            // cannot be hit, and stays until its fallen event removes it.
            const std::optional<float> standing =
                found != health.end() ? std::optional<float>(found->second) : std::nullopt;
            // The step stands before the null check so that views advance without Vfx too, and
            // before barricade_pose, which reads the age and shake it has just updated.
            if (step_barricade_view(view, standing, dt) && vfx != nullptr)
                vfx_barricade_hit(*vfx, barricade_hit_point(view));
            at = barricade_pose(view);
        });
}

void add_barricade_views(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(update_barricade_views)).after(SimVisualsSet{});
}

} // namespace ew

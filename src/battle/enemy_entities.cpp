/*
 * Turns the battle's enemy events into entities. A spawn creates a model root and two hidden bars
 * and notes the root under the enemy's id in SimEntities; later events find it there to flash it,
 * turn it into a dying body or remove it. A kill or a leak drops the id and its bars first, so
 * nothing that comes after can reach the root by id. Events that arrive before GlowMaterials
 * exists wait in PendingEnemyEvents and run ahead of newer ones. init_enemy_resources has to come
 * first, because the event code takes its resources for granted.
 */
#include "battle/enemy_entities.hpp"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "battle/enemy_looks.hpp"
#include "battle/map_layout.hpp"
#include "battle/sim_bridge.hpp"
#include "eng/app/app.hpp"
#include "eng/assets/asset_server.hpp"
#include "eng/assets/assets.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/render_components.hpp"
#include "eng/scene/gltf_model.hpp"
#include "eng/scene/scene_components.hpp"
#include "eng/transform/transform.hpp"
#include "eng/transform/visibility.hpp"
#include "state/battle_resources.hpp"
#include "state/camera_shake.hpp"
#include "state/frame_events.hpp"
#include "visuals/meshgen/glow_materials.hpp"

namespace ew {

// An effect shown while the hook is absent or empty is dropped, not kept for later.
void show_enemy_effect(eng::World& world, const EnemyEffect& effect) {
    if (const auto* hook = world.get_resource<const EnemyEffectHook>(); hook && hook->show)
        hook->show(world, effect);
}

void enemy_animation_graph(EnemyAnimations& cache, const sim::EnemyConfig& record,
                           const eng::AssetServer& server, eng::Assets<eng::AnimationGraph>& graphs) {
    if (cache.kinds.count(record.id))
        return;
    auto clip = [&](std::uint64_t index) {
        return server.load<eng::AnimationClip>(record.model + "#" +
                                               eng::animation_label(static_cast<std::uint32_t>(index)));
    };
    // Move and death sit at 0 and 1 for every kind; the optional clips follow in the order rage,
    // fall, land, with no gap for a missing one. The nodes are read back by the same positions, so
    // both halves of this function must keep one order.
    std::vector<eng::Handle<eng::AnimationClip>> clips{clip(record.move_anim), clip(record.death_anim)};
    if (record.rage_anim)
        clips.push_back(clip(*record.rage_anim));
    if (record.fall_anim)
        clips.push_back(clip(*record.fall_anim));
    if (record.land_anim)
        clips.push_back(clip(*record.land_anim));
    eng::GraphFromClips built = eng::graph_from_clips(clips);
    EnemyClips entry;
    entry.move_node = built.nodes[0];
    entry.death_node = built.nodes[1];
    entry.death_clip = clips[1];
    // Walks the optional clips as they were pushed. A kind with fall and land but no rage has fall
    // at 2 and land at 3.
    std::size_t next = 2;
    if (record.rage_anim)
        entry.rage = built.nodes[next++];
    if (record.fall_anim)
        entry.fall = built.nodes[next++];
    if (record.land_anim) {
        // Land keeps its clip beside the node, as death does; both are read at the same index, so
        // the step to the next one comes after.
        entry.land = std::pair{built.nodes[next], clips[next]};
        ++next;
    }
    entry.graph = graphs.add(std::move(built.graph));
    cache.kinds.emplace(record.id, std::move(entry));
}

// Both queries only collect; despawning waits until they are done, so no entity disappears from
// under a running query.
void despawn_health_bars(eng::World& world, eng::Entity owner) {
    std::vector<eng::Entity> gone;
    world.query<eng::Entity, const FloatingHealthBar>().each([&](eng::Entity e, const FloatingHealthBar& b) {
        if (b.owner == owner)
            gone.push_back(e);
    });
    world.query<eng::Entity, const FloatingHealthBarFill>().each(
        [&](eng::Entity e, const FloatingHealthBarFill& b) {
            if (b.owner == owner)
                gone.push_back(e);
        });
    for (eng::Entity e : gone)
        world.despawn(e);
}

namespace {

// Must name the same event types that handle acts on: one left out here would be lost while the
// bar materials are absent.
bool is_enemy_event(const sim::SimEvent& event) {
    return std::holds_alternative<sim::SimEvent::EnemySpawned>(event.payload) ||
           std::holds_alternative<sim::SimEvent::EnemyDamaged>(event.payload) ||
           std::holds_alternative<sim::SimEvent::EnemyDodged>(event.payload) ||
           std::holds_alternative<sim::SimEvent::EnemyKilled>(event.payload) ||
           std::holds_alternative<sim::SimEvent::EnemyLeaked>(event.payload);
}

void spawn_enemy(eng::World& world, const sim::SimEvent::EnemySpawned& ev) {
    const auto& battle = world.resource<const SimResource>();
    const sim::SimEnemy* enemy = battle.enemy_by_id(ev.id);
    // The battle may no longer list the enemy. It then gets no entity, and later events for its id
    // find no root and do nothing.
    if (enemy == nullptr)
        return;
    // A copy, like the values taken below, so nothing reads through the battle resource once the
    // world starts to change.
    const sim::EnemyConfig record = battle.config->enemies[ev.enemy_type];
    const float max_health = enemy->max_health;
    const bool flying = enemy->flying;
    const float x = enemy->position.x;
    const float z = enemy->position.z;
    const EnemyHeights heights = enemy_heights(flying, record.y_offset, record.health_bar_y);

    const auto& server = world.resource<const eng::AssetServer>();
    // Makes sure the kind's graph exists. The root carries no handle to it, only the record's id
    // in EnemyVisual, which is the key to this cache.
    enemy_animation_graph(world.resource<EnemyAnimations>(), record, server,
                          world.resource<eng::Assets<eng::AnimationGraph>>());
    const auto scene = server.load<eng::SceneAsset>(record.model + "#" + eng::scene_label(0));

    Enemy e;
    e.anim_speed = record.anim_speed;
    e.rage_anim_speed = record.rage_anim_speed;
    e.kind = ev.enemy_type;
    e.sim_id = ev.id;
    e.y_offset = heights.y_offset;
    e.bar_height = heights.bar_height;
    e.model_scale = record.model_scale;
    e.bar_width = enemy_bar_width(max_health);
    e.phase = enemy_phase(ev.id);
    e.flying = flying;

    // A flyer with default heights stands at 2.2 + 0.18 = 2.38, and its bar at 2.38 + 0.9 = 3.28.
    eng::Transform at = eng::Transform::from_xyz(x, heights.y_offset + enemy_ground_lift, z);
    at.scale = glm::vec3(record.model_scale);
    const eng::Entity root = world.spawn(eng::SceneRoot{scene}, at, EnemyVisual{record.id, std::nullopt},
                                         EnemyLook{ev.enemy_type}, e, eng::Visibility::Inherited, MapTile{});
    // Needs both a filled hook and a configured aura. The effect sits at 0.85 of the bar's height,
    // so 0.935 for a bar at 1.1.
    if (const auto* hook = world.get_resource<const EnemyEffectHook>();
        hook && hook->aura_style && record.aura)
        if (const std::uint8_t style = hook->aura_style(*record.aura); style != no_aura_style)
            world.insert(root, EnemyAuraFx{0.0f, 0.85f * heights.bar_height, style});

    const GlowMaterials& glows = world.resource<const GlowMaterials>();
    const eng::Transform bar_at =
        eng::Transform::from_xyz(x, heights.y_offset + enemy_ground_lift + heights.bar_height, z);
    // The bars are entities of their own, tied to the root by `owner` and not as its children, so
    // removing the root does not take them along; retire does that. They start hidden until
    // sync_enemy_motion has placed them and finds the enemy hurt.
    world.spawn(eng::Mesh3d{glows.bar_back_mesh}, eng::MeshMaterial3d{glows.bar_back_material}, bar_at,
                eng::Visibility::Hidden, eng::NotShadowCaster{}, FloatingHealthBar{root}, MapTile{});
    world.spawn(eng::Mesh3d{glows.bar_fill_mesh}, eng::MeshMaterial3d{glows.fill_materials[0]}, bar_at,
                eng::Visibility::Hidden, eng::NotShadowCaster{}, FloatingHealthBarFill{root}, MapTile{});

    world.resource<SimEntities>().enemies[ev.id] = root;
}

// The live root of an enemy id, with its transform and Enemy; null otherwise.
eng::Entity live_root(eng::World& world, std::uint32_t id) {
    const auto& shown = world.resource<const SimEntities>().enemies;
    const auto it = shown.find(id);
    // The map can still name an entity that is gone or lacks a component. Callers dereference both
    // components unchecked and rely on this test.
    if (it == shown.end() || !world.contains(it->second) || !world.has<eng::Transform>(it->second) ||
        !world.has<Enemy>(it->second))
        return eng::Entity::null();
    return it->second;
}

// Removes the id's entry and its bars; the root it named, or null when there was none.
eng::Entity retire(eng::World& world, std::uint32_t id) {
    auto& shown = world.resource<SimEntities>().enemies;
    const auto it = shown.find(id);
    if (it == shown.end())
        return eng::Entity::null();
    // Taken before the erase, which makes the iterator invalid.
    const eng::Entity root = it->second;
    shown.erase(it);
    despawn_health_bars(world, root);
    return root;
}

// Turns the root into a dying body in place, so the model carries on from where the enemy stood.
void kill_enemy(eng::World& world, std::uint32_t id) {
    const eng::Entity root = retire(world, id);
    if (root == eng::Entity::null())
        return;
    // Without a transform and an Enemy there is nothing to build a body from, so the root goes at
    // once with its children.
    if (!world.contains(root) || !world.has<eng::Transform>(root) || !world.has<Enemy>(root)) {
        if (world.contains(root))
            eng::despawn_recursive(world, root);
        return;
    }
    const Enemy enemy = *world.get<const Enemy>(root);
    const eng::Transform at = *world.get<const eng::Transform>(root);
    DyingEnemy body;
    // A bar height of 1.1 is kept as the size; 0.4 becomes 0.6 and 4 becomes 3.
    body.size = std::clamp(enemy.bar_height, 0.6f, 3.0f);
    body.scale = at.scale;
    if (enemy.flying) {
        // The model faces +Z, so its turned Z axis is the flight direction. It is flattened and
        // brought to length 1: a flyer facing +X gets the velocity (2.2, 1.2, 0). One that points
        // straight up or down has no flat heading and is only thrown upward.
        const glm::vec3 heading = at.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
        const float len = std::sqrt(heading.x * heading.x + heading.z * heading.z);
        const float fx = len > 0.0f ? heading.x / len : 0.0f;
        const float fz = len > 0.0f ? heading.z / len : 0.0f;
        body.velocity = glm::vec3(2.2f * fx, 1.2f, 2.2f * fz);
        body.spin = 0.2f;
        // Falling; a ground enemy keeps the default state 0 and no velocity.
        body.state = 1;
    }
    // Without Enemy the root drops out of sync_enemy_motion, which would otherwise keep writing
    // its transform.
    world.remove<Enemy>(root);
    world.insert(root, body);
}

void leak_enemy(eng::World& world, const sim::SimEvent::EnemyLeaked& ev) {
    const eng::Entity root = retire(world, ev.id);
    if (root == eng::Entity::null())
        return;
    // The shake and the sparks need an intact root, and its position has to be read before the
    // despawn below. A root that lacks a component is still removed, silently.
    if (world.contains(root) && world.has<eng::Transform>(root) && world.has<Enemy>(root)) {
        auto& shake = world.resource<CameraShake>();
        shake.trauma = leak_trauma(shake.trauma, ev.damage);
        show_enemy_effect(world,
                          {EnemyEffectKind::LeakSparks, world.get<const eng::Transform>(root)->translation});
    }
    if (world.contains(root))
        eng::despawn_recursive(world, root);
}

void handle(eng::World& world, const sim::SimEvent& event) {
    if (const auto* ev = std::get_if<sim::SimEvent::EnemySpawned>(&event.payload)) {
        spawn_enemy(world, *ev);
    } else if (const auto* ev = std::get_if<sim::SimEvent::EnemyDamaged>(&event.payload)) {
        const eng::Entity root = live_root(world, ev->id);
        if (root == eng::Entity::null())
            return;
        // Set, not added to, so quick hits restart the flash and the swelling never exceeds 1.14
        // times the model's scale.
        world.get<Enemy>(root)->hit_flash = 1.0f;
        EnemyEffect number{EnemyEffectKind::DamageNumber, world.get<const eng::Transform>(root)->translation};
        number.amount = ev->amount;
        number.area = ev->area;
        show_enemy_effect(world, number);
    } else if (const auto* ev = std::get_if<sim::SimEvent::EnemyDodged>(&event.payload)) {
        const eng::Entity root = live_root(world, ev->id);
        if (root != eng::Entity::null())
            show_enemy_effect(world,
                              {EnemyEffectKind::Miss, world.get<const eng::Transform>(root)->translation});
    } else if (const auto* ev = std::get_if<sim::SimEvent::EnemyKilled>(&event.payload)) {
        kill_enemy(world, ev->id);
    } else if (const auto* ev = std::get_if<sim::SimEvent::EnemyLeaked>(&event.payload)) {
        leak_enemy(world, *ev);
    }
}

} // namespace

void enemy_event_visuals(eng::World& world) {
    const auto* frame = world.get_resource<const FrameEvents>();
    auto& pending = world.resource<PendingEnemyEvents>();
    if (!world.has_resource<GlowMaterials>()) {
        // Kept, not dropped: these enemies get their entities once the bar assets exist.
        if (frame)
            for (const sim::SimEvent& event : frame->events)
                if (is_enemy_event(event))
                    pending.events.push_back(event);
        return;
    }
    // Moved out so the handlers work on a list of their own; the clear leaves the moved-from
    // vector in a known, empty state.
    std::vector<sim::SimEvent> events = std::move(pending.events);
    pending.events.clear();
    // Older events go first, so a waiting spawn has its entity before this frame's damage looks
    // for it. The frame's events are added unfiltered, since handle ignores other types.
    if (frame)
        events.insert(events.end(), frame->events.begin(), frame->events.end());
    for (const sim::SimEvent& event : events)
        handle(world, event);
}

void init_enemy_resources(eng::App& app) {
    app.init_resource<EnemyAnimations>();
    app.init_resource<PendingEnemyEvents>();
    app.init_resource<EnemyEffectHook>();
    // Created here too because leak_enemy writes to it.
    app.init_resource<CameraShake>();
}

} // namespace ew

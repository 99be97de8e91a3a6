/*
 * Starts the walk clip on each enemy model's animation player and keeps the clip's speed in step
 * with the battle. Attaching climbs from a player to the root that holds EnemyVisual and records
 * the player there; the speed system depends on that record and skips enemies without it. Both
 * find the kind's clips in `EnemyAnimations` by the visual's id.
 */
#include "battle/enemy_animation.hpp"

#include <algorithm>
#include <vector>

#include "battle/enemy_entities.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/scene/animation_player.hpp"
#include "eng/scene/animation_transitions.hpp"
#include "eng/scene/scene_components.hpp"
#include "state/battle_resources.hpp"

namespace ew {

float walk_playback(float ground_speed, float own_speed, std::optional<float> reference, bool floor) {
    // Ground speed 1 over reference 2 plays at 0.5. The 0.01 minimum prevents a division by zero.
    float playback = ground_speed / std::max(reference.value_or(own_speed), 0.01f);
    // A stunned enemy therefore stops at 0 when its clip has a reference, but keeps moving at 0.35
    // without one.
    if (!reference && floor)
        playback = std::max(playback, 0.35f);
    return std::min(std::max(playback, 0.0f), 6.0f);
}

void attach_enemy_animations(eng::World& world) {
    const auto* cache = world.get_resource<const EnemyAnimations>();
    if (cache == nullptr || cache->kinds.empty())
        return;
    // Collected first, so the components are inserted after the query has finished.
    std::vector<eng::Entity> bare;
    world.query<eng::Entity, eng::With<eng::AnimationPlayer>, eng::Without<eng::AnimationGraphHandle>>().each(
        [&](eng::Entity e) { bare.push_back(e); });
    for (eng::Entity e : bare) {
        // The player sits somewhere below the enemy root. One without such an ancestor, or whose
        // kind is not cached, gets no graph handle and is tried again on the next run.
        eng::Entity up = eng::parent_of(world, e);
        while (up != eng::Entity::null() && !world.has<EnemyVisual>(up))
            up = eng::parent_of(world, up);
        if (up == eng::Entity::null())
            continue;
        auto* visual = world.get<EnemyVisual>(up);
        const auto it = cache->kinds.find(visual->id);
        if (it == cache->kinds.end())
            continue;
        eng::AnimationTransitions transitions;
        transitions.play(*world.get<eng::AnimationPlayer>(e), it->second.move_node, 0.0f).repeat();
        world.insert(e, eng::AnimationGraphHandle{it->second.graph}, std::move(transitions));
        // Fetched again after the insert instead of reusing the earlier pointer.
        world.get<EnemyVisual>(up)->player = e;
    }
}

void drive_enemy_walk_speed(eng::World& world) {
    const auto* battle = world.get_resource<const SimResource>();
    const auto* cache = world.get_resource<const EnemyAnimations>();
    if (battle == nullptr || cache == nullptr)
        return;
    const float blizzard = battle->blizzard_timer > 0.0f ? battle->blizzard_slow : 0.0f;
    struct Drive {
        eng::Entity player;
        std::uint32_t node;
        float speed;
    };
    std::vector<Drive> drives;
    world.query<const Enemy, const EnemyVisual>().each([&](const Enemy& enemy, const EnemyVisual& visual) {
        const sim::SimEnemy* s = battle->enemy_by_id(enemy.sim_id);
        if (s == nullptr || !visual.player)
            return;
        const auto it = cache->kinds.find(visual.id);
        if (it == cache->kinds.end())
            return;
        float v = 0.0f;
        if (s->stun_timer <= 0.0f) {
            // Slows multiply: speed 2 with haste 1, a blizzard of 0.25 and a slow of 0.5 gives 2 ·
            // 0.75 · 0.5 = 0.75.
            v = s->speed * s->haste * (1.0f - blizzard);
            if (s->slow_timer > 0.0f && s->slow > 0.0f)
                v *= 1.0f - s->slow;
        }
        const EnemyClips& clips = it->second;
        if (s->enraged && clips.rage) {
            // A rage clip without its own reference borrows the walk's; with neither, the enemy's
            // own speed serves.
            const auto reference = enemy.rage_anim_speed ? enemy.rage_anim_speed : enemy.anim_speed;
            // The own speed passed here excludes haste and slows, so without a reference a haste
            // of 1.5 still plays 1.5 times as fast.
            drives.push_back({*visual.player, *clips.rage, walk_playback(v, s->speed, reference, true)});
        } else {
            drives.push_back(
                {*visual.player, clips.move_node, walk_playback(v, s->speed, enemy.anim_speed, true)});
        }
    });
    for (const Drive& d : drives) {
        // The recorded player may have been despawned since it was attached.
        if (!world.contains(d.player))
            continue;
        if (auto* player = world.get<eng::AnimationPlayer>(d.player))
            if (auto* active = player->animation_mut(d.node))
                active->speed = d.speed;
    }
}

} // namespace ew

/*
 * Answers where effects and markers belong by joining the battle's records with the entities that
 * show them. `SimEntities` maps battle ids to entities, and an entry may outlive its entity or
 * lack components, so lookups check both before reading. Enemy effects go by id through one shared
 * check, the marker height searches the battle's enemies by position, and the tower list pairs
 * each working tower with its model.
 */
#include "battle/enemy_anchors.hpp"

#include <unordered_map>

#include "battle/enemy_entities.hpp"
#include "battle/sim_bridge.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/transform/transform.hpp"
#include "state/battle_resources.hpp"

namespace ew {

namespace {

// The shown root of an enemy id holding a transform and Enemy; null otherwise.
eng::Entity shown_enemy(const eng::World& world, std::uint32_t id) {
    const auto* shown = world.get_resource<const SimEntities>();
    if (shown == nullptr)
        return eng::Entity::null();
    const auto it = shown->enemies.find(id);
    // The map can still name an entity that has gone. Callers dereference Transform and Enemy
    // without a null check, so both must be confirmed here.
    if (it == shown->enemies.end() || !world.contains(it->second) || !world.has<eng::Transform>(it->second) ||
        !world.has<Enemy>(it->second))
        return eng::Entity::null();
    return it->second;
}

} // namespace

std::optional<EnemyEffectInfo> enemy_effect_info(eng::World& world, std::uint32_t id) {
    const eng::Entity root = shown_enemy(world, id);
    // EnemyVisual is not covered by `shown_enemy`, so it is checked before the dereference below.
    if (root == eng::Entity::null() || !world.has<EnemyVisual>(root))
        return std::nullopt;
    const Enemy& enemy = *world.get<const Enemy>(root);
    const EnemyVisual& visual = *world.get<const EnemyVisual>(root);
    return EnemyEffectInfo{enemy.kind, visual.player, world.get<const eng::Transform>(root)->translation,
                           enemy_effect_lift * enemy.bar_height, visual.id};
}

std::optional<glm::vec3> enemy_anchor_point(const eng::World& world, std::uint32_t id) {
    const eng::Entity root = shown_enemy(world, id);
    if (root == eng::Entity::null())
        return std::nullopt;
    // A bar height of 2 puts the anchor 1.7 above the root.
    const float lift = enemy_effect_lift * world.get<const Enemy>(root)->bar_height;
    return world.get<const eng::Transform>(root)->translation + glm::vec3(0.0f, lift, 0.0f);
}

float enemy_marker_height(eng::World& world, float x, float z) {
    constexpr float none_here = 0.98f;
    const auto* battle = world.get_resource<const SimResource>();
    const auto* shown = world.get_resource<const SimEntities>();
    if (battle == nullptr || shown == nullptr)
        return none_here;
    for (const sim::SimEnemy& e : battle->enemies) {
        // Skipped before the position test, so a dead enemy cannot hide a living one on the same
        // spot.
        if (e.health <= 0.0f)
            continue;
        const float dx = e.position.x - x;
        const float dz = e.position.z - z;
        // Squared distance against 0.01 squared, which saves the root.
        if (dx * dx + dz * dz >= 0.0001f)
            continue;
        // Only the first enemy on the spot counts, even when it has no entity.
        const auto it = shown->enemies.find(e.id);
        // Returning here, rather than continuing, keeps a second enemy on the spot from lending
        // its height.
        if (it == shown->enemies.end() || !world.contains(it->second))
            return none_here;
        const auto* t = world.get<const eng::Transform>(it->second);
        return t ? t->translation.y + 0.6f : none_here;
    }
    return none_here;
}

std::vector<EffectTarget> gather_effect_targets(eng::World& world) {
    std::vector<EffectTarget> out;
    const auto* battle = world.get_resource<const SimResource>();
    const auto* shown = world.get_resource<const SimEntities>();
    if (battle == nullptr || shown == nullptr || shown->towers.empty())
        return out;
    // Translations of the tower entities that still exist and have a transform; a tower missing
    // from this map gets no target.
    std::unordered_map<eng::Entity, glm::vec3> standing;
    for (const auto& [id, e] : shown->towers)
        if (world.contains(e))
            if (const auto* t = world.get<const eng::Transform>(e))
                standing.emplace(e, t->translation);
    // Walking the battle's list, not the entity map, gives the result its order.
    for (const sim::SimTower& tower : battle->towers) {
        if (tower.disabled_timer > 0.0f)
            continue;
        const auto it = shown->towers.find(tower.id);
        if (it == shown->towers.end())
            continue;
        const auto at = standing.find(it->second);
        if (at == standing.end())
            continue;
        // The ground point comes from the battle's position at a fixed height, the model point
        // from the entity, so the two may differ.
        out.push_back({glm::vec3(tower.position.x, 0.18f, tower.position.z), at->second});
    }
    return out;
}

} // namespace ew

/*
 * Copies the battle's state onto the enemy entities in two passes. The first moves, turns and
 * scales each root and notes where its bar belongs; the second places bar backs and fills from
 * those notes, found by their owner. Nothing happens until both the battle and GlowMaterials
 * exist. Frost motes are gathered on the way and shown last, because the effect hook receives the
 * whole world and may change it.
 */
#include "battle/enemy_motion.hpp"

#include <cmath>
#include <unordered_map>

#include <glm/gtc/quaternion.hpp>

#include "battle/camera_orbit.hpp"
#include "battle/enemy_entities.hpp"
#include "battle/enemy_looks.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/render_components.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/transform.hpp"
#include "eng/transform/visibility.hpp"
#include "state/battle_resources.hpp"
#include "visuals/meshgen/glow_materials.hpp"

namespace ew {

namespace {

// What the root pass hands to the bar passes for one enemy.
struct BarEntry {
    glm::vec3 anchor{0.0f};
    BarFill fill;
    float width = 0.0f;
};

void set_visibility(eng::Visibility& v, bool hidden) {
    const eng::Visibility want = hidden ? eng::Visibility::Hidden : eng::Visibility::Inherited;
    if (v != want)
        v = want;
}

glm::quat camera_rotation(eng::World& world) {
    glm::quat c{1.0f, 0.0f, 0.0f, 0.0f};
    int cameras = 0;
    world.query<const eng::Transform, eng::With<MainCamera>>().each([&](const eng::Transform& t) {
        c = t.rotation;
        ++cameras;
    });
    // Only a single main camera counts. With none or several the bars use the identity rotation
    // and face +Z.
    return cameras == 1 ? c : glm::quat{1.0f, 0.0f, 0.0f, 0.0f};
}

} // namespace

std::unordered_map<std::uint32_t, const sim::SimEnemy*> enemies_by_id(const sim::Sim& battle) {
    std::unordered_map<std::uint32_t, const sim::SimEnemy*> by_id;
    by_id.reserve(battle.enemies.size());
    // The pointers lead into the battle's own list and hold only until that list changes. If an id
    // occurred twice, the first enemy would be kept.
    for (const sim::SimEnemy& e : battle.enemies)
        by_id.emplace(e.id, &e);
    return by_id;
}

void sync_enemy_motion(eng::World& world) {
    const GlowMaterials* glows = world.get_resource<const GlowMaterials>();
    const auto* battle = world.get_resource<const SimResource>();
    if (glows == nullptr || battle == nullptr)
        return;
    const float dt = world.resource<const eng::Time>().delta_secs();
    const auto by_id = enemies_by_id(*battle);
    const glm::quat c = camera_rotation(world);
    const glm::vec3 right = c * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 back = c * glm::vec3(0.0f, 0.0f, 1.0f);

    std::unordered_map<eng::Entity, BarEntry> bars;
    bars.reserve(by_id.size());
    std::vector<glm::vec3> motes;
    world.query<eng::Entity, eng::Transform, Enemy, eng::Visibility>().each(
        [&](eng::Entity root, eng::Transform& t, Enemy& enemy, eng::Visibility& visibility) {
            const auto it = by_id.find(enemy.sim_id);
            // An enemy the battle no longer lists stays where it was, and so do its bars, as they
            // get no entry.
            if (it == by_id.end())
                return;
            const sim::SimEnemy& s = *it->second;
            set_visibility(visibility, s.burrowed);
            const float dx = s.direction.x;
            // dy is the direction's z: the path is treated as a flat plane.
            const float dy = s.direction.z;
            enemy.lateral_offset =
                step_lateral_offset(enemy.lateral_offset, enemy.phase, enemy.flying, dx, dy, dt);
            t.translation = glm::vec3(s.position.x + enemy.lateral_offset.x,
                                      enemy.y_offset + enemy_ground_lift + enemy.lateral_offset.y,
                                      s.position.z + enemy.lateral_offset.z);
            // An enemy with no direction keeps its last heading. Otherwise +Z is turned to the
            // direction, so (1, 0) gives a quarter turn toward +X.
            if (dx != 0.0f || dy != 0.0f)
                t.rotation = glm::angleAxis(std::atan2(dx, dy), glm::vec3(0.0f, 1.0f, 0.0f));
            enemy.hit_flash = decay_hit_flash(enemy.hit_flash, dt);
            // The flash has already decayed by this frame: a fresh hit at dt 0.05 leaves 0.65, a
            // scale of 1.091 times the model's.
            t.scale = glm::vec3(enemy.model_scale * (1.0f + 0.14f * enemy.hit_flash));
            if (s.slow_timer > 0.0f && s.slow > 0.0f) {
                enemy.mote_timer += dt;
                if (enemy.mote_timer >= 0.12f) {
                    // Reset to zero, not reduced by 0.12, so a long frame sheds one mote and owes
                    // none. The timer pauses while the enemy is not slowed.
                    enemy.mote_timer = 0.0f;
                    motes.push_back(t.translation);
                }
            }
            // Anchored to the shifted position, so the bar follows the sideways offset as well.
            bars[root] = {t.translation + glm::vec3(0.0f, enemy.bar_height, 0.0f),
                          bar_fill(s.health, s.max_health, enemy.bar_width, s.burrowed), enemy.bar_width};
        });

    world.query<eng::Transform, eng::Visibility, const FloatingHealthBar>().each(
        [&](eng::Transform& t, eng::Visibility& v, const FloatingHealthBar& bar) {
            const auto it = bars.find(bar.owner);
            if (it == bars.end())
                return;
            t.translation = it->second.anchor;
            t.rotation = c;
            // The width is applied as a scale on the shared mesh, so all bars can use the same
            // one.
            t.scale = glm::vec3(it->second.width, 1.0f, 1.0f);
            set_visibility(v, it->second.fill.hidden);
        });
    world.query<eng::Transform, eng::Visibility, eng::MeshMaterial3d, const FloatingHealthBarFill>().each(
        [&](eng::Transform& t, eng::Visibility& v, eng::MeshMaterial3d& material,
            const FloatingHealthBarFill& bar) {
            const auto it = bars.find(bar.owner);
            if (it == bars.end())
                return;
            const BarFill& f = it->second.fill;
            // Moved left as the camera sees it, to keep the fill at the bar's left end, and 0.01
            // toward the camera so it does not flicker against the back.
            t.translation = it->second.anchor - f.shift * right + 0.01f * back;
            t.rotation = c;
            t.scale = glm::vec3(f.fill_width, 1.0f, 1.0f);
            set_visibility(v, f.hidden);
            const auto& want = glows->fill_materials[f.tier];
            if (material.material != want)
                material.material = want;
        });
    for (const glm::vec3& at : motes)
        show_enemy_effect(world, {EnemyEffectKind::FrostMote, at});
}

} // namespace ew

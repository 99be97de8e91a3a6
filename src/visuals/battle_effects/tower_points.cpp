/*
 * Builds two lookups, made afresh on each call, from turning parts back to the towers they name,
 * so effects that hold a tower entity can find its model position directly.
 */
#include "visuals/battle_effects/tower_points.hpp"

#include "eng/ecs/world.hpp"
#include "eng/transform/transform.hpp"
#include "projectiles/tower_beams.hpp"
#include "visuals/tower_models/tower_model_components.hpp"

namespace ew {

std::map<eng::Entity, glm::vec3> tower_top_points(eng::World& world) {
    std::map<eng::Entity, glm::vec3> tops;
    // Keyed by the tower the part names, not by the part itself; if two parts named one tower, the
    // later visited would win.
    world.query<const TurretTop, const Recoil>().each(
        [&](const TurretTop& top, const Recoil& kick) { tops[top.tower] = kick.rest; });
    return tops;
}

std::map<eng::Entity, TowerEffectPoint> tower_effect_points(eng::World& world) {
    std::map<eng::Entity, TowerEffectPoint> points;
    world.query<const TurretTop, const Recoil, const eng::Transform, const WeaponRig>().each(
        [&](const TurretTop& top, const Recoil& kick, const eng::Transform& at, const WeaponRig& rig) {
            points[top.tower] = TowerEffectPoint{beam_origin(at, kick, rig), rig.variant};
        });
    return points;
}

} // namespace ew

/*
 * Moves each meteor along its line, feeds its trail with the new position and velocity, and
 * despawns it on the frame it lands. The query only gathers trails and landed entities; both are
 * acted on afterwards, the trails first.
 */
#include "battle/falling_meteor.hpp"

#include <algorithm>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "battle/enemy_entities.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/time/time.hpp"

namespace ew {

MeteorFrame step_falling_meteor(FallingMeteor& m, eng::Transform& t, float dt) {
    m.elapsed += dt;
    // The floor of 0.01 avoids dividing by a zero duration, and the cap stops the flight at the
    // end point. Halfway through a 2 s flight u is 0.5 and w is 0.25, so a quarter of the path is
    // covered.
    const float u = std::min(m.elapsed / std::max(m.duration, 0.01f), 1.0f);
    const float w = u * u;
    const glm::vec3 p(m.start.x * (1.0f - w) + m.end.x * w, m.start.y * (1.0f - w) + m.end.y * w,
                      m.start.z * (1.0f - w) + m.end.z * w);
    MeteorFrame out;
    // Measured from the previous position, so it must come before the translation is overwritten;
    // a zero dt leaves the velocity at zero.
    if (dt > 0.0f)
        out.velocity = (p - t.translation) / dt;
    t.translation = p;
    t.rotation = t.rotation * glm::angleAxis(5.0f * dt, glm::vec3(1.0f, 0.0f, 0.0f)) *
                 glm::angleAxis(3.0f * dt, glm::vec3(0.0f, 0.0f, 1.0f));
    out.landed = u >= 1.0f;
    return out;
}

void fly_falling_meteors(eng::World& world) {
    const float dt = world.resource<const eng::Time>().delta_secs();
    std::vector<EnemyEffect> trails;
    std::vector<eng::Entity> landed;
    world.query<eng::Entity, FallingMeteor, eng::Transform>().each(
        [&](eng::Entity e, FallingMeteor& m, eng::Transform& t) {
            const MeteorFrame f = step_falling_meteor(m, t, dt);
            EnemyEffect trail{EnemyEffectKind::MeteorTrail, t.translation, f.velocity};
            trail.dt = dt;
            trail.id = m.trail;
            trail.area = f.landed; // the last point is still fed, then the trail ends
            trails.push_back(trail);
            if (f.landed)
                landed.push_back(e);
        });
    for (const EnemyEffect& trail : trails)
        show_enemy_effect(world, trail);
    for (eng::Entity e : landed)
        eng::despawn_recursive(world, e);
}

} // namespace ew

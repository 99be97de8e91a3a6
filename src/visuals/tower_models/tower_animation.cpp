/*
 * Turns shots into motion on the tower models. aim_turret_tops reads the frame's fire events,
 * turns the rig of the firing tower and restarts a timer: the throw arm's if the rig has one,
 * otherwise the recoil's. apply_recoil and swing_throw_arms then advance those timers each time
 * they run and derive the pose from them, so the pose depends on the timer and not on earlier
 * poses. animate_grow runs apart from this and removes its own component when finished. The small
 * functions at the top hold the maths and touch no world state.
 */
#include "visuals/tower_models/tower_animation.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "battle/sim_bridge.hpp"
#include "battle/tower_entity.hpp"
#include "eng/app/app.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/transform/transform.hpp"
#include "eng/transform/visibility.hpp"
#include "state/battle_resources.hpp"
#include "state/frame_delta.hpp"
#include "state/frame_events.hpp"
#include "visuals/tower_models/tower_model_components.hpp"

namespace ew {

std::optional<glm::quat> aim_rotation(glm::vec2 aim) {
    // A zero vector has no direction, and atan2 would answer 0 and snap the rig to +Z.
    if (aim.x == 0.0f && aim.y == 0.0f)
        return std::nullopt;
    // x comes first because the angle is measured from +Z: an aim of (1, 0) gives a quarter turn
    // that carries +Z to +X.
    return glm::angleAxis(std::atan2(aim.x, aim.y), glm::vec3(0.0f, 1.0f, 0.0f));
}

float settle_recoil(float t, float dt) {
    // A full kick of 1 fades in a sixth of a second. Stopping at exactly 0 lets apply_recoil tell
    // that the rig is at rest.
    return std::max(t - 6.0f * dt, 0.0f);
}

glm::vec3 recoil_offset(glm::vec3 rest, glm::quat rotation, float t) {
    const glm::vec3 back = rotation * glm::vec3(0.0f, 0.0f, -1.0f);
    // The offset starts from `rest`, not from the current position, so repeated shots can't make
    // the rig drift. A kick of 1 moves it back 0.12, a kick of 0.5 only 0.03.
    return rest + back * (0.12f * t * t);
}

// The arm flies from 0 to 2.1 rad in 0.16 s, fastest at the start, then eases back. With a period
// of 1 s it is down again at 0.86 s, before the next shot. The lower bound of 0.1 keeps the
// division valid for tiny periods.
float throw_arm_angle(float t, float period) {
    float f = 0.0f;
    if (t < 0.16f) {
        const float k = 1.0f - t / 0.16f;
        f = k * k;
    } else {
        const float q = std::clamp((t - 0.16f) / std::max(0.7f * period, 0.1f), 0.0f, 1.0f);
        f = q * q * (3.0f - 2.0f * q);
    }
    return (1.0f - f) * 2.1f;
}

bool arm_ball_shown(float t, float period) {
    return t > 0.75f * period;
}

std::optional<glm::vec3> grow_scale(float elapsed, float delay, bool squash) {
    const float a = std::clamp((elapsed - delay) * 2.0f, 0.0f, 1.0f);
    if (a >= 1.0f)
        return std::nullopt;
    const float x = a - 1.0f;
    // Ease-out-back: overshoots by about a tenth before settling.
    const float s = std::max(1.0f + 2.70158f * x * x * x + 1.70158f * x * x, 0.02f);
    const float w = squash ? 0.8f + 0.2f * s : s;
    return glm::vec3(w, s, w);
}

namespace {

// The ground vector a shot of `fired` was aimed along, when it can be found.
std::optional<glm::vec2> shot_aim(const sim::Sim& battle, const sim::SimEvent::TowerFired& fired) {
    // The projectile gives the exact line of the shot. If it is no longer in the list, the tower's
    // current target stands in, and without either there is no aim.
    for (const sim::SimProjectile& p : battle.projectiles)
        if (p.id == fired.projectile_id)
            return glm::vec2(p.target_pos.x - p.origin.x, p.target_pos.z - p.origin.z);
    const sim::SimTower* tower = battle.tower_by_id(fired.tower_id);
    if (tower == nullptr || !tower->target)
        return std::nullopt;
    const sim::SimEnemy* enemy = battle.enemy_by_id(*tower->target);
    if (enemy == nullptr)
        return std::nullopt;
    return glm::vec2(enemy->position.x - tower->position.x, enemy->position.z - tower->position.z);
}

} // namespace

void aim_turret_tops(eng::World& world) {
    const auto* events = world.get_resource<const FrameEvents>();
    const auto* entities = world.get_resource<const SimEntities>();
    const auto* battle = world.get_resource<const SimResource>();
    if (events == nullptr || entities == nullptr || battle == nullptr)
        return;
    for (const sim::SimEvent& event : events->events) {
        const auto* fired = std::get_if<sim::SimEvent::TowerFired>(&event.payload);
        if (fired == nullptr)
            continue;
        const auto found = entities->towers.find(fired->tower_id);
        if (found == entities->towers.end())
            continue;
        const eng::Entity tower = found->second;
        float period = 1.0f;
        // Without a Tower record the period stays 1 s; the floor on the rate caps it at 100 s.
        if (const Tower* record = world.get<Tower>(tower))
            period = 1.0f / std::max(record->fire_rate, 0.01f);
        const std::optional<glm::vec2> aim = shot_aim(*battle, *fired);
        const std::optional<glm::quat> turn = aim ? aim_rotation(*aim) : std::nullopt;
        // The rig stands apart from its tower, so it is found through the tower it names.
        std::vector<eng::Entity> rigs;
        world.query<eng::Entity, const TurretTop>().each([&](eng::Entity e, const TurretTop& top) {
            if (top.tower == tower)
                rigs.push_back(e);
        });
        for (const eng::Entity rig : rigs) {
            // With no aim the rig keeps its old heading but still throws or kicks.
            if (turn)
                if (auto* at = world.get<eng::Transform>(rig))
                    at->rotation = *turn;
            bool thrown = false;
            for (const eng::Entity child : eng::children_of(world, rig)) {
                if (auto* arm = world.get<ThrowArm>(child)) {
                    arm->t = 0.0f;
                    arm->period = period;
                    thrown = true;
                }
            }
            if (!thrown)
                if (auto* kick = world.get<Recoil>(rig))
                    kick->t = 1.0f;
        }
    }
}

void apply_recoil(eng::World& world) {
    const float dt = frame_delta(world);
    world.query<Recoil, eng::Transform>().each([&](Recoil& kick, eng::Transform& at) {
        // The step that brings the kick to 0 has already written the rest position, so an idle rig
        // needs no further writes.
        if (kick.t <= 0.0f)
            return;
        kick.t = settle_recoil(kick.t, dt);
        at.translation = recoil_offset(kick.rest, at.rotation, kick.t);
    });
}

void swing_throw_arms(eng::World& world) {
    const float dt = frame_delta(world);
    std::vector<std::pair<eng::Entity, bool>> balls;
    world.query<eng::Entity, ThrowArm, eng::Transform>().each(
        [&](eng::Entity e, ThrowArm& arm, eng::Transform& at) {
            arm.t = std::min(arm.t + dt, 1000000.0f);
            at.rotation = glm::angleAxis(throw_arm_angle(arm.t, arm.period), glm::vec3(1.0f, 0.0f, 0.0f));
            // Arms are noted here and their balls changed after the query, since finding children
            // and setting visibility go back to the world.
            balls.emplace_back(e, arm_ball_shown(arm.t, arm.period));
        });
    for (const auto& [arm, shown] : balls) {
        for (const eng::Entity child : eng::children_of(world, arm)) {
            if (world.get<ArmBall>(child) == nullptr)
                continue;
            const eng::Visibility want = shown ? eng::Visibility::Inherited : eng::Visibility::Hidden;
            if (auto* v = world.get<eng::Visibility>(child); v != nullptr && *v != want)
                *v = want;
        }
    }
}

void animate_grow(eng::World& world) {
    const float dt = frame_delta(world);
    std::vector<eng::Entity> grown;
    world.query<eng::Entity, Grow, eng::Transform>().each([&](eng::Entity e, Grow& grow, eng::Transform& at) {
        grow.elapsed += dt;
        const std::optional<glm::vec3> scale = grow_scale(grow.elapsed, grow.delay, grow.squash);
        at.scale = scale.value_or(glm::vec3(1.0f));
        if (!scale)
            grown.push_back(e);
    });
    // Removing the component waits until the query is done, so the set being walked doesn't change
    // under it. The last step has already set the scale to exactly 1.
    for (const eng::Entity e : grown)
        world.remove<Grow>(e);
}

void add_throw_arm_swing(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(swing_throw_arms));
}

} // namespace ew

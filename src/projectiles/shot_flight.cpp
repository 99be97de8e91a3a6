/*
 * Works out launch, height and direction for the shot systems from plain values. Only
 * fire_next_muzzle changes anything: it advances the cursor and timers of the rig passed in.
 */
#include "projectiles/shot_flight.hpp"

#include <algorithm>
#include <cmath>

#include "eng/transform/transform.hpp"

namespace ew {

namespace {

float ground_distance(sim::Vec2 a, sim::Vec2 b) {
    return std::sqrt(sim::distance_squared(a, b));
}

} // namespace

float shot_aim_height(bool target_flying) {
    return target_flying ? 2.78f : 0.78f;
}

FlightShare flight_share(sim::Vec2 start, sim::Vec2 current, sim::Vec2 target) {
    FlightShare share;
    share.total = std::max(ground_distance(start, target), 0.001f);
    // With a total of 10 and 4 left to go, the share is 0.6. The clamp holds a shot farther from
    // the target than its start at 0.
    share.done = std::clamp(1.0f - ground_distance(current, target) / share.total, 0.0f, 1.0f);
    return share;
}

float lob_arc(float total) {
    // A path of 10 gives 3.5; paths under about 2.9 get 1 and paths over about 11.4 get 4.
    return std::min(4.0f, std::max(1.0f, 0.35f * total));
}

float flight_height(float launch_height, float aim_height, FlightShare share, bool lobbed) {
    const float q = share.done;
    float height = launch_height + (aim_height - launch_height) * q;
    // The factor 4q(1 - q) is 0 at both ends and 1 halfway, so the lob leaves launch and aim
    // heights untouched.
    if (lobbed)
        height += (1.0f - q) * lob_arc(share.total) * 4.0f * q;
    return height;
}

glm::quat shot_yaw(sim::Vec2 start, sim::Vec2 target) {
    return glm::angleAxis(std::atan2(target.x - start.x, target.z - start.z), glm::vec3(0.0f, 1.0f, 0.0f));
}

glm::vec3 fire_next_muzzle(WeaponRig& rig, float interval) {
    // At least 1, so the modulo is defined for a rig without timers.
    const std::uint64_t n = std::max<std::uint64_t>(rig.timers.size(), 1);
    const std::uint64_t i = rig.cursor % n;
    rig.cursor = i + 1;
    if (i < rig.timers.size())
        rig.timers[i] = 0.0f;
    rig.interval = interval;
    return i < rig.muzzles.size() ? rig.muzzles[i] : glm::vec3(0.0f);
}

glm::vec3 shot_direction(glm::vec3 from, glm::vec3 to) {
    const glm::vec3 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const glm::vec3 unit = d / length;
    // Meeting points divide by zero above; the length test catches that.
    if (!(length > 0.0f) || !std::isfinite(unit.x) || !std::isfinite(unit.y) || !std::isfinite(unit.z))
        return glm::vec3(0.0f, 0.0f, 1.0f);
    return unit;
}

glm::quat nose_along(glm::quat current, glm::vec3 direction) {
    // The engine turns an entity's forward (-Z) onto a point; aiming it at the point behind
    // puts the nose on the direction.
    eng::Transform at;
    at.rotation = current;
    at.look_at(-direction);
    return at.rotation;
}

} // namespace ew

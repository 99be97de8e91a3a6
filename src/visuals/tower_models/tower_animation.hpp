#pragma once
// The motion of tower models: rigs turn toward their shots and kick back, catapult arms throw and
// swing back over the reload, and new models grow in with a springy scale.

#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "eng/ecs/world.hpp"

namespace eng {
class App;
}

namespace ew {

// The turn about +Y that points a rig's +Z along the ground vector `aim` (x, z); none for (0, 0).
std::optional<glm::quat> aim_rotation(glm::vec2 aim);

// One frame of recoil: the new kick amount after dt.
float settle_recoil(float t, float dt);
// The rig's translation for kick t, pushed back along its own backward axis.
glm::vec3 recoil_offset(glm::vec3 rest, glm::quat rotation, float t);

// The catapult arm's swing about +X (radians) t seconds after a throw with `period` seconds per
// shot, and whether the next stone lies in the cup yet.
float throw_arm_angle(float t, float period);
bool arm_ball_shown(float t, float period);

// The scale of a model growing in: `elapsed` seconds after the start, after `delay`; none once
// fully grown.
std::optional<glm::vec3> grow_scale(float elapsed, float delay, bool squash);

// The systems. The fire reaction owns a rig's rotation: it sets it once per shot and nothing
// else turns the rig root between shots.
void aim_turret_tops(eng::World& world);
void apply_recoil(eng::World& world);
void swing_throw_arms(eng::World& world);
void animate_grow(eng::World& world);

void add_throw_arm_swing(eng::App& app);

} // namespace ew

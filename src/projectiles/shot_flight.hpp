#pragma once
// The arithmetic of a shot's flight: where it leaves the weapon, which muzzle fires, how high it
// flies on its way (straight or lobbed) and which way it points. The battle moves shots on the
// ground only; the height is made up here.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "ew/sim/grid/vec2.hpp"
#include "visuals/tower_models/tower_model_components.hpp"

namespace ew {

// The height a shot arrives at: the middle of a flying enemy (2.78) or of a walking one (0.78).
float shot_aim_height(bool target_flying);

// How far along its path a shot is: `total` is the ground length from start to target (at least
// 0.001), `done` the share flown, 0 at the start and 1 on the target.
struct FlightShare {
    float total = 0.001f;
    float done = 0.0f;
};
FlightShare flight_share(sim::Vec2 start, sim::Vec2 current, sim::Vec2 target);

// How far a lobbed shot rises above the straight line at mid-flight: 0.35 of the ground length,
// between 1 and 4.
float lob_arc(float total);

// The shot's height: from the launch height to the aim height, plus the lob's parabola.
float flight_height(float launch_height, float aim_height, FlightShare share, bool lobbed);

// The turn about +Y that points +Z from `start` toward `target` on the ground.
glm::quat shot_yaw(sim::Vec2 start, sim::Vec2 target);

// Fires the rig's next muzzle: picks it by the cursor, moves the cursor on, restarts that
// muzzle's timer and records the reload. Returns the muzzle's rig-local offset ((0, 0, 0) for a
// rig that lists fewer offsets than timers).
glm::vec3 fire_next_muzzle(WeaponRig& rig, float interval);

// The unit direction from `from` to `to`; +Z when the points meet or the result is not finite.
glm::vec3 shot_direction(glm::vec3 from, glm::vec3 to);

// The rotation that points a shot's nose (+Z) along `direction`, +Y kept up; `current` when
// the direction is zero or straight up or down.
glm::quat nose_along(glm::quat current, glm::vec3 direction);

} // namespace ew

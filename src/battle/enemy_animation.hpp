#pragma once
// The enemies' walk: each model's animation player gets its kind's graph and starts the walk
// clip, and the clip's speed follows the enemy's speed over the ground, so feet match the road
// and stunned or slowed enemies slow down.

#include <optional>

namespace eng {
class World;
}

namespace ew {

// The walk (or rage) clip's playback speed: the enemy's ground speed over the clip's reference
// speed, at most 6. Without a reference the enemy's own speed is the reference, and `floor`
// keeps such a clip from playing slower than 0.35.
float walk_playback(float ground_speed, float own_speed, std::optional<float> reference, bool floor);

void attach_enemy_animations(eng::World& world);
void drive_enemy_walk_speed(eng::World& world);

} // namespace ew

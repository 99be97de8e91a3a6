#pragma once
// Every frame the enemy roots follow the battle: placed a little off their path line, turned
// along it, swollen briefly by a hit, hidden while burrowed, shedding frost while slowed; their
// bars face the camera, filled and coloured by health.

namespace eng {
class World;
}

namespace ew {

void sync_enemy_motion(eng::World& world);

} // namespace ew

#pragma once
// Every frame each tower's weapon rig swings toward the enemy its battle tower is targeting, at
// the tower kind's turn rate, and stops exactly on it. A tower without a live target, or whose
// battle tower is gone, keeps its rig where it is.

namespace eng {
class World;
}

namespace ew {

void turn_turret_tops(eng::World& world);

} // namespace ew

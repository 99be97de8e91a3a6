#pragma once
// Every frame the enemy roots follow the battle: placed a little off their path line, turned
// along it, swollen briefly by a hit, hidden while burrowed, shedding frost while slowed; their
// bars face the camera, filled and coloured by health.

#include <cstdint>
#include <unordered_map>

namespace eng {
class World;
}
namespace ew::sim {
struct Sim;
struct SimEnemy;
} // namespace ew::sim

namespace ew {

// The battle's enemies by id, built once a frame by the systems that follow them.
std::unordered_map<std::uint32_t, const sim::SimEnemy*> enemies_by_id(const sim::Sim& battle);

void sync_enemy_motion(eng::World& world);

} // namespace ew

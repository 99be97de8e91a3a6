#pragma once
// The continuous aura of every enemy with an aura look, fed each frame with the enemy's state:
// enraged, ethereal, burrowed and whether it is moving.

#include <cstdint>

namespace eng {
class World;
}
namespace ew::sim {
struct Sim;
struct SimEnemy;
} // namespace ew::sim

namespace ew {

// The enemy's walking speed this frame without the ground's factor: 0 while stunned, otherwise
// its speed with haste, the blizzard and its own slow applied.
float aura_move_speed(const sim::SimEnemy& enemy, const sim::Sim& battle);

// The four state bytes of an enemy, from the low byte up: enraged, ethereal, burrowed, moving.
std::uint32_t enemy_aura_state(const sim::SimEnemy& enemy, const sim::Sim& battle);

// Every enemy root with an aura record whose enemy the battle still has; on the game clock.
void enemy_aura_effects(eng::World& world);

} // namespace ew

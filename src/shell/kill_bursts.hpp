#pragma once
// Every kill throws a small burst of sparks and dust where the enemy fell; a champion's is much
// bigger.

#include <cstdint>

#include <glm/vec3.hpp>

namespace eng {
class App;
class World;
} // namespace eng

namespace ew {

struct Vfx;

// Particles of a kill's first burst: 14 for an enemy type with a boss record, else 3.
std::uint32_t kill_burst_count(bool boss);

// The two bursts of one kill at `point`: `count` sparks, then count / 2 puffs of dust.
void vfx_kill_burst(Vfx& vfx, glm::vec3 point, std::uint32_t count);

// Per frame, in the battle visuals before the enemy entities retire: one pair of bursts for
// every EnemyKilled of the frame whose entity still stands, 0.4 above its origin.
void emit_kill_bursts(eng::World& world);

} // namespace ew

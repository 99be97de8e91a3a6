#pragma once
// The landmarks kept alive every frame: each spawn gate glows violet, draws sparks in, breathes
// out wisps and flares when an enemy comes through; the keep's braziers burn, its spires smoke
// and then burn as the lives run out, and it flashes red and throws up dust when an enemy gets
// in. Only the gates' flare and the keep's flash timers are state; the rest is redrawn from the
// components and the lives every frame.

#include <cstddef>
#include <cstdint>

#include "visuals/vfx/vfx_state.hpp"

namespace eng {
class App;
class World;
} // namespace eng

namespace ew {

inline constexpr float gate_flare_seconds = 0.35f;
inline constexpr float keep_flash_seconds = 0.6f;

// Lives left over the most the battle had, 1 without a maximum.
float lives_ratio(std::int32_t lives, std::int32_t max_lives);
// How many of the keep's damage points smoke: all below a third of the lives, the first two
// below two thirds, none above.
std::size_t damage_points_in_use(float ratio, std::size_t count);
// Whether they also burn.
bool keep_burning(float ratio);

EmitterSpec gate_wisp_spec();
EmitterSpec gate_flare_spec();
EmitterSpec torch_flame_spec();
EmitterSpec torch_ember_spec();
EmitterSpec damage_smoke_spec();
EmitterSpec damage_fire_spec();
EmitterSpec leak_dust_spec();

// Per frame in the battle's visuals, on the game clock: the frame's spawns flare the nearest
// gate, its leaks flash every keep, then every gate and keep emits.
void animate_landmark_fx(eng::World& world);

void add_landmark_fx(eng::App& app);

} // namespace ew

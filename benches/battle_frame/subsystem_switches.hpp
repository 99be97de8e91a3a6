#pragma once
// Switches to weigh one part of the frame at a time: BATTLE_BENCH_HIDE=enemy,flora takes the
// meshes of those owners out of the picture, BATTLE_BENCH_NO_SHADOW=enemy,nature keeps them from
// casting. An owner matches by its first word ("enemy", "tower", "nature", "flora", "ground",
// "landmark", "effects", "backdrop", "health", "other") or by its whole name ("enemy imp").

namespace eng {
class World;
}

namespace bench {

// Whether either switch is set.
bool subsystem_switches_set();

// Applies the switches to this frame's meshes: run after visibility is settled and before the
// frame is drawn.
void apply_subsystem_switches(eng::World& world);

} // namespace bench

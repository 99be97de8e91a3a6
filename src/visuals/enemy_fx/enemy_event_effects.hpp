#pragma once
// The enemy-trait events of the frame as effects: a rage burst (and the rage clip), a boss
// phase burst, a shield pulse ring, a death blast, and the disabling of a tower, which leaves a
// DisabledFx on the tower so its smoulder lasts as long as the tower is out.

#include <glm/vec3.hpp>

#include "visuals/vfx/vfx_state.hpp"

namespace eng {
class World;
}

namespace ew {

// The rage clip takes over the walk over this long.
inline constexpr float rage_cross_fade = 0.25f;

// Each event of FrameEvents in order; needs Vfx and the battle, does nothing without them.
void enemy_event_effects(eng::World& world);

// A two-layer glow lying on the ground for one frame (a core and a wider, fainter halo turning
// the other way); a lasting glow is pushed every frame. No cap on the list is checked.
void push_pulse_particles(Vfx& vfx, glm::vec3 point, float size, glm::vec3 colour, float intensity,
                          float angle);

} // namespace ew

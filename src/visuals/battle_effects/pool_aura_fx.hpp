#pragma once
// Effects that follow the battle's standing state rather than single shots: the pools left on
// the ground by pool and contagion towers (a stain when made, bubbling while they last), and
// the buff of support towers (a ring spreading on the ground every 2.5 s, and links to every
// tower inside the aura every frame).

#include <cstdint>
#include <map>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "eng/ecs/system_param.hpp"
#include "visuals/vfx/vfx_state.hpp"

namespace eng {
class App;
class World;
} // namespace eng

namespace ew {

inline constexpr float support_pulse_period = 2.5f;

// Seconds until each support tower's next ring, by tower id. A tower seen for the first time
// rings at once; entries stay when a tower goes, which costs nothing.
using SupportPulseTimers = std::map<std::uint32_t, float>;

// The ring's colour by the support tower's visual variant (linear, above 1 blooms).
glm::vec4 support_ring_color(std::uint8_t variant);

// The ring of a support tower whose aura has radius `radius`: it grows on the ground from 0.285
// of the radius to about twice it across in 1.2 s while fading.
EmitterSpec support_ring(std::uint8_t variant, float radius);

// Counts a tower's timer down; true when it rings this frame (the timer then starts over).
bool step_support_pulse(SupportPulseTimers& timers, std::uint32_t tower, float dt);

// Per frame, after the battle's visuals.
void update_pool_fx(eng::World& world);
void update_support_auras(eng::World& world, eng::Local<SupportPulseTimers> pulse_timers);

void add_pool_and_aura_fx(eng::App& app);

} // namespace ew

#pragma once
// The battlefield between events: swaying cloth in a steady wind, drifting liquid textures, the
// breathing glow of glowing ground and the sky dome tinted by the clear colour. Every value is a
// function of the game clock alone (paused clock, still scene; double speed, twice as fast).

#include <optional>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "state/sway.hpp"

namespace eng {
class World;
}

namespace ew {

// On a liquid surface: its texture's drift in u and v per second.
struct LiquidSurface {
    glm::vec2 drift{0.0f};
};

// EW_BENCH_WIND switches the wind off only when it is exactly "off".
bool wind_switched_off(const char* value);

// The swaying part's rotation at game time t, with (x, z) its translation.
glm::quat sway_rotation(const Sway& sway, float x, float z, float t);

// The texture offset of a liquid surface at game time t.
glm::vec2 liquid_offset(glm::vec2 drift, float t);

// The glow's share of its full strength at game time t, within 0.6 to 1.0.
float glow_pulse(float t);

void wind_sway(eng::World& world);
void drift_liquid_surfaces(eng::World& world);
void pulse_terrain_glow(eng::World& world);
// Copies the clear colour into every sky dome's material when it changed or a dome is new.
void tint_sky_dome(eng::World& world);

} // namespace ew

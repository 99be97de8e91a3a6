#pragma once
// Effects that belong to no one enemy or ability: the violet burst of a new synergy link, the
// drifting mist sheets of a level's ambience, the fireworks over the keep after a victory and
// the smoke and fire over it after a defeat, with the timing of those last two.
//
// Callers: the synergy panel calls vfx_synergy_link on SynergyLinked at (x, 0.3, z) of the first
// tower with height 2.2; the level ambience calls vfx_level_ambient every frame for the themes
// that have mist (level_mist), centred on the camera's focus; the end-of-battle show asks
// step_finale_show each frame and plays what it returns.

#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "visuals/vfx/vfx_state.hpp"

namespace ew {

inline constexpr float synergy_link_height = 2.2f;

void vfx_synergy_link(Vfx& vfx, glm::vec3 point, float height);

// Mist sheets per second and their colour for a theme; none for a theme without mist.
struct LevelMist {
    float rate = 0.0f;
    glm::vec4 color{0.0f};
};
std::optional<LevelMist> level_mist(std::string_view theme);

// On average `rate` sheets a second within 20 units of the centre; at most one per call.
void vfx_level_ambient(Vfx& vfx, float dt, float centre_x, float centre_z, float rate, glm::vec4 color);

// Firework n is gold, red, blue or green by n mod 4.
glm::vec3 firework_color(std::uint32_t n);
void vfx_firework(Vfx& vfx, glm::vec3 point, std::uint32_t n);
void vfx_keep_ruin(Vfx& vfx, glm::vec3 point);

// The clock of the show over the keep once a battle is won or lost: `time` counts from the
// outcome, `next` is when the next effect is due (0.3 s in).
struct FinaleClock {
    float time = 0.0f;
    float next = 0.3f;
};

// One frame of the show: advances the clock by dt and, when an effect is due, plays it around
// the keep point (fireworks for nine seconds after a victory, keep fires for as long as a defeat
// lasts). Returns whether it played one.
bool step_finale_show(Vfx& vfx, FinaleClock& clock, bool victory, glm::vec3 keep, float dt);

} // namespace ew

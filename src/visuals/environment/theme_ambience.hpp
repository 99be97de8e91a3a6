#pragma once
// The air around the point the camera looks at: wind-blown dust and streaks while the level's
// weather is up, then the theme's mood (cloud shadows, drifting motes, snow, rain and lightning,
// ash and embers, sparks, low mist). Everything goes through the effect state; nothing is kept.

#include <array>
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

#include "ew/sim/config/level_config.hpp"
#include "visuals/vfx/vfx_state.hpp"

namespace ew {

namespace sim {
struct Sim;
}

// Themes whose sky throws cloud shadows on the ground.
bool has_cloud_shadows(std::string_view theme);
// The three mote colours of a theme, none for themes without motes.
std::optional<std::array<glm::vec3, 3>> mote_palette(std::string_view theme);

// Whether the level's weather (its tower range modifier) is up this wave.
bool weather_active(const sim::LevelConfig& level, const sim::Sim& battle);

// With `windy` the weather's dust and streaks come first.
void emit_theme_ambience(float dt, glm::vec3 focus, std::string_view theme, bool windy, Vfx& vfx);
void emit_theme_ambience(float dt, glm::vec3 focus, std::string_view theme, const sim::LevelConfig& level,
                         const sim::Sim& battle, Vfx& vfx);

} // namespace ew

#pragma once
// The level's own look shifted by its twists: an eclipse turns the light violet and dim, a range
// twist raises a dusty beige haze that pulls the fog in. Each look fades in and out at 0.6 per
// second of game time and is laid over the theme palette's light, never over the light already
// on screen, so fades never compound.

#include "eng/ecs/system_param.hpp"
#include "eng/render/color.hpp"
#include "ew/terrain/theme_palette.hpp"

namespace eng {
class App;
class World;
} // namespace eng

namespace ew {

namespace sim {
struct Sim;
}

// How far each look has faded in, 0 (absent) to 1 (full); kept across levels.
struct AtmosphereBlends {
    float eclipse_blend = 0.0f;
    float haze_blend = 0.0f;
    friend bool operator==(const AtmosphereBlends&, const AtmosphereBlends&) = default;
};

// Which looks the battle's current level and wave call for.
struct ActiveLooks {
    bool eclipse = false;
    bool haze = false;
};
ActiveLooks active_looks(const sim::Sim& battle);

// One frame of fading: 0.6 dt toward 1 while active, toward 0 otherwise, held in [0, 1].
float step_blend(float blend, bool active, float dt);

// The light of a palette under the eclipse blend e and the haze blend g.
struct AtmosphereLook {
    eng::Color sun_colour;
    float sun_illuminance = 0.0f; // lux
    eng::Color ambient_colour;
    float ambient_brightness = 0.0f;
    eng::Color clear_colour; // also the fog's colour
    float fog_start = 0.0f;
    float fog_end = 0.0f;
};
AtmosphereLook atmosphere_look(const terrain::ThemePalette& palette, float e, float g);

// Writes a look to every sun, the ambient light, the clear colour (only when it differs, so the
// sky dome is not retinted for nothing) and every fogged camera.
void apply_atmosphere_look(eng::World& world, const AtmosphereLook& look);

// Per frame, after the level lighting: fades the looks and retints whenever a blend moved or the
// level lighting has just rewritten the light (a restart or a settings change under a steady
// eclipse would otherwise lose it). Does nothing without the built level's effect spots.
void blend_modifier_atmosphere(eng::World& world, eng::Local<AtmosphereBlends> blends);

void add_modifier_atmosphere(eng::App& app);

} // namespace ew

#pragma once
// The environment's rows of the start-up table: each adds one group of systems or resources.

namespace eng {
class App;
}

namespace ew {

// LifeState at its default.
void add_life_state(eng::App& app);
// Start-up: the creatures' meshes and materials, and the health-bar and glow assets.
void add_environment_asset_setup(eng::App& app);
// The wind sway and the ambient creatures.
void add_wind_and_life(eng::App& app);
void add_level_lighting(eng::App& app);
// The sky tint, after everything that writes the clear colour or spawns a dome.
void add_sky_tint(eng::App& app);
// The drifting liquids and the breathing ground glow.
void add_liquid_and_glow(eng::App& app);
// The level ambience (after the battle's visuals, before the effects are drawn) and the bar
// fills' colour-blind colours; the lighter stand-ins of repeated meshes.
void add_level_ambience(eng::App& app);

} // namespace ew

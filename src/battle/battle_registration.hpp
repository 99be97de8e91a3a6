#pragma once
// How the battle runtime enters the app: one function per row of the shell's registration table.

namespace eng {
class App;
}

namespace ew {

// The sound request message and the limiter the sound player keeps.
void add_sound_requests(eng::App& app);
// The end-of-battle sounds on entering Victory and GameOver.
void add_victory_sound(eng::App& app);
void add_defeat_sound(eng::App& app);
// Start-up: the board camera and the sun; then the scene image, once the camera exists.
void add_main_camera_spawn(eng::App& app);
void add_scene_view_setup(eng::App& app);
void add_scene_view_resize(eng::App& app);
// The battle visuals, in SimVisualsSet.
void add_sim_visual_systems(eng::App& app);
void add_camera_control(eng::App& app);
void add_level_framing(eng::App& app);
void add_grid_input(eng::App& app);

} // namespace ew

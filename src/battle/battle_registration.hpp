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
// The enemies' shared resources: the clip cache, the kept events, the effect hook, the shake.
void add_enemy_resources(eng::App& app);
// The walk: players get their kind's graph, then their clip speed follows the ground speed.
void add_enemy_animation_systems(eng::App& app);
// The dying bodies, on the virtual clock.
void add_enemy_deaths(eng::App& app);
// The kinds' variant materials (late, after SimVisualsSet) and the phase swap.
void add_enemy_looks(eng::App& app);
// The model fix-ups: tagging tucked joints as nodes appear, and folding them after the pose.
void add_tucked_joint_tagging(eng::App& app);
void add_tucked_joint_hold(eng::App& app);
void add_variant_materials(eng::App& app);
// The falling meteors, among the motion effects.
void add_falling_meteors(eng::App& app);

} // namespace ew

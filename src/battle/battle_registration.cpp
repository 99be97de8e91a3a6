#include "battle/battle_registration.hpp"

#include "battle/enemy_animation.hpp"
#include "battle/enemy_deaths.hpp"
#include "battle/enemy_entities.hpp"
#include "battle/enemy_motion.hpp"
#include "battle/enemy_variants.hpp"
#include "battle/falling_meteor.hpp"
#include "battle/grid_input.hpp"
#include "battle/main_camera.hpp"
#include "battle/placeholder_board.hpp"
#include "battle/scene_view.hpp"
#include "battle/sfx_request.hpp"
#include "battle/sim_bridge.hpp"
#include "eng/app/app.hpp"
#include "eng/app/state.hpp"
#include "eng/scene/scene_plugin.hpp"
#include "state/camera_shake.hpp"
#include "state/field_guide.hpp"
#include "state/frame_events.hpp"
#include "state/selection.hpp"

namespace ew {

namespace {

// The board input reads resources that the panels and the effects own. They are created here
// only when their owners have not created them yet, so the board works without them.
void ensure_board_input_resources(eng::App& app) {
    app.init_resource<PointerOverUi>();
    app.init_resource<AbilityTargeting>();
    app.init_resource<FieldGuide>();
    app.init_resource<CameraShake>();
}

} // namespace

void add_sound_requests(eng::App& app) {
    app.add_message<PlaySfx>();
    app.init_resource<SfxLimiter>();
}

void add_victory_sound(eng::App& app) {
    app.add_systems(eng::OnEnter(GameState::Victory), ENG_SYSTEM(play_victory_sound));
}

void add_defeat_sound(eng::App& app) {
    app.add_systems(eng::OnEnter(GameState::GameOver), ENG_SYSTEM(play_defeat_sound));
}

void add_main_camera_spawn(eng::App& app) {
    app.add_systems(eng::Startup, ENG_SYSTEM(spawn_main_camera));
}

void add_scene_view_setup(eng::App& app) {
    app.add_systems(eng::Startup, ENG_SYSTEM(setup_scene_view)).after(spawn_main_camera);
}

void add_scene_view_resize(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(resize_scene_view));
}

// Three groups run one after the other inside SimVisualsSet; no order within a group.
//   group 1: the enemy event system, the projectile event system, the tower part animation,
//            status_effect_visuals and play_sim_event_sounds;
//   group 2: the enemy motion and health bars, sync_tower_components, the projectile flight;
//   group 3: sim_particle_visuals.
// Their owners add them here, each to its group. Until the models exist the stand-in shapes
// show the board.
void add_sim_visual_systems(eng::App& app) {
    init_enemy_resources(app);
    app.add_systems(eng::Update, ENG_SYSTEM(enemy_event_visuals)).in_set(SimVisualsSet{});
    app.add_systems(eng::Update, ENG_SYSTEM(sync_enemy_motion))
        .in_set(SimVisualsSet{})
        .after(enemy_event_visuals);
    add_placeholder_board(app);
}

void add_enemy_resources(eng::App& app) {
    init_enemy_resources(app);
}

void add_enemy_animation_systems(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(attach_enemy_animations), ENG_SYSTEM(drive_enemy_walk_speed))
        .chain();
}

void add_enemy_deaths(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(animate_dying_enemies));
}

void add_enemy_looks(eng::App& app) {
    app.init_resource<VariantMaterials>();
    app.add_systems(eng::Update, ENG_SYSTEM(apply_enemy_variants), ENG_SYSTEM(swap_phase_materials))
        .after(SimVisualsSet{});
}

void add_tucked_joint_tagging(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(tag_tucked_joints));
}

// After the players posed the joints and before the transforms propagate.
void add_tucked_joint_hold(eng::App& app) {
    app.add_systems(eng::PostUpdate, ENG_SYSTEM(hold_tucked_joints)).in_set(eng::JointOverrideSet{});
}

void add_variant_materials(eng::App& app) {
    app.init_resource<VariantMaterials>();
}

void add_falling_meteors(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(fly_falling_meteors));
}

void add_camera_control(eng::App& app) {
    ensure_board_input_resources(app);
    app.add_systems(eng::Update, ENG_SYSTEM(camera_control));
}

void add_level_framing(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(frame_level_camera));
}

void add_grid_input(eng::App& app) {
    ensure_board_input_resources(app);
    app.add_systems(eng::Update, ENG_SYSTEM(handle_grid_click));
}

} // namespace ew

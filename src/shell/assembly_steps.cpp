#include "shell/assembly_steps.hpp"

#include <array>

#include "audio/audio_registration.hpp"
#include "battle/battle_registration.hpp"
#include "battle/enemy_entities.hpp"
#include "battle/enemy_warm_up.hpp"
#include "battle/map_layout.hpp"
#include "battle/sim_bridge.hpp"
#include "eng/app/app.hpp"
#include "eng/app/state.hpp"
#include "eng/diagnostics/frame_time.hpp"
#include "projectiles/projectile_visuals.hpp"
#include "projectiles/tower_beams.hpp"
#include "shell/end_of_battle_show.hpp"
#include "shell/game_center.hpp"
#include "shell/kill_bursts.hpp"
#include "shell/save_systems.hpp"
#include "state/battle_resources.hpp"
#include "state/cinematics.hpp"
#include "state/dev_switches.hpp"
#include "state/fps_display.hpp"
#include "state/frame_events.hpp"
#include "state/game_speed.hpp"
#include "state/game_state.hpp"
#include "state/hit_stop_system.hpp"
#include "state/selection.hpp"
#include "ui/banners.hpp"
#include "ui/codex/codex_plugin.hpp"
#include "ui/game_ui_plugin.hpp"
#include "ui/gauntlet/gauntlet_plugin.hpp"
#include "ui/guide/field_guide_plugin.hpp"
#include "ui/hotkeys.hpp"
#include "ui/synergy/synergy_plugin.hpp"
#include "ui/tutorial_driver.hpp"
#include "ui/window_mode.hpp"
#include "visuals/battle_effects/battle_effects_registration.hpp"
#include "visuals/board_feedback/damage_numbers.hpp"
#include "visuals/board_feedback/hover_cell.hpp"
#include "visuals/board_feedback/spin_bob.hpp"
#include "visuals/cinematics/cinematics_registration.hpp"
#include "visuals/decor/level_dressing.hpp"
#include "visuals/enemy_fx/enemy_fx_registration.hpp"
#include "visuals/environment/environment_build.hpp"
#include "visuals/environment/environment_registration.hpp"
#include "visuals/landmarks/landmark_registration.hpp"
#include "visuals/particles/mesh_particles.hpp"
#include "visuals/props/prop_material.hpp"
#include "visuals/props/prop_surface_swap.hpp"
#include "visuals/scene_effects/scene_effects_registration.hpp"
#include "visuals/terrain/terrain_bake_systems.hpp"
#include "visuals/tower_models/charging_parts.hpp"
#include "visuals/tower_models/tower_animation.hpp"
#include "visuals/tower_models/tower_mesh_library.hpp"
#include "visuals/tower_models/tower_model_systems.hpp"
#include "visuals/vfx/vfx_systems.hpp"

namespace ew {

namespace {

template <class P>
void add_plugin(eng::App& app, StartupData&) {
    app.add_plugins(P{});
}

// A registration that needs nothing from start-up.
template <void (*add)(eng::App&)>
void app_only(eng::App& app, StartupData&) {
    add(app);
}

// A resource that starts at its default value.
template <class T>
void insert_default(eng::App& app, StartupData&) {
    app.insert_resource(T{});
}

// The screens, then the panels and the Gauntlet's screens that build on their theme kit.
void add_game_ui(eng::App& app, StartupData&) {
    app.add_plugins(GameUiPlugin{});
    app.add_plugins(GauntletPlugin{});
    app.add_plugins(CodexPlugin{});
    app.add_plugins(SynergyPlugin{});
}

void add_frame_time_diagnostics(eng::App& app, StartupData&) {
    app.add_plugins(eng::FrameTimeDiagnosticsPlugin{120, 2.0 / 121.0});
}

// Entities marked DespawnOnExit / DespawnOnEnter with a GameState go with their state; the
// engine's state machinery always handles the markers.
void add_game_state(eng::App& app, StartupData&) {
    app.init_state(GameState::MainMenu);
}

void insert_settings(eng::App& app, StartupData& data) {
    app.insert_resource(data.save.settings);
}

void insert_save(eng::App& app, StartupData& data) {
    app.insert_resource(std::move(data.save));
}

void insert_config(eng::App& app, StartupData& data) {
    app.insert_resource(ConfigResource{data.config});
    app.insert_resource(BaseConfig{data.config});
}

void insert_battle(eng::App& app, StartupData& data) {
    app.insert_resource<SimResource>(std::move(data.first.battle));
}

void insert_battle_counters(eng::App& app, StartupData&) {
    const sim::Sim& battle = app.world().resource<const SimResource>();
    app.insert_resource(BattleCounters{battle.lives, battle.max_lives, battle.gold, 0});
}

void insert_level_state(eng::App& app, StartupData& data) {
    LevelState level;
    level.codex = std::move(data.first.codex);
    level.difficulty = app.world().resource<const SaveData>().difficulty;
    app.insert_resource(std::move(level));
}

void create_hit_stop(eng::App& app, StartupData&) {
    app.init_resource<HitStop>();
    // The battle bridge owns and refills the frame's events; this keeps its list when it came
    // first and gives the hit-stops an empty one without it.
    app.init_resource<FrameEvents>();
}

void add_hit_stops(eng::App& app, StartupData&) {
    app.add_systems(eng::Update, ENG_SYSTEM(apply_hit_stops))
        .in_set(SimVisualsSet{})
        .run_if(trailer_mode_off);
}

// The start-up asset systems; each area adds its own, in no order among them.
void add_asset_setup_systems(eng::App& app, StartupData&) {
    add_main_camera_spawn(app);
    add_audio_loading(app);
    app.add_systems(eng::Startup, ENG_SYSTEM(build_tower_mesh_library));
    add_vfx_asset_setup(app);
    add_battle_effect_assets(app);
}

// The battle's visuals; the shots join the groups the battle runtime sets up.
void add_battle_visuals(eng::App& app, StartupData&) {
    add_sim_visual_systems(app);
    add_projectile_visuals(app);
}

// Shots, meteors and the effect layer move and draw after the battle's visuals.
void add_motion_effects(eng::App& app, StartupData&) {
    add_vfx_frame_systems(app);
    add_charging_parts(app);
    add_falling_meteors(app);
    add_bolt_segment_fading(app);
}

// The late visuals after SimVisualsSet; each owner adds its own.
void add_late_visuals(eng::App& app, StartupData&) {
    add_tower_beams(app);
    add_enemy_aura_effects(app);
    add_battle_effects(app);
}

// A new level's ground is baked in the background and dressed once it stands; its enemies take
// their looks as they come. The warm-up runs after the ground is done in the same frame, so
// LevelLoading never reads finished between the two and the tutorial (registered later) cannot
// start early.
void add_level_build(eng::App& app, StartupData&) {
    add_terrain_bake(app);
    add_environment_build(app);
    add_level_dressing(app);
    add_enemy_looks(app);
    app.add_systems(eng::Update, ENG_SYSTEM(warm_up_enemy_models));
}

void insert_loading_state(eng::App& app, StartupData&) {
    app.insert_resource(LevelLoading{});
    app.insert_resource(WarmUpHold{});
}

void add_tutorial_systems(eng::App& app, StartupData&) {
    add_tutorial(app);
}

void add_window_mode(eng::App& app, StartupData&) {
    app.add_systems(eng::Update, ENG_SYSTEM(fullscreen_keys), ENG_SYSTEM(apply_window_mode)).chain();
}

// The show starts idle; the tutorial and the sale prompt keep their own defaults.
void insert_show_and_menu_state(eng::App& app, StartupData&) {
    insert_finale(app);
    app.insert_resource(Tutorial{});
}

void add_wave_banners(eng::App& app, StartupData&) {
    // The kill bursts read an enemy's entity before the enemy event system retires it.
    app.add_systems(eng::Update, ENG_SYSTEM(show_wave_banners), ENG_SYSTEM(emit_kill_bursts))
        .in_set(SimVisualsSet{})
        .before(enemy_event_visuals);
}

void add_banner_animation(eng::App& app, StartupData&) {
    app.add_systems(eng::Update, ENG_SYSTEM(animate_banners));
}

void add_save_writing(eng::App& app, StartupData&) {
    app.add_systems(eng::Update, ENG_SYSTEM(sync_settings_to_save), ENG_SYSTEM(write_save)).chain();
}

// Names are those of the subsystem that owns each system; where its own description names a
// system otherwise, that name is the one to use.
constexpr std::array steps = {
    // Plugins, after the engine's default facilities (window, assets and the rest).
    AssemblyStep{"P2", "frame-time diagnostics over 120 frames, smoothing 2/121", add_frame_time_diagnostics},
    AssemblyStep{"P3",
                 "SimBridgePlugin (battle runtime): fixed step 1/60 s, FrameEvents, SimEntities, "
                 "init_map_layout at Startup, step_simulation in FixedUpdate, collect_frame_events then "
                 "mirror_sim_state before SimVisualsSet",
                 add_plugin<SimBridgePlugin>},
    AssemblyStep{"P4", "GameCenterPlugin: platform achievements hook and the all-stars check",
                 add_plugin<GameCenterPlugin>},
    AssemblyStep{"P5",
                 "GameUiPlugin (menus, HUD and panels): adds FieldGuidePlugin, CodexPlugin, SynergyPlugin, "
                 "GauntletPlugin; creates UiScreen, PointerOverUi, LastVictory, AbilityTargeting; "
                 "registers G1 to G4",
                 add_game_ui},
    AssemblyStep{"P6", "GodModePlugin: the GodMode flag", add_plugin<GodModePlugin>},
    AssemblyStep{"P7", "AutopilotPlugin: the Autopilot state", add_plugin<AutopilotPlugin>},
    AssemblyStep{"G0", "GameState from MainMenu, with state-scoped entities", add_game_state},

    // Resources from start-up, in this order.
    AssemblyStep{"R1", "GameSettings: the save's settings", insert_settings},
    AssemblyStep{"R2", "SaveData: the loaded save", insert_save},
    AssemblyStep{"R3", "ConfigResource and BaseConfig: the configuration as loaded (not the tuned copy)",
                 insert_config},
    AssemblyStep{"R4", "SimResource: the first battle", insert_battle},
    AssemblyStep{"R5", "BattleCounters: the first battle's lives, maximum lives and gold, score 0",
                 insert_battle_counters},
    AssemblyStep{"R6",
                 "LevelState: level 0, no Gauntlet battle, the save's difficulty, no challenge, the "
                 "save's Codex ranks",
                 insert_level_state},
    AssemblyStep{"R7", "WaveStatus: all zero", insert_default<WaveStatus>},
    AssemblyStep{"R8", "GameSpeed: 1", insert_default<GameSpeed>},
    AssemblyStep{"R9", "FpsDisplay: a repeating 0.25 s timer, 60 frames per second shown",
                 insert_default<FpsDisplay>},
    AssemblyStep{"R10", "MapGrid (battle runtime, map layout): empty lists, zero sizes",
                 insert_default<MapGrid>},
    AssemblyStep{"R11", "SelectedBuild: none", insert_default<SelectedBuild>},
    AssemblyStep{"R12", "SelectedEntity: none", insert_default<SelectedEntity>},
    AssemblyStep{"R13", "HoverCell: none", insert_default<HoverCell>},
    AssemblyStep{"C1", "EnemyAnimations (battle runtime), CameraShake (visual effects)",
                 app_only<add_enemy_resources>},
    AssemblyStep{"C2", "PlaySfx registered as a message, SfxLimiter (battle runtime, sound)",
                 app_only<add_sound_requests>},

    // System groups, in this order.
    AssemblyStep{"E1", "play_victory_sound (battle runtime): OnEnter(Victory), one PlaySfx victory (19)",
                 app_only<add_victory_sound>},
    AssemblyStep{"E2", "play_defeat_sound (battle runtime): OnEnter(GameOver), one PlaySfx defeat (20)",
                 app_only<add_defeat_sound>},
    AssemblyStep{"U1", "select_music, play_sfx (battle runtime, music and sound): Update, no order",
                 app_only<add_music_and_sfx>},
    AssemblyStep{"S1",
                 "asset_setup_systems: main camera spawn, load_audio_assets, build_environment_assets, "
                 "build_tower_mesh_library, build_shared_effect_assets, build_effect_assets: Startup, no "
                 "order among them",
                 add_asset_setup_systems},
    AssemblyStep{"S2", "setup_scene_view (battle runtime): Startup, after the main camera spawn",
                 app_only<add_scene_view_setup>},
    AssemblyStep{"U2", "resize_scene_view (battle runtime): Update", app_only<add_scene_view_resize>},
    AssemblyStep{"U3",
                 "fullscreen keys, apply_window_mode (menus), the screen capture (visual effects): Update, "
                 "chain",
                 add_window_mode},
    AssemblyStep{"U4", "sim_visual_systems (battle runtime): its three groups chained, all in SimVisualsSet",
                 add_battle_visuals},
    // Effect systems go by the effect layer's own names: build_shared_effect_assets and
    // build_effect_assets (S1) are setup_vfx_assets; integrate_particles (U5) is tick_vfx, pinned
    // in First so the one-frame lists are emptied before any system fills them; update_flash_lights
    // (U9) is update_effect_entities and update_vfx (U9) is draw_vfx, both in PostUpdate after
    // every filler; update_mesh_particles (U20) is step_mesh_particles and
    // animate_damage_numbers (U22) update_damage_numbers. The enemy rows go by the battle
    // runtime's names: start_enemy_animations and update_enemy_animations (U28) are
    // attach_enemy_animations and drive_enemy_walk_speed, added with U7; mirror_unit_transforms
    // (U21) is sync_enemy_motion (U4), emit_orbit_trails fly_falling_meteors (U9) and
    // update_glow_particles tick_vfx (U5). Other names for the effect records:
    // the emitter record is EmitterSpec, the
    // flash request LightRequest, the debris request DebrisBurst, the effect state Vfx.
    AssemblyStep{"U5", "integrate_particles (visual effects): Update, before SimVisualsSet",
                 app_only<add_vfx_tick>},
    AssemblyStep{"U6", "spawn_event_effects (visual effects): Update, in SimVisualsSet",
                 app_only<add_scene_effects>},
    AssemblyStep{"U7", "effect_systems (battle runtime): the two enemy animation systems, chained",
                 app_only<add_enemy_animation_systems>},
    AssemblyStep{"C3", "LifeState (environment)", app_only<add_life_state>},
    AssemblyStep{"S3", "setup_environment_materials (environment): Startup",
                 app_only<add_environment_asset_setup>},
    AssemblyStep{"U8", "wind_sway, animate_ambient_life (environment): Update", app_only<add_wind_and_life>},
    AssemblyStep{"U9",
                 "motion_effect_systems (battle runtime): bolt-segment fading, fly_falling_meteors, "
                 "update_particles: Update, no order; weapon_rig_effects, update_flash_lights, update_vfx "
                 "(visual effects): chain, after SimVisualsSet",
                 add_motion_effects},
    AssemblyStep{"C4", "Cinematics (visual effects)", insert_default<Cinematics>},
    AssemblyStep{"U10",
                 "flag_cinematics_on_change (shell, needs TerrainShape and Cinematics), showcase_build, "
                 "run_cinematics (visual effects): chain, before camera_control",
                 app_only<add_cinematics_systems>},
    AssemblyStep{"U11", "camera_control (battle runtime): Update", app_only<add_camera_control>},
    AssemblyStep{"U12", "frame_level_camera (battle runtime): Update", app_only<add_level_framing>},
    AssemblyStep{"U13", "close_field_guide (panels): Update", app_only<add_field_guide_closing>},
    AssemblyStep{"U14", "update_placement_preview (HUD): Update; the hover cell's update_hover_cell",
                 app_only<add_hover_cell>},
    AssemblyStep{"U15", "handle_grid_click (battle runtime, grid input): Update, no set, order or condition",
                 app_only<add_grid_input>},
    AssemblyStep{"U16", "spin_tower_parts (tower models): Update; animate_spin_bob, for every Spin and Bob",
                 app_only<add_spin_bob>},
    AssemblyStep{"U17", "swing_throw_arms (tower models): Update", app_only<add_throw_arm_swing>},
    AssemblyStep{"U18", "rebuild_tower_models, animate_grow (tower models): Update, chain",
                 app_only<add_tower_model_refresh>},
    AssemblyStep{"U41", "animate_landmark_lights (landmarks): Update",
                 app_only<visuals::landmarks::add_landmark_animation>},
    AssemblyStep{"U19", "animate_hud_markers (HUD): Update"},
    AssemblyStep{"U20", "update_mesh_particles (visual effects): Update", app_only<add_mesh_particles>},
    AssemblyStep{"U21", "mirror_unit_transforms, emit_orbit_trails (battle runtime), update_glow_particles "
                        "(visual effects): Update"},
    AssemblyStep{"U22", "animate_damage_numbers (visual effects): Update; update_damage_numbers",
                 app_only<add_damage_numbers>},
    AssemblyStep{"U23", "apply_theme_lighting (environment): Update", app_only<add_level_lighting>},
    AssemblyStep{"U24", "animate_liquids (environment): Update, after apply_theme_lighting",
                 app_only<add_sky_tint>},
    AssemblyStep{"M1", "the engine's material plugins of PropExt, then TerrainExt (environment)",
                 app_only<add_custom_material_shaders>},
    AssemblyStep{"S4", "load_prop_textures (environment): Startup", app_only<add_prop_texture_loading>},
    AssemblyStep{"U25", "update_prop_surfaces (visual effects): Update", app_only<add_prop_surface_swap>},
    AssemblyStep{"U26", "pulse_terrain_glow, drift_liquid_uv (environment): Update",
                 app_only<add_liquid_and_glow>},
    AssemblyStep{"C5", "LevelLoading (environment), WarmUpHold (battle runtime)", insert_loading_state},
    AssemblyStep{"U27",
                 "start_terrain_bake, finish_environment_build (environment), apply_enemy_looks (battle "
                 "runtime): Update, chain",
                 add_level_build},
    AssemblyStep{"U28", "start_enemy_animations, update_enemy_animations (battle runtime): Update, chain"},
    AssemblyStep{"U29", "animate_enemy_bones (battle runtime): Update", app_only<add_tucked_joint_tagging>},
    AssemblyStep{"U30",
                 "sync_tower_entities (tower models): Update, in SimVisualsSet, before aim_turret_tops",
                 app_only<add_tower_entity_sync>},
    AssemblyStep{"P1",
                 "hold_tucked_joints (battle runtime): PostUpdate, after the engine's animation systems "
                 "and before its transform propagation",
                 app_only<add_tucked_joint_hold>},
    AssemblyStep{"C6", "VariantMaterials (battle runtime)", app_only<add_variant_materials>},
    AssemblyStep{"U31",
                 "the late visual group: apply_enemy_variants, swap_phase_materials, enemy_aura_effects, "
                 "sim_effects, tower_beam_visuals, tower_look_effects, sim_particle_effects, "
                 "ability_visuals, enemy_anchor_effects, update_level_effects, sim_state_visuals, "
                 "tower_hint_effects (also after the enemy entity system): Update, after SimVisualsSet "
                 "and before update_vfx, no order among them",
                 add_late_visuals},
    AssemblyStep{"U32",
                 "enemy_event_effects (battle runtime): Update, in SimVisualsSet, after the enemy "
                 "entity system",
                 app_only<add_enemy_event_effects>},
    AssemblyStep{"U33", "animate_dying_enemies (battle runtime): Update", app_only<add_enemy_deaths>},
    AssemblyStep{"C7", "Finale (end-of-battle show), Tutorial (menus), SellConfirm (menus)",
                 insert_show_and_menu_state},
    AssemblyStep{"U34", "update_ambient_visibility (environment): Update", app_only<add_level_ambience>},
    AssemblyStep{"U35", "tutorial_driver, pulse_tutorial_highlight (menus): Update, chain",
                 add_tutorial_systems},
    AssemblyStep{"U36",
                 "show_wave_banners, emit_kill_bursts (shell, need the banner function and Vfx): Update, "
                 "in SimVisualsSet, before the enemy entity system",
                 add_wave_banners},
    AssemblyStep{"U37", "animate_banners (shell, with the banners): Update", add_banner_animation},
    AssemblyStep{"C8", "HitStop", create_hit_stop},
    AssemblyStep{"U38",
                 "end_of_battle_show (shell, needs MapGrid, the camera rig and Vfx): Update, before "
                 "camera_control",
                 app_only<add_end_of_battle_show>},
    AssemblyStep{"U39", "apply_hit_stops: Update, in SimVisualsSet, only while EW_TRAILER is unset",
                 add_hit_stops},
    AssemblyStep{"U40", "sync_settings_to_save, write_save: Update, chain", add_save_writing},
};

} // namespace

std::span<const AssemblyStep> assembly_steps() {
    return steps;
}

void run_assembly_steps(eng::App& app, StartupData& data) {
    for (const AssemblyStep& step : steps) {
        if (step.add != nullptr)
            step.add(app, data);
    }
}

} // namespace ew

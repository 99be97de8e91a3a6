#include "battle/sim_bridge.hpp"

#include "battle/map_layout.hpp"
#include "eng/app/app.hpp"
#include "eng/time/time.hpp"

namespace ew {

void SimBridgePlugin::build(eng::App& app) {
    eng::World& world = app.world();
    // Widened from the single-precision step, so the clock and the battle agree on its length.
    world.init_resource<eng::FixedTime>().set_timestep_seconds(static_cast<double>(sim_step_seconds));
    world.init_resource<FrameEvents>();
    world.init_resource<SimEntities>();
    app.add_systems(eng::Startup, ENG_SYSTEM(init_map_layout));
    app.add_systems(eng::FixedUpdate, ENG_SYSTEM(step_simulation));
    app.add_systems(eng::Update, ENG_SYSTEM(collect_frame_events), ENG_SYSTEM(mirror_sim_state))
        .chain()
        .before(SimVisualsSet{});
}

void step_simulation(eng::Res<eng::State<GameState>> state, eng::ResMut<SimResource> battle) {
    if (state->current == GameState::Gameplay)
        battle->step(sim_step_seconds);
}

void collect_frame_events(eng::ResMut<SimResource> battle, eng::ResMut<FrameEvents> events) {
    events->events.clear();
    battle->drain_events_into(events->events);
}

void mirror_sim_state(eng::Res<SimResource> battle, eng::Res<eng::State<GameState>> state,
                      eng::ResMut<eng::NextState<GameState>> next, eng::ResMut<BattleCounters> counters,
                      eng::ResMut<WaveStatus> waves, eng::ResMut<LevelState> level) {
    const sim::Sim& b = *battle;
    *counters = BattleCounters{b.lives, b.max_lives, b.gold, b.score};
    // The battle clamps its level index when built, so it always names a level of its config.
    *waves = WaveStatus{b.wave_countdown, b.wave, b.wave_cursors.size(),
                        b.config->levels[b.level].waves.size(), b.wave_started};
    // Written only on a real change: the camera frames a level when this resource changes.
    if (level.get().level != b.level)
        level->level = b.level;
    if (state->current != GameState::Gameplay)
        return;
    if (b.outcome == sim::BattleOutcome::Victory)
        next->set(GameState::Victory);
    else if (b.outcome == sim::BattleOutcome::Defeat)
        next->set(GameState::GameOver);
}

void play_victory_sound(eng::MessageWriter<PlaySfx> sfx) {
    sfx.write(PlaySfx{SfxKind::victory});
}

void play_defeat_sound(eng::MessageWriter<PlaySfx> sfx) {
    sfx.write(PlaySfx{SfxKind::defeat});
}

} // namespace ew

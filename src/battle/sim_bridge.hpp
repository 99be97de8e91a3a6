#pragma once
// The one place where the engine drives the battle: fixed 1/60 s steps on the game clock while
// the game is played, the frame's events handed over once per frame, the counters mirrored for
// the screens, and a decided battle turned into the victory or game-over state.

#include <cstdint>
#include <map>

#include "battle/sfx_request.hpp"
#include "eng/app/state.hpp"
#include "eng/ecs/entity.hpp"
#include "eng/ecs/system_param.hpp"
#include "state/battle_resources.hpp"
#include "state/frame_events.hpp"
#include "state/game_state.hpp"

namespace eng {
class App;
}

namespace ew {

// The battle's time step, 1/60 s in single precision.
inline constexpr float sim_step_seconds = 1.0f / 60.0f;

// The entity that shows each battle object, by the battle's id (one id counter serves all three).
struct SimEntities {
    std::map<std::uint32_t, eng::Entity> enemies;
    std::map<std::uint32_t, eng::Entity> towers;
    std::map<std::uint32_t, eng::Entity> projectiles;
};

// Sets the fixed clock to 1/60 s, creates FrameEvents and SimEntities when absent, builds the
// first board at start-up, steps the battle in FixedUpdate and collects then mirrors it in
// Update before SimVisualsSet.
struct SimBridgePlugin {
    void build(eng::App& app);
};

// FixedUpdate: one step of exactly 1/60 s, only in Gameplay. The game speed and hit-stops reach
// the battle only as more or fewer fixed steps.
void step_simulation(eng::Res<eng::State<GameState>> state, eng::ResMut<SimResource> battle);

// The battle's pending events since the previous frame, in the order pushed; nothing else
// writes FrameEvents.
void collect_frame_events(eng::ResMut<SimResource> battle, eng::ResMut<FrameEvents> events);

// Counters, wave progress and level index for the screens, every frame in every state; in
// Gameplay a decided battle requests Victory or GameOver (repeated until the state changes).
void mirror_sim_state(eng::Res<SimResource> battle, eng::Res<eng::State<GameState>> state,
                      eng::ResMut<eng::NextState<GameState>> next, eng::ResMut<BattleCounters> counters,
                      eng::ResMut<WaveStatus> waves, eng::ResMut<LevelState> level);

// On entering Victory and GameOver: the one end-of-battle sound.
void play_victory_sound(eng::MessageWriter<PlaySfx> sfx);
void play_defeat_sound(eng::MessageWriter<PlaySfx> sfx);

} // namespace ew

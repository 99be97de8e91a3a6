#pragma once
// Music follows the game: menu, build (between waves and on the end screens), battle, and boss
// (the last two waves and enemies that split on death). Tracks cross-fade at half a unit per
// second of the real clock, so fades go on while paused or sped up; pausing ducks the music.

#include <cstdint>

#include "audio/sound_files.hpp"
#include "eng/app/state.hpp"
#include "eng/audio/audio_components.hpp"
#include "eng/ecs/commands.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/system_param.hpp"
#include "eng/time/time.hpp"
#include "ew/sim/sim/sim.hpp"
#include "save/save_data.hpp"
#include "state/battle_resources.hpp"
#include "state/game_state.hpp"

namespace ew {

enum class MusicKind : std::uint8_t { menu = 0, build = 1, battle = 2, boss = 3 };

// On each music player: its fade level, where the level is heading and which track it plays.
struct MusicTrack {
    float current = 0.0f;
    float target = 1.0f;
    std::uint8_t track = 0;
};

inline constexpr float music_fade_per_second = 0.5f;
inline constexpr float music_base_volume = 0.55f;
inline constexpr float music_pause_duck = 0.45f;

// The track the game wants now.
MusicKind wanted_music(GameState state, const sim::Sim& battle);

// One frame of fading toward the track's target (1 when it is the wanted one, else 0), by
// `step` at most. The level settles on its target rather than stepping past it, so a track at
// full level stays exactly at full. Returns false when the player has faded out and should go.
bool fade_music(MusicTrack& track, MusicKind wanted, float step);

// The audible volume of a player at fade level `current`.
float music_volume(float current, float setting, bool paused);

// Per frame, in every state; does nothing until the music handles exist. A track wanted again
// while its old player still fades out takes that player back instead of starting a second,
// out-of-phase copy beside it.
void select_music(eng::Commands& commands, eng::Res<eng::RealTime> clock,
                  eng::Res<eng::State<GameState>> state, eng::Res<SimResource> battle,
                  eng::Res<GameSettings> settings, eng::OptRes<MusicHandles> handles,
                  eng::Query<eng::Entity, MusicTrack, eng::Opt<eng::AudioSink>> players);

} // namespace ew

/*
 * Chooses one music track from the game state and the battle, then fades every music player toward
 * or away from it. Each frame select_music() makes sure a player of the wanted track exists, moves
 * all fade levels by one step, removes those that reached silence and passes the rest on as
 * volumes. The fade level lives in the MusicTrack on each player, so a change of mind halfway
 * simply reverses the direction.
 */
#include "audio/music.hpp"

#include <algorithm>

namespace ew {

namespace {

// A wave still spawning or an enemy still standing.
bool battle_active(const sim::Sim& battle) {
    return !battle.wave_cursors.empty() ||
           std::any_of(battle.enemies.begin(), battle.enemies.end(),
                       [](const sim::SimEnemy& e) { return e.health > 0.0f; });
}

bool splitter_standing(const sim::Sim& battle) {
    const auto& types = battle.config->enemies;
    return std::any_of(battle.enemies.begin(), battle.enemies.end(), [&](const sim::SimEnemy& e) {
        // The range check must come before the lookup, as enemy_type indexes the config directly.
        return e.health > 0.0f && e.enemy_type < types.size() &&
               types[e.enemy_type].on_death_spawn.has_value();
    });
}

} // namespace

MusicKind wanted_music(GameState state, const sim::Sim& battle) {
    switch (state) {
    case GameState::MainMenu:
        return MusicKind::menu;
    case GameState::GameOver:
    case GameState::Victory:
        return MusicKind::build;
    case GameState::Gameplay:
    case GameState::Paused:
        break;
    }
    // Tested before the boss rules, so the lulls in the last waves still get the build track.
    if (!battle_active(battle))
        return MusicKind::build;
    if (splitter_standing(battle))
        return MusicKind::boss;
    // The last two waves of a level play the boss track.
    const std::uint64_t waves = battle.level_config().waves.size();
    // Adding to the wave instead of subtracting from the unsigned count avoids a wrap on short
    // levels. With 10 waves, wave 7 gives 9 < 10 and plays battle; wave 8 gives 10 < 10 and plays
    // boss.
    return battle.wave + 2 < waves ? MusicKind::battle : MusicKind::boss;
}

bool fade_music(MusicTrack& track, MusicKind wanted, float step) {
    track.target = track.track == static_cast<std::uint8_t>(wanted) ? 1.0f : 0.0f;
    if (track.current < track.target)
        track.current = std::min(track.current + step, track.target);
    else
        track.current = std::max(track.current - step, track.target);
    // The target counts too, or a fresh track still at level 0 would be removed before its first
    // step.
    return track.current > 0.0f || track.target > 0.0f;
}

float music_volume(float current, float setting, bool paused) {
    return current * setting * music_base_volume * (paused ? music_pause_duck : 1.0f);
}

void select_music(eng::Commands& commands, eng::Res<eng::RealTime> clock,
                  eng::Res<eng::State<GameState>> state, eng::Res<SimResource> battle,
                  eng::Res<GameSettings> settings, eng::OptRes<MusicHandles> handles,
                  eng::Query<eng::Entity, MusicTrack, eng::Opt<eng::AudioSink>> players) {
    if (!handles)
        return;
    const MusicKind wanted = wanted_music(state->current, battle.get());
    const std::uint8_t wanted_track = static_cast<std::uint8_t>(wanted);

    // Any player of the wanted track, even one fading out, is taken back: the fade below turns
    // it round, and a second copy would play out of phase beside it.
    bool have_wanted = false;
    players.each([&](eng::Entity, MusicTrack& track, eng::AudioSink*) {
        have_wanted = have_wanted || track.track == wanted_track;
    });
    if (!have_wanted) {
        MusicTrack fresh{0.0f, 1.0f, wanted_track};
        const eng::Handle<eng::Sound> sound = handles->tracks[wanted_track];
        const eng::PlaybackSettings looping = eng::PlaybackSettings::loop().with_volume(0.0f);
        if (sound.valid())
            commands.spawn(eng::AudioPlayer{sound}, looping, fresh);
        else
            commands.spawn(fresh); // a missing file: the track fades on in silence
    }

    // Half a unit per second makes a full fade last two seconds; a frame of 0.1 s moves the level
    // by 0.05.
    const float step = music_fade_per_second * clock->delta_secs();
    const bool paused = state->current == GameState::Paused;
    players.each([&](eng::Entity e, MusicTrack& track, eng::AudioSink* sink) {
        if (!fade_music(track, wanted, step)) {
            commands.despawn(e);
            return;
        }
        // A player without a sink still fades above, so its level is right once a sink appears.
        if (sink != nullptr)
            sink->set_volume(music_volume(track.current, settings->music_volume, paused));
    });
}

} // namespace ew

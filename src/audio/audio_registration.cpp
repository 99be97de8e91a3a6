/*
 * Hooks the sound functions into the app's schedules, loading at start-up and the rest per frame,
 * and creates the SfxLimiter that play_sfx takes as a required resource.
 */
#include "audio/audio_registration.hpp"

#include "audio/music.hpp"
#include "audio/sfx_player.hpp"
#include "audio/sim_event_sounds.hpp"
#include "audio/sound_files.hpp"
#include "eng/app/app.hpp"

namespace ew {

void add_music_and_sfx(eng::App& app) {
    app.init_resource<SfxLimiter>();
    app.add_systems(eng::Update, ENG_SYSTEM(select_music), ENG_SYSTEM(play_sfx));
    app.add_systems(eng::Update, ENG_SYSTEM(play_sim_event_sounds)).in_set(SimVisualsSet{});
}

void add_audio_loading(eng::App& app) {
    app.add_systems(eng::Startup, ENG_SYSTEM(load_audio_assets));
}

} // namespace ew

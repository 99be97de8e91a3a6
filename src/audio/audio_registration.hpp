#pragma once
// How the sound systems join the app.

namespace eng {
class App;
}

namespace ew {

// The music and the sound player: per frame, no order. The battle events' sounds join
// SimVisualsSet, where this frame's events are read.
void add_music_and_sfx(eng::App& app);

// Start-up: request the sound and music files.
void add_audio_loading(eng::App& app);

} // namespace ew

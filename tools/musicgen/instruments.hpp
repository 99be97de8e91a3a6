#pragma once
// The voices of the music tracks. Each renders one note (or drum hit) into fresh samples, tail
// included, so the sequencer can wrap the tail of a note at the end of a track round to its
// start and the track loops without a seam.

#include "synth.hpp"

namespace ew::tools {

inline constexpr int kMusicRate = 22050;

using synth::Noise;
using synth::Samples;

enum class Voice { Pad, Pluck, Bass, Lead, Choir, Bell, Kick, Snare, Hat, Tom, Drone };

// A MIDI-style note number to hertz (69 = A 440).
float note_hz(int note);

// `seconds` is how long the note is held; the returned samples include its release.
Samples render_note(Voice voice, int note, float seconds, Noise& noise);

} // namespace ew::tools

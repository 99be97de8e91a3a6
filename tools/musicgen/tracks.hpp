#pragma once
// The four music tracks as scores (which voice plays which note when), and the sequencer that
// renders a score into one loop: every note's tail that runs past the end is wrapped round to
// the start, so the last sample leads straight into the first.

#include <array>
#include <string_view>
#include <vector>

#include "instruments.hpp"

namespace ew::tools {

struct NoteEvent {
    Voice voice;
    int note;     // MIDI-style number; drums ignore it except toms
    float beat;   // start, in beats from the start of the loop
    float length; // held, in beats
    float gain;
};

struct Score {
    int bpm = 0;
    int bars = 0; // four beats each
    std::vector<NoteEvent> notes;
};

struct TrackSpec {
    std::string_view file; // relative to the asset root
    Score (*compose)();
};

// Menu, build, battle, boss: the order the game's music handles use.
const std::array<TrackSpec, 4>& music_tracks();

// Beats divide the sample rate evenly for every tempo the tracks use, so a loop is a whole
// number of beats long to the sample.
std::size_t frames_per_beat(int bpm);
Samples render_score(const Score& score, std::uint64_t seed);

} // namespace ew::tools

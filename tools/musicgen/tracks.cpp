#include "tracks.hpp"

#include <cmath>

namespace ew::tools {

using namespace ew::synth;

namespace {

struct Chord {
    int root;                 // bass note
    std::array<int, 3> tones; // voicing around the middle of the keyboard
};

void add(Score& s, Voice v, int note, float beat, float length, float gain) {
    s.notes.push_back({v, note, beat, length, gain});
}

// Slow and calm: a soft pad in D minor, a quiet arpeggio and a few bell notes, no drums.
Score compose_menu() {
    Score s{63, 16, {}};
    const Chord chords[] = {{38, {50, 53, 57}}, {34, {50, 53, 58}}, {41, {53, 57, 60}}, {36, {52, 55, 60}},
                            {38, {50, 53, 57}}, {43, {50, 55, 58}}, {34, {50, 53, 58}}, {33, {49, 52, 57}}};
    Noise pick(11);
    for (int c = 0; c < 8; ++c) {
        const float at = 8.0f * c;
        for (int t : chords[c].tones)
            add(s, Voice::Pad, t, at, 7.6f, 0.22f);
        add(s, Voice::Bass, chords[c].root, at, 7.5f, 0.35f);
        for (int q = 0; q < 8; ++q) {
            const int tone = chords[c].tones[static_cast<std::size_t>((q * 2 + c) % 3)] + 12;
            if (q % 4 != 3)
                add(s, Voice::Pluck, tone, at + q, 0.9f, q % 2 == 0 ? 0.28f : 0.2f);
        }
        // A bell on the first beat of some chords, from the chord's own tones.
        if (c % 2 == 0 || pick.uniform() < 0.5f)
            add(s, Voice::Bell, chords[c].tones[static_cast<std::size_t>(pick.next_u64() % 3)] + 24,
                at + 0.5f, 2.0f, 0.12f);
    }
    return s;
}

// Between waves: unhurried but awake, G major with a plucked pattern, light percussion and a
// simple tune.
Score compose_build() {
    Score s{90, 24, {}};
    const Chord chords[] = {{43, {55, 59, 62}}, {40, {55, 59, 64}}, {36, {55, 60, 64}}, {38, {54, 57, 62}}};
    const int scale[] = {67, 69, 71, 74, 76, 79};
    Noise pick(23);
    for (int bar = 0; bar < 24; ++bar) {
        const Chord& ch = chords[(bar / 2) % 4];
        const float at = 4.0f * bar;
        if (bar % 2 == 0)
            for (int t : ch.tones)
                add(s, Voice::Pad, t, at, 7.5f, 0.12f);
        add(s, Voice::Bass, ch.root, at, 1.8f, 0.4f);
        add(s, Voice::Bass, ch.root + 7, at + 2.0f, 1.8f, 0.3f);
        const int pattern[] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int e = 0; e < 8; ++e)
            add(s, Voice::Pluck, ch.tones[static_cast<std::size_t>(pattern[e])] + 12, at + 0.5f * e, 0.45f,
                e % 2 == 0 ? 0.22f : 0.15f);
        add(s, Voice::Kick, 0, at, 0.2f, 0.35f);
        add(s, Voice::Hat, 0, at + 1.5f, 0.1f, 0.12f);
        add(s, Voice::Hat, 0, at + 3.5f, 0.1f, 0.12f);
        add(s, Voice::Snare, 0, at + 2.0f, 0.2f, 0.12f);
        // The tune: four-bar phrases, resting in the last bar of each.
        if (bar % 4 != 3 && bar >= 4) {
            for (int n = 0; n < 3; ++n) {
                const int note = scale[static_cast<std::size_t>(pick.next_u64() % 6)];
                add(s, Voice::Lead, note, at + 1.0f * n + (n == 2 ? 0.5f : 0.0f), n == 2 ? 1.4f : 0.9f, 0.1f);
            }
        }
    }
    return s;
}

// While a wave is fought: driving four-to-the-floor in A minor, eighth-note bass, brass-like
// stabs and a drum fill every eight bars.
Score compose_battle() {
    Score s{126, 32, {}};
    const Chord chords[] = {{33, {57, 60, 64}}, {29, {57, 60, 65}}, {36, {55, 60, 64}}, {31, {55, 59, 62}},
                            {33, {57, 60, 64}}, {29, {57, 60, 65}}, {31, {55, 59, 62}}, {28, {56, 59, 64}}};
    for (int bar = 0; bar < 32; ++bar) {
        const Chord& ch = chords[bar % 8];
        const float at = 4.0f * bar;
        for (int t : ch.tones)
            add(s, Voice::Pad, t, at, 3.8f, 0.1f);
        for (int e = 0; e < 8; ++e)
            add(s, Voice::Bass, ch.root + (e % 4 == 3 ? 12 : 0), at + 0.5f * e, 0.42f, 0.42f);
        const bool fill = bar % 8 == 7;
        for (int b = 0; b < 4; ++b) {
            add(s, Voice::Kick, 0, at + b, 0.2f, 0.6f);
            if (b % 2 == 1 && !(fill && b == 3))
                add(s, Voice::Snare, 0, at + b, 0.2f, 0.35f);
        }
        for (int e = 0; e < 8; ++e)
            add(s, Voice::Hat, 0, at + 0.5f * e, 0.1f, e % 2 == 1 ? 0.16f : 0.09f);
        if (fill)
            for (int k = 0; k < 4; ++k)
                add(s, Voice::Tom, 50 - 3 * k, at + 3.0f + 0.25f * k, 0.2f, 0.35f);
        // Stabs: the chord on the off-beats of beats 1 and 2, more of them in the second half.
        if (bar >= 8) {
            for (float off : {0.5f, 1.5f})
                for (int t : ch.tones)
                    add(s, Voice::Lead, t + 12, at + off, 0.3f, 0.05f);
        }
        if (bar >= 16 && bar % 2 == 0) {
            const int motif[] = {0, 2, 1, 0};
            for (int n = 0; n < 4; ++n)
                add(s, Voice::Lead, ch.tones[static_cast<std::size_t>(motif[n])] + 12, at + 2.0f + 0.5f * n,
                    0.45f, 0.09f);
        }
    }
    return s;
}

// Final waves and champions: slower and heavier, E phrygian over a low drone, pounding toms,
// a dark choir and a tolling bell.
Score compose_boss() {
    Score s{100, 28, {}};
    const Chord chords[] = {{28, {52, 55, 59}}, {29, {53, 57, 60}}, {28, {52, 55, 59}}, {34, {50, 53, 58}}};
    for (int bar = 0; bar < 28; ++bar) {
        const Chord& ch = chords[(bar / 2) % 4];
        const float at = 4.0f * bar;
        if (bar % 4 == 0) {
            add(s, Voice::Drone, 28, at, 15.5f, 0.3f);
            add(s, Voice::Bell, 52, at, 3.0f, 0.16f);
        }
        if (bar % 2 == 0)
            for (int t : ch.tones)
                add(s, Voice::Choir, t, at, 7.6f, 0.16f);
        const float tom_beats[] = {0.0f, 0.75f, 1.5f, 2.0f, 3.0f, 3.5f};
        for (float b : tom_beats)
            add(s, Voice::Tom, b == 0.0f || b == 2.0f ? 40 : 45, at + b, 0.3f, b == 0.0f ? 0.55f : 0.35f);
        add(s, Voice::Kick, 0, at, 0.2f, 0.6f);
        add(s, Voice::Kick, 0, at + 2.0f, 0.2f, 0.5f);
        add(s, Voice::Snare, 0, at + 3.0f, 0.2f, 0.2f);
        for (int e = 0; e < 4; ++e)
            add(s, Voice::Bass, ch.root + (e == 3 ? 1 : 0), at + e, 0.9f, 0.45f);
        if (bar >= 8 && bar % 4 == 2) {
            const int line[] = {64, 65, 64, 62, 64, 70, 71};
            for (int n = 0; n < 7; ++n)
                add(s, Voice::Lead, line[n] - 12, at + 0.5f * n, 0.45f, 0.09f);
        }
    }
    return s;
}

} // namespace

const std::array<TrackSpec, 4>& music_tracks() {
    static const std::array<TrackSpec, 4> tracks = {{
        {"audio/music_menu.ogg", compose_menu},
        {"audio/music_build.ogg", compose_build},
        {"audio/music_battle.ogg", compose_battle},
        {"audio/music_boss.ogg", compose_boss},
    }};
    return tracks;
}

std::size_t frames_per_beat(int bpm) {
    return static_cast<std::size_t>(kMusicRate) * 60u / static_cast<std::size_t>(bpm);
}

Samples render_score(const Score& score, std::uint64_t seed) {
    const std::size_t beat = frames_per_beat(score.bpm);
    const float beat_seconds = static_cast<float>(beat) / kMusicRate;
    Samples out(beat * 4u * static_cast<std::size_t>(score.bars), 0.0f);
    Noise noise(seed);
    for (const NoteEvent& e : score.notes) {
        const Samples n = render_note(e.voice, e.note, e.length * beat_seconds, noise);
        const auto at = static_cast<std::size_t>(std::llround(static_cast<double>(e.beat) * beat));
        mix_wrapped(out, n, at, e.gain);
    }
    // Remove any standing offset, on the loop itself so no edge appears.
    double mean = 0.0;
    for (float v : out)
        mean += v;
    mean /= static_cast<double>(std::max<std::size_t>(out.size(), 1));
    for (auto& v : out)
        v -= static_cast<float>(mean);
    return out;
}

} // namespace ew::tools

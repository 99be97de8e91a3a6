/*
 * Builds the waveform of one note or drum hit by layering oscillators or noise, filtering the sum
 * and shaping it with an envelope. The voice picks the recipe; pitched voices return a buffer
 * longer than the held time by their own tail, while the drums have fixed lengths. Nothing is kept
 * between calls except the caller's generator, from which snare, hat and tom each draw a seed, so
 * the order of those hits decides which noise each one gets.
 */
#include "instruments.hpp"

#include <cmath>

namespace ew::tools {

using namespace ew::synth;

// Twelve steps double the frequency: note 81 gives 880 Hz and note 57 gives 220 Hz.
float note_hz(int note) {
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

namespace {

Samples held(float seconds, float release) {
    return Samples(frames_for(seconds + release, kMusicRate), 0.0f);
}

// Sums detuned oscillators of one wave shape.
Samples detuned(float seconds, float f, int wave, std::initializer_list<float> cents) {
    Samples out(frames_for(seconds, kMusicRate), 0.0f);
    for (float c : cents) {
        // 1200 cents make an octave, so -9 cents turns 440 Hz into about 437.7 Hz.
        const float fc = f * std::pow(2.0f, c / 1200.0f);
        // Dividing the gain by the count keeps the sum no louder than a single oscillator.
        mix_into(out, sweep(seconds, kMusicRate, fc, fc, wave), 0, 1.0f / static_cast<float>(cents.size()));
    }
    return out;
}

} // namespace

Samples render_note(Voice voice, int note, float seconds, Noise& noise) {
    const float f = note_hz(note);
    switch (voice) {
    case Voice::Pad: {
        const float release = 1.2f;
        Samples s = detuned(seconds + release, f, 2, {-9.0f, 0.0f, 8.0f});
        lowpass(s, kMusicRate, f * 3.0f);
        lowpass(s, kMusicRate, f * 4.0f);
        // Short notes get a quicker attack: 1 s held gives 0.4 s, and from 2.25 s on it stays at
        // 0.9 s.
        apply_adsr(s, kMusicRate, std::min(0.9f, seconds * 0.4f), 0.5f, 0.8f, release);
        return s;
    }
    case Voice::Pluck: {
        Samples s = detuned(seconds + 0.8f, f, 1, {-4.0f, 4.0f});
        mix_into(s, sweep(seconds + 0.8f, kMusicRate, f * 2.0f, f * 2.0f, 0), 0, 0.25f);
        // The decay runs from the onset, so the held time changes the buffer's length but not how
        // fast the note dies away.
        apply_attack_decay(s, kMusicRate, 0.004f, 0.25f);
        lowpass(s, kMusicRate, 3000.0f);
        return s;
    }
    case Voice::Bass: {
        const float release = 0.12f;
        Samples s = detuned(seconds + release, f, 2, {-5.0f, 5.0f});
        mix_into(s, sweep(seconds + release, kMusicRate, f * 0.5f, f * 0.5f, 0), 0, 0.6f);
        lowpass(s, kMusicRate, 420.0f);
        apply_adsr(s, kMusicRate, 0.008f, 0.15f, 0.7f, release);
        return s;
    }
    case Voice::Lead: {
        const float release = 0.3f;
        const std::size_t n = frames_for(seconds + release, kMusicRate);
        Samples s(n);
        double phase = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / kMusicRate;
            // The vibrato fades in over the first half second to 0.4 per cent either way, 5.5
            // times a second. Because the frequency moves, the phase is summed step by step;
            // computing it from t would make it jump.
            const float vibrato = 1.0f + 0.004f * std::min(1.0f, t * 2.0f) * sine(t * 5.5);
            phase += f * vibrato / kMusicRate;
            s[i] = 0.6f * saw(phase) + 0.4f * square(phase, 0.3f);
        }
        lowpass(s, kMusicRate, 1800.0f);
        apply_adsr(s, kMusicRate, 0.03f, 0.2f, 0.7f, release);
        return s;
    }
    case Voice::Choir: {
        const float release = 1.0f;
        Samples s = detuned(seconds + release, f, 2, {-12.0f, -3.0f, 5.0f, 11.0f});
        // Copied before the low-pass below, which would remove the range these two bands are cut
        // from.
        Samples a = s, o = s;
        bandpass(a, kMusicRate, 800.0f, 4.0f);
        bandpass(o, kMusicRate, 1150.0f, 5.0f);
        lowpass(s, kMusicRate, 500.0f);
        mix_into(s, a, 0, 1.4f);
        mix_into(s, o, 0, 0.8f);
        apply_adsr(s, kMusicRate, 0.7f, 0.3f, 0.85f, release);
        return s;
    }
    case Voice::Bell: {
        const float ratios[] = {1.0f, 2.0f, 2.76f, 5.4f};
        const float gains[] = {1.0f, 0.5f, 0.35f, 0.15f};
        Samples s = held(seconds, 2.0f);
        for (int i = 0; i < 4; ++i) {
            Samples p = sweep(seconds + 2.0f, kMusicRate, f * ratios[i], f * ratios[i], 0);
            // Higher partials die sooner: the decay times are 0.8, 0.4, 0.27 and 0.2 s.
            apply_attack_decay(p, kMusicRate, 0.002f, 0.8f / (1.0f + i));
            mix_into(s, p, 0, gains[i]);
        }
        return s;
    }
    case Voice::Kick: {
        Samples s = sweep(0.4f, kMusicRate, 130.0f, 42.0f, 0);
        apply_attack_decay(s, kMusicRate, 0.001f, 0.11f);
        return s;
    }
    case Voice::Snare: {
        Samples s = white_noise(0.3f, kMusicRate, noise.next_u64());
        bandpass(s, kMusicRate, 2200.0f, 0.8f);
        Samples body = sweep(0.3f, kMusicRate, 200.0f, 160.0f, 1);
        mix_into(s, body, 0, 0.6f);
        apply_attack_decay(s, kMusicRate, 0.001f, 0.06f);
        return s;
    }
    case Voice::Hat: {
        Samples s = white_noise(0.12f, kMusicRate, noise.next_u64());
        highpass(s, kMusicRate, 6000.0f);
        apply_attack_decay(s, kMusicRate, 0.0005f, 0.02f);
        return s;
    }
    case Voice::Tom: {
        // The only drum that uses the note: note 40 glides from about 115 Hz down to 82 Hz.
        Samples s = sweep(0.7f, kMusicRate, f * 1.4f, f, 0);
        Samples skin = white_noise(0.7f, kMusicRate, noise.next_u64());
        lowpass(skin, kMusicRate, 600.0f);
        mix_into(s, skin, 0, 0.4f);
        apply_attack_decay(s, kMusicRate, 0.002f, 0.2f);
        return s;
    }
    case Voice::Drone: {
        const float release = 2.0f;
        Samples s = detuned(seconds + release, f, 2, {-6.0f, 0.0f, 7.0f});
        mix_into(s, sweep(seconds + release, kMusicRate, f * 1.5f, f * 1.5f, 2), 0, 0.3f);
        lowpass(s, kMusicRate, f * 2.5f);
        apply_adsr(s, kMusicRate, 1.5f, 0.5f, 0.9f, release);
        return s;
    }
    }
    return {};
}

} // namespace ew::tools

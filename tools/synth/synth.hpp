#pragma once
// Building blocks for synthesised sounds: a seeded noise source, oscillators, envelopes,
// one-pole and resonant filters, and the finishing steps (fades, peak normalising). Every
// function is a pure function of its arguments, so a generator run twice writes the same
// samples.

#include <cstdint>
#include <vector>

namespace ew::synth {

using Samples = std::vector<float>;

// Small counter-free generator (xorshift64*): fixed seed in, same stream out.
struct Noise {
    std::uint64_t state;
    explicit Noise(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    std::uint64_t next_u64();
    float uniform(); // [0, 1)
    float bipolar(); // [-1, 1)
};

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTau = 6.28318530717959f;

std::size_t frames_for(float seconds, int rate);

// Oscillators by phase in cycles (so the caller can sweep the frequency).
float sine(double phase);
float triangle(double phase);
float saw(double phase);
float square(double phase, float duty = 0.5f);

// A tone whose frequency glides exponentially from f0 to f1 over the sound, shaped by
// `wave` (0 sine, 1 triangle, 2 saw, 3 square).
Samples sweep(float seconds, int rate, float f0, float f1, int wave);
Samples white_noise(float seconds, int rate, std::uint64_t seed);

// Envelopes, multiplied into the samples in place.
void apply_attack_decay(Samples& s, int rate, float attack, float decay_time_constant);
void apply_adsr(Samples& s, int rate, float attack, float decay, float sustain, float release);

// Filters. Cut-offs in hertz; `resonance` of the band-pass is its Q.
void lowpass(Samples& s, int rate, float cutoff);
void highpass(Samples& s, int rate, float cutoff);
void bandpass(Samples& s, int rate, float centre, float q);
// A low-pass whose cut-off glides exponentially from c0 to c1 across the samples.
void lowpass_sweep(Samples& s, int rate, float c0, float c1);

// Mixes `src` into `dst` starting at frame `at`, scaled; grows `dst` when needed.
void mix_into(Samples& dst, const Samples& src, std::size_t at, float gain);
// Same, but wraps past the end of `dst` to its start (for seamless loops); never grows it.
void mix_wrapped(Samples& dst, const Samples& src, std::size_t at, float gain);

// Soft saturation for grit without hard clipping.
void saturate(Samples& s, float drive);
// A single feedback echo (delay in seconds) for a sense of room.
void echo(Samples& s, int rate, float delay, float feedback, float wet);

// Short linear fades at both ends so a one-shot starts and stops on silence.
void fade_edges(Samples& s, int rate, float fade_in, float fade_out);
// Scales so the largest absolute sample is `peak`; silence stays silence.
void normalise_peak(Samples& s, float peak);
float peak_of(const Samples& s);

} // namespace ew::synth

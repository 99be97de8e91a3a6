/*
 * Generates tones and noise as float samples, then reshapes them in place with envelopes, filters,
 * mixing and finishing steps. sweep and white_noise allocate the buffers, and the other steps work
 * on those, so the caller must pass the same rate throughout for times and pitches to hold.
 * Filters start from silence on each call, so a sound has to be filtered whole rather than in
 * pieces. Sums are not clipped, which leaves the final level to normalise_peak.
 */
#include "synth.hpp"

#include <algorithm>
#include <cmath>

namespace ew::synth {

// The multiplication scrambles only the returned value, not the stored state. A state of zero
// would stay zero for good; the constructor's added constant keeps seed 0 away from it.
std::uint64_t Noise::next_u64() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545F4914F6CDD1Dull;
}

float Noise::uniform() {
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is
    // 16777215/16777216 and 1 is not reached.
    return static_cast<float>(next_u64() >> 40) / static_cast<float>(1u << 24);
}

float Noise::bipolar() {
    return uniform() * 2.0f - 1.0f;
}

std::size_t frames_for(float seconds, int rate) {
    // Rounds down, and negative times give no frames: 0.5 s at 22050 is 11025.
    return static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(rate));
}

float sine(double phase) {
    return static_cast<float>(std::sin(phase * 6.283185307179586));
}

float triangle(double phase) {
    const double f = phase - std::floor(phase);
    return static_cast<float>(f < 0.5 ? 4.0 * f - 1.0 : 3.0 - 4.0 * f);
}

float saw(double phase) {
    const double f = phase - std::floor(phase);
    return static_cast<float>(2.0 * f - 1.0);
}

float square(double phase, float duty) {
    const double f = phase - std::floor(phase);
    return f < duty ? 1.0f : -1.0f;
}

namespace {

float wave_at(double phase, int wave) {
    switch (wave) {
    case 1:
        return triangle(phase);
    case 2:
        return saw(phase);
    case 3:
        return square(phase);
    default:
        return sine(phase);
    }
}

} // namespace

// Adds up the phase frame by frame, so the wave stays continuous while its frequency moves. The
// glide is even in pitch: from 100 to 400 Hz it passes 200 Hz halfway. f0 must not be zero because
// it is a divisor.
Samples sweep(float seconds, int rate, float f0, float f1, int wave) {
    Samples s(frames_for(seconds, rate));
    double phase = 0.0;
    const double n = static_cast<double>(std::max<std::size_t>(s.size(), 1));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double f = f0 * std::pow(static_cast<double>(f1) / f0, static_cast<double>(i) / n);
        s[i] = wave_at(phase, wave);
        phase += f / rate;
    }
    return s;
}

Samples white_noise(float seconds, int rate, std::uint64_t seed) {
    Samples s(frames_for(seconds, rate));
    Noise noise(seed);
    for (auto& v : s)
        v = noise.bipolar();
    return s;
}

// Rises linearly from zero, then falls to about 37% with each time constant. The lower bounds keep
// a zero attack or decay from dividing by zero.
void apply_attack_decay(Samples& s, int rate, float attack, float decay_time_constant) {
    const float a = std::max(attack, 1e-4f) * static_cast<float>(rate);
    const float d = std::max(decay_time_constant, 1e-4f) * static_cast<float>(rate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i);
        const float env = t < a ? t / a : std::exp(-(t - a) / d);
        s[i] *= env;
    }
}

void apply_adsr(Samples& s, int rate, float attack, float decay, float sustain, float release) {
    const float r = static_cast<float>(rate);
    const float total = static_cast<float>(s.size()) / r;
    const float release_at = std::max(0.0f, total - release);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / r;
        float env;
        if (t < attack)
            env = t / std::max(attack, 1e-5f);
        else if (t < attack + decay)
            env = 1.0f - (1.0f - sustain) * (t - attack) / std::max(decay, 1e-5f);
        else
            env = sustain;
        // The release multiplies whatever stage is running. In a 1 s sound with a 0.25 s release
        // it starts at 0.75 s and has halved the level by 0.875 s.
        if (t > release_at)
            env *= std::max(0.0f, 1.0f - (t - release_at) / std::max(release, 1e-5f));
        s[i] *= env;
    }
}

void lowpass(Samples& s, int rate, float cutoff) {
    // Share of the remaining distance to the input covered per frame: 2500 Hz at 22050 gives about
    // 0.51.
    const float k = 1.0f - std::exp(-kTau * cutoff / static_cast<float>(rate));
    float y = 0.0f;
    for (auto& v : s) {
        y += k * (v - y);
        v = y;
    }
}

void highpass(Samples& s, int rate, float cutoff) {
    const float k = 1.0f - std::exp(-kTau * cutoff / static_cast<float>(rate));
    float low = 0.0f;
    for (auto& v : s) {
        // Tracks the low part as lowpass does, then subtracts it to leave the highs.
        low += k * (v - low);
        v -= low;
    }
}

void bandpass(Samples& s, int rate, float centre, float q) {
    // Constant peak-gain band-pass biquad.
    const double w = 6.283185307179586 * centre / rate;
    // q must be above zero and the centre between zero and half the rate, so that alpha is
    // positive and the feedback dies away.
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    const double b0 = alpha / a0, b2 = -alpha / a0;
    const double a1 = -2.0 * std::cos(w) / a0, a2 = (1.0 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (auto& v : s) {
        const double x = v;
        const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        v = static_cast<float>(y);
    }
}

void lowpass_sweep(Samples& s, int rate, float c0, float c1) {
    float y = 0.0f;
    const double n = static_cast<double>(std::max<std::size_t>(s.size(), 1));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double c = c0 * std::pow(static_cast<double>(c1) / c0, static_cast<double>(i) / n);
        // Only the coefficient changes per frame; y carries over, so the moving cut-off causes no
        // jumps.
        const float k = 1.0f - static_cast<float>(std::exp(-6.283185307179586 * c / rate));
        y += k * (s[i] - y);
        s[i] = y;
    }
}

void mix_into(Samples& dst, const Samples& src, std::size_t at, float gain) {
    if (dst.size() < at + src.size())
        dst.resize(at + src.size(), 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i)
        dst[at + i] += src[i] * gain;
}

void mix_wrapped(Samples& dst, const Samples& src, std::size_t at, float gain) {
    if (dst.empty())
        return;
    // A source longer than dst goes round again and adds to the same frames.
    for (std::size_t i = 0; i < src.size(); ++i)
        dst[(at + i) % dst.size()] += src[i] * gain;
}

void saturate(Samples& s, float drive) {
    // Dividing by this keeps an input of 1 at 1; drive must not be zero.
    const float norm = std::tanh(drive);
    for (auto& v : s)
        v = std::tanh(v * drive) / norm;
}

// The tail feeds on itself, so each repeat is weaker while feedback stays below 1: with feedback
// 0.5 and wet 0.4, a click returns at 0.2, 0.1, 0.05. The length is unchanged, so repeats past the
// end are lost.
void echo(Samples& s, int rate, float delay, float feedback, float wet) {
    const std::size_t d = std::max<std::size_t>(1, frames_for(delay, rate));
    Samples tail(s.size(), 0.0f);
    for (std::size_t i = d; i < s.size(); ++i)
        tail[i] = (s[i - d] + tail[i - d]) * feedback;
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] += tail[i] * wet;
}

// The outermost samples become exactly zero when a fade has any frames. Each fade is capped at the
// sound's length, and overlapping fades multiply.
void fade_edges(Samples& s, int rate, float fade_in, float fade_out) {
    const std::size_t in = std::min(s.size(), frames_for(fade_in, rate));
    const std::size_t out = std::min(s.size(), frames_for(fade_out, rate));
    for (std::size_t i = 0; i < in; ++i)
        s[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

float peak_of(const Samples& s) {
    float p = 0.0f;
    for (float v : s)
        p = std::max(p, std::abs(v));
    return p;
}

void normalise_peak(Samples& s, float peak) {
    const float p = peak_of(s);
    if (p <= 0.0f)
        return;
    const float k = peak / p;
    for (auto& v : s)
        v *= k;
}

} // namespace ew::synth

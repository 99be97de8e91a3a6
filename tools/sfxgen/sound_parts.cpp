/*
 * Builds short sound gestures by generating a waveform or noise, filtering it where needed and
 * multiplying in an envelope, with tone and noise_burst as the base of clink, knock, crackle and
 * thud. Layered gestures add their parts with mix_into, and nothing here limits the summed peak.
 * Gestures that take a Noise advance the caller's stream, so the order of calls decides the
 * result.
 */
#include "sound_parts.hpp"

#include <cmath>

namespace ew::tools {

using namespace ew::synth;

std::size_t at_seconds(float t) {
    return frames_for(t, kSfxRate);
}

Samples tone(float seconds, float f0, float f1, int wave, float attack, float decay) {
    Samples s = sweep(seconds, kSfxRate, f0, f1, wave);
    apply_attack_decay(s, kSfxRate, attack, decay);
    return s;
}

Samples noise_burst(float seconds, Noise& noise, float centre, float q, float attack, float decay) {
    // Draws one value from the caller's stream as the seed, so successive bursts differ but the
    // same stream repeats them.
    Samples s = white_noise(seconds, kSfxRate, noise.next_u64());
    if (q > 0.0f)
        bandpass(s, kSfxRate, centre, q);
    else
        lowpass(s, kSfxRate, centre);
    apply_attack_decay(s, kSfxRate, attack, decay);
    return s;
}

Samples clink(float seconds, float f, float decay) {
    // Partials of a struck bar: not whole multiples, so it rings like metal or glass.
    const float ratios[] = {1.0f, 2.76f, 5.40f, 8.93f};
    const float gains[] = {1.0f, 0.6f, 0.35f, 0.2f};
    Samples out(frames_for(seconds, kSfxRate), 0.0f);
    for (int i = 0; i < 4; ++i) {
        // Higher partials die sooner: the decay is divided by 1, 1.7, 2.4 and 3.1 in turn.
        Samples p = tone(seconds, f * ratios[i], f * ratios[i], 0, 0.001f, decay / (1.0f + 0.7f * i));
        mix_into(out, p, 0, gains[i]);
    }
    return out;
}

Samples knock(float f, Noise& noise) {
    Samples body = tone(0.18f, f * 1.3f, f, 1, 0.001f, 0.03f);
    Samples click = noise_burst(0.05f, noise, 2500.0f, 1.5f, 0.0005f, 0.006f);
    mix_into(body, click, 0, 0.6f);
    return body;
}

Samples brass(float seconds, float f, float attack, float release) {
    Samples s = sweep(seconds, kSfxRate, f, f, 2);
    Samples octave = sweep(seconds, kSfxRate, f * 2.0f, f * 2.0f, 2);
    mix_into(s, octave, 0, 0.35f);
    lowpass_sweep(s, kSfxRate, f * 2.0f, f * 7.0f);
    apply_adsr(s, kSfxRate, attack, 0.2f, 0.8f, release);
    return s;
}

Samples crackle(float seconds, Noise& noise, float rate_hz, float brightness) {
    Samples out(frames_for(seconds, kSfxRate), 0.0f);
    // Chance that a pop starts on a given frame: 44.1 pops a second over 22050 frames gives 0.002.
    const float chance = rate_hz / static_cast<float>(kSfxRate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (noise.uniform() >= chance)
            continue;
        const float len = 0.002f + 0.01f * noise.uniform();
        Samples pop =
            noise_burst(len * 3.0f, noise, brightness * (0.6f + 0.8f * noise.uniform()), 1.2f, 0.0002f, len);
        mix_into(out, pop, i, 0.4f + 0.6f * noise.uniform());
    }
    // Pops that start near the end make mix_into grow the buffer, so the excess is cut off here.
    out.resize(frames_for(seconds, kSfxRate));
    return out;
}

Samples thud(float seconds, float f0, float f1, float decay) {
    return tone(seconds, f0, f1, 0, 0.002f, decay);
}

} // namespace ew::tools

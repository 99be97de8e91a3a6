/*
 * Synthesises each sound effect from tones, noise and struck or blown building blocks, layered at
 * set offsets into one mono buffer. make_sfx looks the name up in a table of recipe functions,
 * gives the recipe a fresh context whose noise seed and pitch come from the name and variant, and
 * returns its raw result. finish_sfx is a separate step that the caller runs afterwards to clean
 * the edges and set the level. Since no state passes from one effect to the next, effects can be
 * rendered in any order or singly with the same result.
 */
#include "sfx_recipes.hpp"

#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace ew::tools {

using namespace ew::synth;

namespace {

// What a recipe may vary by. Direct draws advance the generator, so adding or reordering them
// inside a recipe changes every later draw and with it the sound.
struct Ctx {
    Noise noise;
    float pitch; // 1 for the first variant, a few per cent off for the others
    int variant;
};

// An empty canvas for recipes whose layers start at different times; its length is chosen to hold
// the last layer's tail.
Samples silence(float seconds) {
    return Samples(frames_for(seconds, kSfxRate), 0.0f);
}

Samples arrow(Ctx& c) {
    // Pitch scales both ends of the glide, so a variant at 1.05 runs from 199.5 to 157.5 Hz and
    // keeps the same shape.
    Samples out = tone(0.35f, 190.0f * c.pitch, 150.0f * c.pitch, 2, 0.001f, 0.05f);
    lowpass(out, kSfxRate, 1800.0f);
    Samples whoosh = noise_burst(0.35f, c.noise, 3000.0f * c.pitch, 0.8f, 0.06f, 0.08f);
    mix_into(out, whoosh, at_seconds(0.02f), 0.7f);
    return out;
}

Samples catapult(Ctx& c) {
    Samples out = silence(0.8f);
    Samples creak = tone(0.25f, 70.0f * c.pitch, 95.0f * c.pitch, 2, 0.05f, 0.12f);
    bandpass(creak, kSfxRate, 600.0f, 2.0f);
    mix_into(out, creak, 0, 0.8f);
    // The release lands at 0.18 s, while the 0.25 s creak is still sounding, so the two join
    // without a gap.
    mix_into(out, thud(0.6f, 110.0f * c.pitch, 50.0f, 0.12f), at_seconds(0.18f), 1.0f);
    mix_into(out, noise_burst(0.4f, c.noise, 400.0f, 0.0f, 0.005f, 0.08f), at_seconds(0.18f), 0.9f);
    mix_into(out, noise_burst(0.4f, c.noise, 1500.0f, 0.7f, 0.05f, 0.1f), at_seconds(0.22f), 0.3f);
    return out;
}

Samples frost_cast(Ctx& c) {
    Samples out = silence(0.9f);
    const float notes[] = {1760.0f, 2093.0f, 2637.0f, 3136.0f};
    // Starts fall at 0, 0.07, 0.14 and 0.21 s; the last clink ends at 0.81 s, inside the 0.9 s
    // buffer.
    for (int i = 0; i < 4; ++i)
        mix_into(out, clink(0.6f, notes[i] * c.pitch, 0.25f), at_seconds(0.07f * i), 0.4f);
    mix_into(out, noise_burst(0.8f, c.noise, 5000.0f, 1.0f, 0.15f, 0.25f), 0, 0.5f);
    return out;
}

// Frequency modulation: a second oscillator at 1.5 times the carrier pushes the carrier up to 120
// Hz either way, while the carrier itself climbs from 300 to 700 Hz over the 0.8 s.
Samples arcane_cast(Ctx& c) {
    const std::size_t n = frames_for(0.8f, kSfxRate);
    Samples out(n);
    double phase = 0.0, mod = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSfxRate;
        const float f = (300.0f + 500.0f * t) * c.pitch;
        mod += f * 1.5 / kSfxRate;
        // Both phases are running sums in cycles, because the frequency changes with every sample
        // and a phase taken from t alone would come out wrong.
        phase += (f + 120.0f * sine(mod)) / kSfxRate;
        out[i] = sine(phase) * (1.0f + 0.3f * sine(t * 7.0));
    }
    apply_adsr(out, kSfxRate, 0.08f, 0.3f, 0.6f, 0.3f);
    mix_into(out, noise_burst(0.8f, c.noise, 2500.0f, 2.0f, 0.2f, 0.2f), 0, 0.3f);
    return out;
}

Samples ballista(Ctx& c) {
    Samples out = tone(0.55f, 120.0f * c.pitch, 75.0f * c.pitch, 2, 0.001f, 0.09f);
    lowpass(out, kSfxRate, 1200.0f);
    mix_into(out, knock(180.0f * c.pitch, c.noise), 0, 0.9f);
    mix_into(out, noise_burst(0.3f, c.noise, 1800.0f, 0.7f, 0.03f, 0.07f), at_seconds(0.03f), 0.5f);
    return out;
}

Samples arrow_hit(Ctx& c) {
    // The sharp tick of the head biting, then the shaft's short wooden buzz.
    Samples out = noise_burst(0.08f, c.noise, 4200.0f * c.pitch, 1.2f, 0.0003f, 0.008f);
    mix_into(out, knock(520.0f * c.pitch, c.noise), 0, 0.5f);
    mix_into(out, noise_burst(0.12f, c.noise, 1800.0f * c.pitch, 2.0f, 0.001f, 0.02f), 0, 0.5f);
    return out;
}

Samples stone_impact(Ctx& c) {
    Samples out = thud(0.6f, 80.0f * c.pitch, 38.0f, 0.13f);
    mix_into(out, noise_burst(0.5f, c.noise, 260.0f * c.pitch, 0.0f, 0.002f, 0.09f), 0, 1.4f);
    mix_into(out, crackle(0.3f, c.noise, 50.0f, 700.0f), at_seconds(0.02f), 0.3f); // grit settling
    return out;
}

Samples ice_hit(Ctx& c) {
    // Two clinks 10 ms apart at unrelated pitches read as one brittle crack instead of a chord.
    Samples out = clink(0.45f, 2400.0f * c.pitch, 0.08f);
    mix_into(out, clink(0.45f, 3100.0f * c.pitch, 0.05f), at_seconds(0.01f), 0.6f);
    mix_into(out, noise_burst(0.1f, c.noise, 6000.0f, 1.0f, 0.0005f, 0.015f), 0, 0.8f);
    return out;
}

Samples magic_hit(Ctx& c) {
    Samples out = tone(0.4f, 1300.0f * c.pitch, 260.0f * c.pitch, 0, 0.002f, 0.1f);
    // Both tones fall to a fifth of their starting frequency, so this one stays 1.5 times above
    // the first all the way down.
    mix_into(out, tone(0.4f, 1950.0f * c.pitch, 390.0f * c.pitch, 1, 0.002f, 0.06f), 0, 0.4f);
    mix_into(out, noise_burst(0.2f, c.noise, 3000.0f, 1.5f, 0.001f, 0.03f), 0, 0.4f);
    return out;
}

Samples enemy_death(Ctx& c) {
    // The remainder gives 155, 180 and 130 Hz for variants 1, 2 and 3, before pitch is applied, so
    // the voices differ by more than the pitch offset alone.
    const float base = (130.0f + 25.0f * static_cast<float>(c.variant % 3)) * c.pitch;
    Samples voice = tone(0.65f, base, base * 0.45f, 2, 0.02f, 0.2f);
    // The filters work in place, so the second band needs its own copy of the unfiltered voice.
    Samples formant = voice;
    bandpass(voice, kSfxRate, 700.0f, 3.0f);
    bandpass(formant, kSfxRate, 1200.0f, 4.0f);
    mix_into(voice, formant, 0, 0.6f);
    mix_into(voice, noise_burst(0.4f, c.noise, 900.0f, 1.0f, 0.01f, 0.1f), 0, 0.3f);
    mix_into(voice, thud(0.3f, 90.0f, 50.0f, 0.06f), at_seconds(0.3f), 0.5f);
    // Saturating last drives voice, breath and thud together, which binds them into one sound.
    saturate(voice, 2.0f);
    return voice;
}

Samples leak(Ctx& c) {
    // A struck alarm bell with a sour second: something got through.
    Samples out = clink(1.8f, 330.0f * c.pitch, 0.7f);
    // 349 against 330 Hz is close to a semitone, which makes the clash; the 15 ms delay keeps the
    // two strikes from fusing.
    mix_into(out, clink(1.8f, 349.0f * c.pitch, 0.6f), at_seconds(0.015f), 0.7f);
    mix_into(out, thud(0.8f, 90.0f, 55.0f, 0.2f), 0, 0.6f);
    return out;
}

Samples wave_horn(Ctx& c) {
    Samples out = brass(2.2f, 110.0f * c.pitch, 0.3f, 0.6f);
    // A fifth above the first horn, 165 to 110 Hz.
    mix_into(out, brass(2.2f, 165.0f * c.pitch, 0.4f, 0.6f), 0, 0.5f);
    // The echo comes after both horns are mixed, so it repeats the pair and not just one of them.
    echo(out, kSfxRate, 0.21f, 0.3f, 0.4f);
    return out;
}

Samples build(Ctx& c) {
    Samples out = silence(0.75f);
    for (int i = 0; i < 3; ++i)
        mix_into(out, knock((210.0f + 15.0f * i) * c.pitch, c.noise), at_seconds(0.2f * i), 1.0f);
    // Falls together with the third knock, at 0.4 s, and ends exactly at the buffer's 0.75 s.
    mix_into(out, thud(0.35f, 95.0f, 60.0f, 0.07f), at_seconds(0.4f), 0.7f);
    return out;
}

Samples upgrade(Ctx& c) {
    // The last note starts at 0.27 s and rings for 1 s, which leaves a little room at the end for
    // the echo.
    Samples out = silence(1.4f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i)
        mix_into(out, clink(1.0f, notes[i] * c.pitch, 0.35f), at_seconds(0.09f * i), 0.5f);
    echo(out, kSfxRate, 0.12f, 0.35f, 0.3f);
    return out;
}

Samples sell(Ctx& c) {
    Samples out = silence(0.65f);
    for (int i = 0; i < 4; ++i) {
        // Each coin draws twice, pitch first and then timing. A pitch draw of 0.5 gives 2850 Hz,
        // and the timing draw breaks up the even 60 ms spacing.
        const float f = (2600.0f + 500.0f * c.noise.uniform()) * c.pitch;
        mix_into(out, clink(0.35f, f, 0.05f), at_seconds(0.06f * i + 0.02f * c.noise.uniform()), 0.6f);
    }
    return out;
}

// Pitch is not used here, so variants can differ only through their noise.
Samples ui_click(Ctx& c) {
    Samples out = noise_burst(0.05f, c.noise, 3000.0f, 1.2f, 0.0003f, 0.004f);
    mix_into(out, tone(0.05f, 1800.0f, 1500.0f, 0, 0.0005f, 0.006f), 0, 0.7f);
    return out;
}

Samples meteor_fall(Ctx& c) {
    Samples out = white_noise(2.0f, kSfxRate, c.noise.next_u64());
    // The closing cutoff darkens the hiss as the meteor comes nearer, while the slow 1.2 s attack
    // below makes it swell.
    lowpass_sweep(out, kSfxRate, 4000.0f, 300.0f);
    apply_adsr(out, kSfxRate, 1.2f, 0.1f, 1.0f, 0.4f);
    mix_into(out, crackle(2.0f, c.noise, 60.0f, 2500.0f), 0, 0.4f);
    Samples rumble = tone(2.0f, 60.0f, 40.0f, 1, 1.3f, 2.0f);
    mix_into(out, rumble, 0, 0.5f);
    return out;
}

// Shared body of the big blasts, not a recipe itself. The seconds set the buffer's length, while
// size stretches the decay times and leaves the mix gains alone: 1.6 gives a 0.4 s noise decay and
// a 0.48 s thud, 0.8 gives 0.2 and 0.24 s.
Samples explosion(Ctx& c, float seconds, float size) {
    Samples out = white_noise(seconds, kSfxRate, c.noise.next_u64());
    lowpass_sweep(out, kSfxRate, 1800.0f, 100.0f);
    lowpass(out, kSfxRate, 1200.0f);
    apply_attack_decay(out, kSfxRate, 0.004f, 0.25f * size);
    mix_into(out, thud(seconds, 70.0f * c.pitch, 32.0f, 0.3f * size), 0, 0.8f);
    mix_into(out, crackle(seconds * 0.6f, c.noise, 40.0f, 1200.0f), at_seconds(0.05f), 0.25f);
    saturate(out, 1.5f);
    return out;
}

Samples meteor_impact(Ctx& c) {
    return explosion(c, 2.2f, 1.6f);
}

Samples blizzard(Ctx& c) {
    const std::size_t n = frames_for(2.8f, kSfxRate);
    Samples wind = white_noise(2.8f, kSfxRate, c.noise.next_u64());
    Samples out(n, 0.0f);
    // Wind: a band-pass whose centre wanders, drawn in short overlapping slices.
    const std::size_t slice = frames_for(0.1f, kSfxRate);
    // Stepping by half a slice makes neighbours overlap, so one fades in while the previous fades
    // out and the filter can change between them unheard.
    for (std::size_t at = 0; at < n; at += slice / 2) {
        Samples piece(wind.begin() + static_cast<long>(at),
                      wind.begin() + static_cast<long>(std::min(n, at + slice)));
        // The centre is set once per slice from its start time: 700 Hz at first, and never above
        // 1400 Hz.
        const float t = static_cast<float>(at) / kSfxRate;
        bandpass(piece, kSfxRate, 700.0f + 500.0f * sine(t * 0.6) + 200.0f * sine(t * 1.7), 4.0f);
        for (std::size_t i = 0; i < piece.size(); ++i)
            piece[i] *= sine(0.5 * static_cast<double>(i) / static_cast<double>(piece.size())); // hann-like
        // The window spans the piece's real length, so even a shortened last piece starts and ends
        // near zero and does not click.
        mix_into(out, piece, at, 1.0f);
    }
    // Pins the length to 2.8 s before the envelope goes on, so its release is laid over the
    // intended end.
    out.resize(n);
    mix_into(out, noise_burst(2.8f, c.noise, 6000.0f, 1.0f, 0.5f, 1.0f), 0, 0.25f);
    apply_adsr(out, kSfxRate, 0.6f, 0.3f, 0.9f, 0.9f);
    return out;
}

// The context is ignored, so every variant would come out the same.
Samples victory(Ctx&) {
    Samples out = silence(3.2f);
    const float notes[] = {261.63f, 329.63f, 392.0f, 523.25f};
    // Only the first three notes are played as a run, at 0, 0.18 and 0.36 s; the fourth is saved
    // for the full chord at 0.6 s.
    for (int i = 0; i < 3; ++i)
        mix_into(out, brass(0.28f, notes[i], 0.02f, 0.08f), at_seconds(0.18f * i), 0.6f);
    for (float f : {261.63f, 329.63f, 392.0f, 523.25f})
        mix_into(out, brass(2.4f, f, 0.05f, 1.2f), at_seconds(0.6f), 0.35f);
    (void)notes;
    echo(out, kSfxRate, 0.19f, 0.3f, 0.3f);
    return out;
}

Samples defeat(Ctx&) {
    Samples out = silence(3.4f);
    const float notes[] = {392.0f, 311.13f, 261.63f, 130.81f};
    const float lens[] = {0.55f, 0.55f, 0.55f, 1.8f};
    float at = 0.0f;
    for (int i = 0; i < 4; ++i) {
        // Halving drops the written notes by an octave, 392 Hz becoming 196 Hz.
        Samples n = brass(lens[i], notes[i] * 0.5f, 0.08f, 0.4f);
        lowpass(n, kSfxRate, 900.0f);
        mix_into(out, n, at_seconds(at), 0.8f);
        // The first three notes last 0.55 s but follow each other every 0.5 s, so each overlaps
        // the next by 50 ms. The final one starts at 1.5 s, together with the thud.
        at += 0.5f;
    }
    mix_into(out, thud(1.5f, 55.0f, 45.0f, 0.5f), at_seconds(1.5f), 0.6f);
    echo(out, kSfxRate, 0.27f, 0.35f, 0.4f);
    return out;
}

Samples rage(Ctx& c) {
    const std::size_t n = frames_for(1.0f, kSfxRate);
    Samples out(n);
    double phase = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSfxRate;
        // The growl arches from 85 Hz to 125 Hz at half a second and back. A new random offset of
        // a few hertz for each sample roughens it.
        const float f = (85.0f + 40.0f * std::sin(kPi * t)) * c.pitch + 6.0f * c.noise.bipolar();
        phase += f / kSfxRate;
        out[i] = saw(phase);
    }
    // Copied before the first band-pass, which would otherwise strip out most of what the 1400 Hz
    // band needs.
    Samples hi = out;
    bandpass(out, kSfxRate, 500.0f, 2.0f);
    bandpass(hi, kSfxRate, 1400.0f, 3.0f);
    mix_into(out, hi, 0, 0.5f);
    mix_into(out, noise_burst(1.0f, c.noise, 1100.0f, 0.8f, 0.1f, 0.35f), 0, 0.4f);
    apply_adsr(out, kSfxRate, 0.08f, 0.3f, 0.8f, 0.35f);
    saturate(out, 3.0f);
    return out;
}

Samples boss_phase(Ctx& c) {
    Samples out = explosion(c, 2.8f, 1.2f);
    // The lowest two brass notes lie about a semitone apart and grind against each other; the
    // third is a fifth above the first. They ignore pitch, so only the explosion shifts between
    // variants.
    for (float f : {55.0f, 58.3f, 82.4f}) {
        Samples d = brass(2.8f, f, 0.6f, 1.0f);
        mix_into(out, d, 0, 0.35f);
    }
    return out;
}

Samples shield_pulse(Ctx& c) {
    Samples out = tone(0.7f, 180.0f * c.pitch, 420.0f * c.pitch, 0, 0.12f, 0.18f);
    // The gap to the first tone widens from 3 to 6 Hz as both rise, so the beating between them
    // speeds up.
    mix_into(out, tone(0.7f, 183.0f * c.pitch, 426.0f * c.pitch, 1, 0.12f, 0.15f), 0, 0.4f);
    mix_into(out, noise_burst(0.6f, c.noise, 1500.0f, 2.0f, 0.1f, 0.12f), 0, 0.2f);
    return out;
}

Samples tower_frozen(Ctx& c) {
    Samples out = tone(1.0f, 3000.0f * c.pitch, 900.0f * c.pitch, 0, 0.01f, 0.3f);
    // Done before anything else is mixed in, so only the glide is turned down; later it would
    // quieten the ice as well.
    for (auto& v : out)
        v *= 0.3f;
    for (int i = 0; i < 14; ++i) {
        const float f = (2000.0f + 3000.0f * c.noise.uniform()) * c.pitch;
        // Start times are random, so the 14 clinks scatter as splinters instead of forming a
        // rhythm.
        mix_into(out, clink(0.2f, f, 0.03f), at_seconds(0.6f * c.noise.uniform()), 0.35f);
    }
    mix_into(out, noise_burst(0.9f, c.noise, 7000.0f, 1.0f, 0.02f, 0.2f), 0, 0.4f);
    return out;
}

Samples tower_bind(Ctx& c) {
    const std::size_t n = frames_for(1.0f, kSfxRate);
    Samples out(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The frequencies are constant here, so the phases can come straight from t. Multiplying
        // 140 Hz by 37 Hz leaves 103 and 177 Hz, with neither original tone present.
        const double t = static_cast<double>(i) / kSfxRate;
        // Ring modulation: a hollow, unnatural drone.
        out[i] = sine(t * 140.0 * c.pitch) * sine(t * 37.0) + 0.4f * sine(t * 73.0 * c.pitch);
    }
    apply_adsr(out, kSfxRate, 0.1f, 0.3f, 0.7f, 0.4f);
    for (int i = 0; i < 6; ++i)
        mix_into(out, clink(0.2f, (900.0f + 400.0f * c.noise.uniform()) * c.pitch, 0.04f),
                 at_seconds(0.1f + 0.1f * i), 0.25f);
    return out;
}

Samples tower_smash(Ctx& c) {
    Samples out = thud(0.9f, 100.0f * c.pitch, 40.0f, 0.15f);
    mix_into(out, noise_burst(0.6f, c.noise, 700.0f, 0.0f, 0.002f, 0.1f), 0, 1.2f);
    mix_into(out, crackle(0.5f, c.noise, 300.0f, 1500.0f), at_seconds(0.01f), 0.8f);
    saturate(out, 1.8f);
    return out;
}

Samples blast(Ctx& c) {
    return explosion(c, 1.0f, 0.8f);
}

Samples mortar(Ctx& c) {
    Samples out = thud(0.6f, 150.0f * c.pitch, 60.0f, 0.08f);
    mix_into(out, noise_burst(0.3f, c.noise, 500.0f, 0.0f, 0.002f, 0.05f), 0, 0.9f);
    Samples whistle = tone(0.5f, 900.0f * c.pitch, 1300.0f * c.pitch, 0, 0.1f, 0.15f);
    // Very quiet, and started after the thump, so the rising whistle sounds like the shell already
    // on its way.
    mix_into(out, whistle, at_seconds(0.08f), 0.12f);
    return out;
}

Samples vial_shatter(Ctx& c) {
    Samples out = noise_burst(0.5f, c.noise, 5000.0f, 0.9f, 0.001f, 0.05f);
    for (int i = 0; i < 10; ++i) {
        const float f = (2500.0f + 3500.0f * c.noise.uniform()) * c.pitch;
        mix_into(out, clink(0.25f, f, 0.04f), at_seconds(0.12f * c.noise.uniform()), 0.3f);
    }
    // The fizz of what was inside.
    Samples fizz = crackle(0.6f, c.noise, 400.0f, 4500.0f);
    // Shaped on its own before mixing, so this envelope does not touch the breaking glass.
    apply_attack_decay(fizz, kSfxRate, 0.05f, 0.2f);
    mix_into(out, fizz, at_seconds(0.05f), 0.5f);
    return out;
}

Samples beam_ignite(Ctx& c) {
    Samples out = white_noise(1.0f, kSfxRate, c.noise.next_u64());
    // The cutoff opens upwards, the reverse of the falling meteor, so the flame seems to flare up.
    lowpass_sweep(out, kSfxRate, 300.0f, 2500.0f);
    apply_adsr(out, kSfxRate, 0.15f, 0.2f, 0.7f, 0.4f);
    mix_into(out, crackle(1.0f, c.noise, 90.0f, 3000.0f), 0, 0.9f);
    return out;
}

Samples barricade_up(Ctx& c) {
    Samples out = silence(1.1f);
    // Four blows 0.16 s apart, each knock 20 Hz higher than the last. The final one falls at 0.48
    // s, before the creak enters at 0.6 s.
    for (int i = 0; i < 4; ++i) {
        mix_into(out, knock((150.0f + 20.0f * i) * c.pitch, c.noise), at_seconds(0.16f * i), 1.0f);
        mix_into(out, thud(0.3f, 90.0f, 55.0f, 0.05f), at_seconds(0.16f * i), 0.6f);
    }
    Samples creak = tone(0.4f, 80.0f, 110.0f, 2, 0.1f, 0.15f);
    bandpass(creak, kSfxRate, 700.0f, 3.0f);
    mix_into(out, creak, at_seconds(0.6f), 0.4f);
    return out;
}

Samples barricade_break(Ctx& c) {
    Samples out = crackle(0.8f, c.noise, 350.0f, 1200.0f);
    // Applied while the buffer holds only the crackle; the knock and thud mixed in next bring
    // their own decay.
    apply_attack_decay(out, kSfxRate, 0.002f, 0.2f);
    mix_into(out, knock(130.0f, c.noise), 0, 1.0f);
    mix_into(out, thud(0.6f, 85.0f, 45.0f, 0.12f), at_seconds(0.02f), 0.8f);
    return out;
}

Samples time_rift(Ctx& c) {
    const std::size_t n = frames_for(2.0f, kSfxRate);
    Samples out(n);
    double a = 0.0, b = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSfxRate;
        // The exponent swings by an octave either way around half an octave below 220 Hz: about
        // 156 Hz at the start, 311 Hz at 0.5 s, 78 Hz at 1.5 s and 156 Hz again at 2 s.
        const float f = 220.0f * std::pow(2.0f, std::sin(kPi * t) * 1.0f - 0.5f);
        a += f / kSfxRate;
        // Running 1.2 per cent sharp makes the second oscillator drift against the first and gives
        // a slow shimmer.
        b += f * 1.012 / kSfxRate;
        out[i] = 0.5f * (sine(a) + triangle(b)) * (0.8f + 0.2f * sine(t * 5.0));
    }
    apply_adsr(out, kSfxRate, 0.4f, 0.3f, 0.8f, 0.7f);
    mix_into(out, noise_burst(2.0f, c.noise, 1800.0f, 3.0f, 0.6f, 0.5f), 0, 0.3f);
    echo(out, kSfxRate, 0.15f, 0.5f, 0.5f);
    return out;
}

Samples holy_strike(Ctx& c) {
    Samples out = clink(1.1f, 880.0f * c.pitch, 0.4f);
    // A fifth above the first strike, delayed by 20 ms.
    mix_into(out, clink(1.1f, 1318.5f * c.pitch, 0.35f), at_seconds(0.02f), 0.6f);
    Samples swoosh = white_noise(0.3f, kSfxRate, c.noise.next_u64());
    lowpass_sweep(swoosh, kSfxRate, 8000.0f, 1500.0f);
    apply_attack_decay(swoosh, kSfxRate, 0.05f, 0.05f);
    mix_into(out, swoosh, 0, 0.5f);
    mix_into(out, thud(0.4f, 120.0f, 60.0f, 0.08f), at_seconds(0.15f), 0.5f);
    return out;
}

Samples gold_rush(Ctx& c) {
    Samples out = silence(1.6f);
    for (int i = 0; i < 22; ++i) {
        // The power crowds the coins towards the start: a draw of 0.5 lands at about 0.42 s
        // instead of 0.6 s.
        const float t = 1.2f * std::pow(c.noise.uniform(), 1.5f);
        const float f = 2200.0f + 1600.0f * c.noise.uniform();
        mix_into(out, clink(0.3f, f, 0.05f), at_seconds(t), 0.35f);
    }
    mix_into(out, clink(1.0f, 1046.5f, 0.3f), at_seconds(0.4f), 0.3f);
    return out;
}

Samples war_horn(Ctx& c) {
    Samples out = brass(1.0f, 98.0f * c.pitch, 0.2f, 0.3f);
    // The second call enters at 0.85 s, before the first ends at 1 s, and sits a fifth higher.
    mix_into(out, brass(1.4f, 146.8f * c.pitch, 0.2f, 0.7f), at_seconds(0.85f), 1.0f);
    lowpass(out, kSfxRate, 1600.0f);
    echo(out, kSfxRate, 0.24f, 0.3f, 0.4f);
    return out;
}

using Recipe = Samples (*)(Ctx&);

// Built once, on the first call. The keys are views of string literals, so they stay valid for the
// whole run. A name without an entry here makes sfxgen stop with an error, so a new kind needs its
// recipe added to this table.
const std::map<std::string_view, Recipe>& recipes() {
    static const std::map<std::string_view, Recipe> table = {
        {"arrow", arrow},
        {"catapult", catapult},
        {"frost_cast", frost_cast},
        {"arcane_cast", arcane_cast},
        {"ballista", ballista},
        {"arrow_hit", arrow_hit},
        {"stone_impact", stone_impact},
        {"ice_hit", ice_hit},
        {"magic_hit", magic_hit},
        {"enemy_death", enemy_death},
        {"leak", leak},
        {"wave_horn", wave_horn},
        {"build", build},
        {"upgrade", upgrade},
        {"sell", sell},
        {"ui_click", ui_click},
        {"meteor_fall", meteor_fall},
        {"meteor_impact", meteor_impact},
        {"blizzard", blizzard},
        {"victory", victory},
        {"defeat", defeat},
        {"rage", rage},
        {"boss_phase", boss_phase},
        {"shield_pulse", shield_pulse},
        {"tower_frozen", tower_frozen},
        {"tower_bind", tower_bind},
        {"tower_smash", tower_smash},
        {"blast", blast},
        {"mortar", mortar},
        {"vial_shatter", vial_shatter},
        {"beam_ignite", beam_ignite},
        {"barricade_up", barricade_up},
        {"barricade_break", barricade_break},
        {"time_rift", time_rift},
        {"holy_strike", holy_strike},
        {"gold_rush", gold_rush},
        {"war_horn", war_horn},
    };
    return table;
}

std::uint64_t seed_of(std::string_view name, int variant) {
    std::uint64_t h = 1469598103934665603ull; // FNV-1a: a name always gives the same seed
    for (char ch : name) {
        // The cast keeps bytes above 127 from being sign-extended, which would flip the upper bits
        // of the hash.
        h ^= static_cast<unsigned char>(ch);
        h *= 1099511628211ull;
    }
    // Multiplication binds tighter than the exclusive or, so the variant is first spread over 64
    // bits, wrapping on overflow, and then folded into the name's hash.
    return h ^ static_cast<std::uint64_t>(variant) * 0x9E3779B97F4A7C15ull;
}

} // namespace

// Returns nothing for an unknown name. The variant counts from 1; a lower one would index before
// the start of the offsets.
std::optional<Samples> make_sfx(std::string_view name, int variant) {
    const auto it = recipes().find(name);
    if (it == recipes().end())
        return std::nullopt;
    // Variants 2, 3, 4 sit a little above, below and further above the first.
    const float offsets[] = {0.0f, 0.05f, -0.05f, 0.09f};
    // Offsets repeat after four, so variant 5 has the first one's pitch again but its own noise
    // seed.
    Ctx ctx{Noise(seed_of(name, variant)), 1.0f + offsets[(variant - 1) % 4], variant};
    return it->second(ctx);
}

// Works in place, and the order matters: the filter can move the edges away from zero, so the
// fades follow it, and the level is set last because both earlier steps change the peak.
void finish_sfx(Samples& s) {
    highpass(s, kSfxRate, 25.0f); // no offset left behind by the filters
    fade_edges(s, kSfxRate, 0.002f, 0.02f);
    normalise_peak(s, kSfxPeak);
}

} // namespace ew::tools

#pragma once
// The recurring gestures the effects are built from: a plucked string, a wooden knock, a
// metallic clink, a filtered noise burst, a brass note, a crackle. Each returns fresh samples
// at the generator's rate; pitches and times are in hertz and seconds.

#include "synth.hpp"

namespace ew::tools {

inline constexpr int kSfxRate = 22050;

using synth::Noise;
using synth::Samples;

// A tone with a fast attack and an exponential decay; `wave` as for synth::sweep.
Samples tone(float seconds, float f0, float f1, int wave, float attack, float decay);
// Noise through a band-pass (q) or, with q <= 0, a low-pass at `centre`, with attack and decay.
Samples noise_burst(float seconds, Noise& noise, float centre, float q, float attack, float decay);
// An inharmonic bell or glass partial set at base frequency f.
Samples clink(float seconds, float f, float decay);
// A short knock on wood: a pitched body and a bright contact click.
Samples knock(float f, Noise& noise);
// A brass-like note: saw and its octave, filter opening with the swell.
Samples brass(float seconds, float f, float attack, float release);
// Random pops and snaps, `rate_hz` of them per second on average, for fire and splinters.
Samples crackle(float seconds, Noise& noise, float rate_hz, float brightness);
// A deep low hit, the body of impacts and explosions.
Samples thud(float seconds, float f0, float f1, float decay);

std::size_t at_seconds(float t);

} // namespace ew::tools

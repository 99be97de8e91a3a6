#pragma once
// Encodes mono float samples into an Ogg Vorbis file with a fixed stream serial number, so the
// same samples always give the same bytes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ew::synth {

// `quality` is the encoder's variable-bit-rate quality, -0.1 (smallest) to 1.0.
std::vector<std::uint8_t> encode_ogg_vorbis(const std::vector<float>& mono, int rate, float quality);

// Encodes so that the *decoded* file peaks at `peak`: lossy coding can push a loud, noisy
// sound above its input's peak, so the samples are scaled by what a decoder actually gets
// back and encoded again, a few rounds at most.
std::vector<std::uint8_t> encode_ogg_vorbis_at_peak(std::vector<float> mono, int rate, float quality,
                                                    float peak);

// The largest absolute sample a decoder reads back from Ogg Vorbis bytes (0 when unreadable).
float decoded_peak(const std::vector<std::uint8_t>& bytes);

// Writes the bytes, creating the folder; false when the file could not be written.
bool write_bytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

} // namespace ew::synth

// Writes the four looping music tracks under the asset root given as the first argument.
//
//   musicgen <asset root>

#include <cstdio>

#include "tracks.hpp"
#include "vorbis_writer.hpp"

namespace {

// Low quality keeps four minute-long tracks small; the game plays them under the effects.
constexpr float kMusicQuality = 0.0f;
constexpr float kMusicPeak = 0.8f;

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: musicgen <asset root>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::uint64_t seed = 1;
    for (const auto& track : ew::tools::music_tracks()) {
        auto samples = ew::tools::render_score(track.compose(), seed++);
        const double seconds = static_cast<double>(samples.size()) / ew::tools::kMusicRate;
        ew::synth::normalise_peak(samples, kMusicPeak);
        const auto bytes = ew::synth::encode_ogg_vorbis_at_peak(std::move(samples), ew::tools::kMusicRate,
                                                                kMusicQuality, kMusicPeak);
        if (bytes.empty() || !ew::synth::write_bytes(root / track.file, bytes)) {
            std::fprintf(stderr, "musicgen: could not write %s\n", (root / track.file).string().c_str());
            return 1;
        }
        std::printf("musicgen: %s, %.1f s\n", std::string(track.file).c_str(), seconds);
    }
    return 0;
}

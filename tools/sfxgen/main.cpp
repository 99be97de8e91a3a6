// Writes every sound effect of the game as "audio/sfx/<kind>_<variant>.ogg" under the asset
// root given as the first argument. "--only a,b" limits the run to the named kinds.
//
//   sfxgen <asset root> [--only kind,kind]

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "sfx_recipes.hpp"
#include "sfx_table.hpp"
#include "vorbis_writer.hpp"

namespace {

// Mono at 22 kHz and a middling quality: effects are short and mixed under music.
constexpr float kSfxQuality = 0.3f;

std::set<std::string> parse_only(int argc, char** argv) {
    std::set<std::string> only;
    for (int i = 2; i + 1 < argc; ++i) {
        if (std::string(argv[i]) != "--only")
            continue;
        std::stringstream list(argv[i + 1]);
        for (std::string name; std::getline(list, name, ',');)
            only.insert(name);
    }
    return only;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sfxgen <asset root> [--only kind,kind]\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const auto only = parse_only(argc, argv);
    int written = 0;
    for (const auto& kind : ew::tools::sfx_kinds()) {
        if (!only.empty() && !only.contains(std::string(kind.name)))
            continue;
        for (int v = 1; v <= kind.variants; ++v) {
            auto samples = ew::tools::make_sfx(kind.name, v);
            if (!samples) {
                std::fprintf(stderr, "sfxgen: no recipe for %.*s\n", static_cast<int>(kind.name.size()),
                             kind.name.data());
                return 1;
            }
            ew::tools::finish_sfx(*samples);
            const auto bytes = ew::synth::encode_ogg_vorbis_at_peak(std::move(*samples), ew::tools::kSfxRate,
                                                                    kSfxQuality, ew::tools::kSfxPeak);
            const auto file =
                root / "audio" / "sfx" / (std::string(kind.name) + "_" + std::to_string(v) + ".ogg");
            if (bytes.empty() || !ew::synth::write_bytes(file, bytes)) {
                std::fprintf(stderr, "sfxgen: could not write %s\n", file.string().c_str());
                return 1;
            }
            ++written;
        }
    }
    std::printf("sfxgen: %d files\n", written);
    return 0;
}

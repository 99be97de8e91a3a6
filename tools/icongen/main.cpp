// Writes every icon the game loads, "icons/<name>.png" under the asset root given as the
// first argument: the fixed interface and trait icons, and one per tower, enemy and ability
// of the game data read from the config file given as the second.
//
//   icongen <asset root> <config.json>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "ew/sim/config/load_config.hpp"
#include "glyphs.hpp"

namespace {

// The fixed icon names the interface loads.
const char* const kFixedIcons[] = {
    "lives",        "gold",          "score",        "wave",       "speed",       "settings",
    "pause",        "play",          "upgrade",      "sell",       "target",      "close",
    "star",         "lock",          "exit",         "back",       "trophy",      "defeat",
    "hourglass",    "castle",        "info",         "flying",     "trait_armor", "trait_shield",
    "trait_regen",  "trait_heal",    "trait_brood",  "trait_rage", "trait_ghost", "trait_burrow",
    "trait_freeze", "trait_disable", "trait_embers", "trait_boss", "trait_ward",  "trait_evasive",
    "trait_plated", "trait_warded",  "codex",        "challenge",
};

// Appends rather than assigns, so the result is complete however many pieces the encoder delivers.
void append_png(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* p = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

// Encodes in memory before touching the disk, so a failed encode leaves an existing icon as it
// was. An existing file of the same name is overwritten.
bool write_icon(const std::filesystem::path& root, const std::string& name, const ew::tools::Glyph& glyph) {
    const auto pixels = ew::tools::paint_icon(glyph);
    std::vector<std::uint8_t> png;
    if (stbi_write_png_to_func(append_png, &png, ew::tools::kIconSize, ew::tools::kIconSize, 4, pixels.data(),
                               ew::tools::kIconSize * 4) == 0)
        return false;
    const auto file = root / "icons" / (name + ".png");
    std::error_code ec;
    // The error code is deliberately not examined: if the directory cannot be made, opening the
    // file below fails and reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    FILE* f = std::fopen(file.string().c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // fclose comes first in the condition so that the file is closed even after a short write, and
    // its result counts because buffered bytes may fail only when flushed.
    return std::fclose(f) == 0 && ok;
}

} // namespace

// Returns 2 for missing arguments, 1 when loading, drawing or writing fails, and 0 on success. The
// first failure ends the run, and icons already written stay on disk.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: icongen <asset root> <config.json>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    // Loaded before the first icon is written, so a bad config leaves the asset directory
    // unchanged.
    auto config = ew::sim::load_config(argv[2]);
    if (!config.ok()) {
        std::fprintf(stderr, "icongen: %s\n", config.error().to_string().c_str());
        return 1;
    }
    int written = 0;
    // Counts successes and reports failures in one place; callers must still stop on false.
    auto emit = [&](const std::string& name, const ew::tools::Glyph& g) {
        if (!write_icon(root, name, g)) {
            std::fprintf(stderr, "icongen: could not write %s\n", name.c_str());
            return false;
        }
        ++written;
        return true;
    };
    // Each name here needs an entry in ui_glyph's table; a missing one ends the run with an error
    // instead of leaving the game without that icon.
    for (const char* name : kFixedIcons) {
        const auto glyph = ew::tools::ui_glyph(name);
        if (!glyph) {
            std::fprintf(stderr, "icongen: no drawing for %s\n", name);
            return 1;
        }
        if (!emit(name, *glyph))
            return 1;
    }
    // The prefixes keep the kinds apart, so a tower and an enemy sharing an id still get separate
    // files.
    for (const auto& t : config.value().towers)
        if (!emit("tower_" + t.id, ew::tools::tower_glyph(t.id)))
            return 1;
    for (const auto& e : config.value().enemies)
        if (!emit("enemy_" + e.id, ew::tools::enemy_glyph(e)))
            return 1;
    for (const auto& a : config.value().abilities)
        if (!emit("ability_" + a.id, ew::tools::ability_glyph(a.id)))
            return 1;
    std::printf("icongen: %d files\n", written);
    return 0;
}

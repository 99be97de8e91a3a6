#include "ui/icon_files.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace ew {

namespace {

// Keep the size equal to the number of names: one too many fails to compile, while one too few
// leaves a null pointer that icon_names would try to make a string from.
constexpr std::array<const char*, 40> fixed_names = {
    "lives",        "gold",          "score",        "wave",       "speed",       "settings",
    "pause",        "play",          "upgrade",      "sell",       "target",      "close",
    "star",         "lock",          "exit",         "back",       "trophy",      "defeat",
    "hourglass",    "castle",        "info",         "flying",     "trait_armor", "trait_shield",
    "trait_regen",  "trait_heal",    "trait_brood",  "trait_rage", "trait_ghost", "trait_burrow",
    "trait_freeze", "trait_disable", "trait_embers", "trait_boss", "trait_ward",  "trait_evasive",
    "trait_plated", "trait_warded",  "codex",        "challenge",
};

} // namespace

std::span<const char* const> fixed_icon_names() {
    return fixed_names;
}

std::vector<std::string> icon_names(const sim::GameConfig& config) {
    const auto fixed = fixed_icon_names();
    std::vector<std::string> names(fixed.begin(), fixed.end());
    for (const auto& t : config.towers)
        names.push_back("tower_" + t.id);
    for (const auto& e : config.enemies)
        names.push_back("enemy_" + e.id);
    for (const auto& a : config.abilities)
        names.push_back("ability_" + a.id);
    return names;
}

std::optional<std::string> icon_file_path(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    // The explicit length 3 keeps the NUL in the searched set; a view made from the bare literal
    // would stop before it.
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
        return std::nullopt;
    return "icons/" + std::string(name) + ".png";
}

eng::Image fallback_icon_image() {
    constexpr std::uint32_t size = 32;
    eng::Image image;
    image.width = size;
    image.height = size;
    // Four bytes per pixel, 32 * 32 * 4 = 4096 in all, starting at zero.
    image.pixels.resize(size * size * 4);
    for (std::uint32_t y = 0; y < size; ++y) {
        for (std::uint32_t x = 0; x < size; ++x) {
            // Distance from the centre in the diamond's own measure: 1 at its tips.
            const float dx = std::fabs((static_cast<float>(x) + 0.5f) / size * 2.0f - 1.0f);
            const float dy = std::fabs((static_cast<float>(y) + 0.5f) / size * 2.0f - 1.0f);
            const float d = (dx + dy) / 0.8f;
            // Solid up to d = 0.875, then fading to nothing at d = 1: d = 0.95 gives 0.05 * 8 =
            // 0.4, stored as 102.
            const float alpha = std::clamp((1.0f - d) * 8.0f, 0.0f, 1.0f);
            std::uint8_t* p = &image.pixels[(y * size + x) * 4];
            // Clear pixels are white too, so the shape lies in the alpha alone.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    return image;
}

} // namespace ew

#pragma once
// Which icon images the screens ask for and where their files are.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "eng/assets/image.hpp"
#include "ew/sim/config/game_config.hpp"

namespace ew {

// The icons every screen may ask for, whatever the configuration holds, in load order.
std::span<const char* const> fixed_icon_names();

// The fixed icon names, then "tower_", "enemy_" and "ability_" with every record's id, in
// configuration order.
std::vector<std::string> icon_names(const sim::GameConfig& config);

// "icons/<name>.png", or nothing when the name (built from data) could leave the icon folder:
// empty, "." or "..", or holding a path separator or a NUL.
std::optional<std::string> icon_file_path(std::string_view name);

// The image drawn where an icon file is missing: a soft white diamond, tinted like any icon.
eng::Image fallback_icon_image();

} // namespace ew

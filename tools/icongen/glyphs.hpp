#pragma once
// The drawings behind every icon name: the fixed interface icons and trait marks, and one per
// tower, enemy and ability of the game data.

#include <optional>
#include <string_view>

#include "ew/sim/config/enemy_config.hpp"
#include "icon_painter.hpp"

namespace ew::tools {

inline constexpr float kPi = 3.14159265f;
inline constexpr glm::vec2 kCentre{0.5f, 0.5f};

// A fixed icon ("gold", "pause", "trait_boss", ...); none for a name without a drawing.
std::optional<Glyph> ui_glyph(std::string_view name);

Glyph tower_glyph(std::string_view id);
Glyph enemy_glyph(const ew::sim::EnemyConfig& enemy);
Glyph ability_glyph(std::string_view id);

// Shared pieces.
Glyph coin_glyph(glm::vec2 c, float r);
Glyph snowflake_glyph(glm::vec3 colour);
Glyph flame_glyph(glm::vec2 base, float height, glm::vec3 outer, glm::vec3 inner);

} // namespace ew::tools

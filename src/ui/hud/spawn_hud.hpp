#pragma once
// The battle HUD: one tree of nodes built once at start-up with a node for everything a battle
// can need (every build card, every ability button, every panel). Battles differ only in which
// nodes are shown and what their texts say.

#include "eng/ecs/entity.hpp"
#include "ew/sim/config/game_config.hpp"
#include "ui/theme.hpp"

namespace eng {
class World;
}

namespace ew {

namespace hud_colors {
inline constexpr eng::ui::Color light{0.93f, 0.89f, 0.82f, 1.0f};
inline constexpr eng::ui::Color muted{0.66f, 0.61f, 0.53f, 1.0f};
inline constexpr eng::ui::Color gold{0.95f, 0.77f, 0.36f, 1.0f};
inline constexpr eng::ui::Color lives_red{0.9f, 0.36f, 0.32f, 1.0f};
inline constexpr eng::ui::Color sky_blue{0.47f, 0.73f, 0.93f, 1.0f};
inline constexpr eng::ui::Color boss_title{1.0f, 0.55f, 0.4f, 1.0f};
inline constexpr eng::ui::Color upgrade_green{0.52f, 0.8f, 0.43f, 1.0f};
inline constexpr eng::ui::Color synergy_violet{0.8f, 0.62f, 1.0f, 1.0f};
inline constexpr eng::ui::Color bronze{0.5f, 0.4f, 0.25f, 1.0f};
} // namespace hud_colors

// A configuration colour text as a UI colour.
eng::ui::Color hud_hex_color(const std::string& text);

// Spawns the six regions of the HUD under `root`.
void build_hud(eng::World& world, eng::Entity root, const UiAssets& assets, const sim::GameConfig& config);

// Start-up: the hidden HUD root covering the window, passing the pointer through, and its tree.
void spawn_hud(eng::World& world);

} // namespace ew

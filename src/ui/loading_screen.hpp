#pragma once
// The full-screen cover shown while a level is prepared: act, title, twist, a glowing progress
// bar and a status line. Built once at start-up, hidden until a level loads.

#include "eng/ecs/entity.hpp"
#include "ui/theme.hpp"

namespace eng {
class App;
}

namespace ew {

struct LoadingRoot {};
struct LoadingGlow {};
struct LoadingAct {};
struct LoadingTitle {};
struct LoadingTwist {};
struct LoadingFill {};
struct LoadingStatus {};

// The width of a full fill: the 560 px track less its padding and border.
inline constexpr float loading_fill_full_width = 554.0f;

// Spawns the screen's layers, texts (empty) and bar (empty) under `root`.
void build_loading_screen(eng::World& world, eng::Entity root, const UiAssets& fonts);
// Start-up, after the menus: the hidden root above everything, then its content.
void setup_loading_screen(eng::World& world);

// Every frame, whatever the game state: shows the cover while a level is prepared, eases the
// bar towards the progress, writes the status line, and builds the level's act, title, twist
// and colours once per level. Hides itself once the bar has lingered at full.
void update_loading_screen(eng::World& world);
// LoadingView and the system above.
void add_loading_screen(eng::App& app);

} // namespace ew

#pragma once
// The marker of the battle HUD's root node: the menu overlay shows it in every game state but
// the main menu.

namespace ew {

struct HudRoot {};

} // namespace ew

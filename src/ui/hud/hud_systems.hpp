#pragma once
// The per-frame HUD systems. Each writes a text, a display mode, a colour or a marker only when
// its value changes, so an unchanged HUD costs the layout nothing; bar widths and heights are
// written every frame.

namespace eng {
class World;
}

namespace ew {

// The counters, the wave panel, the speed and frame-rate lines, the start-wave label and the
// selected tower's panel texts; also samples the frame rate four times a second of game time.
void update_hud_texts(eng::World& world);
// Which build cards show, their hotkeys, affordability, outline and price colour; the tower
// panel's visibility and icon; the start-wave and upgrade buttons' availability.
void update_build_bar(eng::World& world);
// The boss bar follows the largest live boss; hidden without one.
void update_boss_bar(eng::World& world);
// The upgrade button shows only while the selected tower can still be upgraded.
void update_upgrade_button(eng::World& world);
// The abilities the battle allows, their key letters, cooldown overlays and the aimed one.
void update_ability_bar(eng::World& world);

// The level's twists joined into the wave panel's twist line, orange while one is in force.
void update_twist_text(eng::World& world);

// All of the above, the branch choices, the next-wave preview and the build-card tooltip in
// their order, after the frame's button and key actions.
void update_battle_hud(eng::World& world);

} // namespace ew

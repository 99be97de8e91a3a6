#pragma once
// Where the battle's standing effects sit in the frame: the status markers among the battle's
// visuals (they follow this frame's enemy entities), everything else after them, so that what
// they emit is drawn in the same frame.

namespace eng {
class App;
}

namespace ew {

// Start-up: the status markers' shared meshes and materials.
void add_battle_effect_assets(eng::App& app);

// Per frame: status markers, barricade views, disabled-tower emitters, ability effects, pools
// and support auras.
void add_battle_effects(eng::App& app);

} // namespace ew

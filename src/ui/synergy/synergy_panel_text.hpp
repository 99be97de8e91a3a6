#pragma once
// The tower panel's synergy lines: what the selected tower receives, then what it gives.

namespace eng {
class World;
}

namespace ew {

// Per frame: the single SynergyPanelText node holds the selected tower's lines and shows only
// when there is one; without a selected tower it is empty and hidden.
void update_synergy_panel_text(eng::World& world);

} // namespace ew

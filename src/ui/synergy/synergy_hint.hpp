#pragma once
// The small floating hint next to the pointer while a build card is chosen: the synergies a
// tower of that type would form on the hovered cell.

#include <optional>

#include <glm/vec2.hpp>

namespace eng {
class World;
}

namespace ew {

struct SynergyHint {};

// The hint's left/top offsets (logical UI px) beside a window point (logical px).
glm::vec2 synergy_hint_offset(glm::vec2 window_point, float ui_scale);

// Per frame, after the hover cell: spawns the hint once the fonts are there, then shows it
// beside the hovered cell with its lines, or hides it.
void update_synergy_hint(eng::World& world);

} // namespace ew

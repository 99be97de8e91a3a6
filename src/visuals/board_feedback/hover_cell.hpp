#pragma once
// The cell under the pointer, where the pointer meets the board and whether a tower fits there,
// answered once a frame for the board clicks, the placement hints and the link previews.

#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "battle/map_layout.hpp"
#include "ew/sim/config/cell.hpp"
#include "ew/sim/config/game_config.hpp"
#include "ew/sim/grid/grid.hpp"
#include "state/selection.hpp"

namespace eng {
class App;
class World;
} // namespace eng

namespace ew {

// The cell holding the world point (x, z): the board's one world-to-cell rule, cell_from_world,
// under the name the hover code uses. None off the board.
std::optional<sim::Cell> world_to_cell(const MapGrid& board, float x, float z);

// Whether a tower may be built on the cell now: the cell is buildable and, with a card chosen,
// the card's tower exists in the battle's configuration and the gold covers its cost.
bool hover_placeable(std::optional<sim::Cell> cell, const sim::Grid& grid, const sim::GameConfig& config,
                     const std::optional<std::string>& chosen_tower, std::int32_t gold);

// Whether a pointer at this physical position lies inside a window of this physical size.
bool pointer_in_window(glm::vec2 pointer, glm::vec2 window_physical_size);

// Per frame. With exactly one window and one board camera: cleared while the pointer is off the
// window, over a panel or the game is not in Gameplay; left as it was when the pointer's ray
// misses the board plane; otherwise the point, its cell and the placement check.
void update_hover_cell(eng::World& world);

void add_hover_cell(eng::App& app);

} // namespace ew

#pragma once
// Where board cells lie in the world. These are the only rules that turn a cell into a world
// point and a world point into a cell, so the tower entities, the board clicks and the cell under
// the pointer can never disagree.

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "battle/map_layout.hpp"
#include "ew/sim/config/cell.hpp"
#include "state/selection.hpp"

namespace ew {

// The centre of a cell on the ground plane, as (world x, world z), in single precision:
// x = c·0.5 + (column·c − width·c·0.5), z = row·c − depth·c·0.5 + c·0.5.
glm::vec2 cell_centre(const MapGrid& board, sim::Cell cell);

// The cell whose square holds the world point (x, ·, z): (floor((x + width·c/2)/c),
// floor((z + depth·c/2)/c)). None off the board (either offset negative or past the last cell),
// for a non-finite point and when there is no board.
std::optional<sim::Cell> cell_from_world(const MapGrid& board, glm::vec3 point);

// Where a ray meets the board plane (y = 0.3): none when the ray runs parallel to it (|dy| below
// 1e-6) or the plane lies behind the ray's origin.
std::optional<glm::vec3> board_point_on_ray(glm::vec3 origin, glm::vec3 direction);

// The board point and cell under a pointer ray, as the hover state holds them; the point is
// present whenever the ray meets the plane, the cell only when that point is on the board.
HoverCell hover_from_ray(const MapGrid& board, glm::vec3 origin, glm::vec3 direction);

} // namespace ew

/*
 * Converts between board cells, world points and pointer rays for a board centred on the world
 * origin. The hover lookup cuts the ray with the board plane, then turns each axis of the hit into
 * an index on its own. The cell-to-world rule is the inverse and must keep the same half-board
 * offset.
 */
#include "battle/board_geometry.hpp"

#include <cmath>

namespace ew {

glm::vec2 cell_centre(const MapGrid& board, sim::Cell cell) {
    const float c = board.cell_size;
    const float w = static_cast<float>(board.width);
    const float d = static_cast<float>(board.depth);
    // With 20 columns of size 2, column 0 gives 1 + (0 − 20) = −19, which `axis_cell` takes back
    // to offset 1 and index 0.
    const float x = c * 0.5f + (static_cast<float>(cell.x) * c - w * c * 0.5f);
    const float z = static_cast<float>(cell.y) * c - d * c * 0.5f + c * 0.5f;
    return {x, z};
}

namespace {

// The cell index along one axis of `count` cells, or -1 off the board.
double axis_cell(float coordinate, std::uint64_t count, float c) {
    const float offset = coordinate + static_cast<float>(count) * c / 2.0f;
    if (!(offset >= 0.0f))
        return -1.0;
    const double index = std::floor(static_cast<double>(offset / c));
    // The near edge belongs to cell 0, the far edge to none: with 20 cells of size 2, coordinate
    // 20 gives index 20 and is refused before the cast to unsigned.
    return index < static_cast<double>(count) ? index : -1.0;
}

} // namespace

std::optional<sim::Cell> cell_from_world(const MapGrid& board, glm::vec3 point) {
    const float c = board.cell_size;
    if (board.width == 0 || board.depth == 0 || !(c > 0.0f) || !std::isfinite(point.x) ||
        !std::isfinite(point.z))
        return std::nullopt;
    const double x = axis_cell(point.x, board.width, c);
    const double y = axis_cell(point.z, board.depth, c);
    if (x < 0.0 || y < 0.0)
        return std::nullopt;
    return sim::Cell{static_cast<std::uint64_t>(x), static_cast<std::uint64_t>(y)};
}

std::optional<glm::vec3> board_point_on_ray(glm::vec3 origin, glm::vec3 direction) {
    if (std::abs(direction.y) < 1e-6f)
        return std::nullopt;
    const float t = (board_height - origin.y) / direction.y;
    // Negated so that a NaN is refused too; a ray starting on the plane passes with t = 0.
    if (!(t >= 0.0f))
        return std::nullopt;
    return glm::vec3(origin.x + direction.x * t, board_height, origin.z + direction.z * t);
}

HoverCell hover_from_ray(const MapGrid& board, glm::vec3 origin, glm::vec3 direction) {
    HoverCell hover;
    hover.point = board_point_on_ray(origin, direction);
    if (hover.point)
        hover.cell = cell_from_world(board, *hover.point);
    return hover;
}

} // namespace ew

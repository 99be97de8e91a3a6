#pragma once
// Small boards drawn as text for the terrain tests: one string per row (z), one character per
// column (x): '.' free, '#' road, 'S' spawn, 'G' gate, 'X' blocked.

#include <initializer_list>
#include <string>
#include <vector>

#include "ew/terrain/terrain_shape.hpp"

namespace ew::terrain {

inline TerrainGrid drawn_grid(std::initializer_list<const char*> rows, float cell_size = 1.0f) {
    const std::vector<std::string> lines(rows.begin(), rows.end());
    TerrainGrid g;
    g.depth = lines.size();
    g.width = lines.empty() ? 0 : lines[0].size();
    g.cell_size = cell_size;
    g.kinds.assign(g.width, std::vector<std::uint8_t>(g.depth, 0));
    for (std::size_t r = 0; r < lines.size(); ++r) {
        for (std::size_t c = 0; c < lines[r].size(); ++c) {
            const char ch = lines[r][c];
            g.kinds[c][r] = ch == '#' ? 1 : ch == 'S' ? 2 : ch == 'G' ? 3 : ch == 'X' ? 4 : 0;
        }
    }
    return g;
}

inline TerrainShape drawn_shape(std::initializer_list<const char*> rows, std::uint8_t liquid = 0,
                                float cell_size = 1.0f) {
    return TerrainShape::from_grid(drawn_grid(rows, cell_size), liquid).value();
}

// An empty board of 8 x 6 cells of size 2: half extents 8 x 6.
inline TerrainShape open_board_8x6(std::vector<std::vector<Point3>> paths = {}) {
    TerrainGrid g;
    g.width = 8;
    g.depth = 6;
    g.cell_size = 2.0f;
    g.kinds.assign(8, std::vector<std::uint8_t>(6, 0));
    g.paths = std::move(paths);
    return TerrainShape::from_grid(g, 0).value();
}

} // namespace ew::terrain

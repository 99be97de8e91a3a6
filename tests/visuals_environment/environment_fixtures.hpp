#pragma once
// Small games and boards shared by the environment tests.

#include <memory>
#include <string>
#include <vector>

#include "battle/map_layout.hpp"
#include "ew/sim/config/game_config.hpp"

namespace ew::testing {

// A game whose levels have the given map themes.
inline std::shared_ptr<sim::GameConfig> themed_levels(std::vector<std::string> themes) {
    auto config = std::make_shared<sim::GameConfig>();
    for (const std::string& theme : themes) {
        sim::LevelConfig level;
        level.map.theme = theme;
        config->levels.push_back(level);
    }
    return config;
}

// A free board of width × depth cells of size `cell`; `paths` in cells, turned into world points.
inline MapGrid board(std::uint64_t width, std::uint64_t depth, float cell,
                     const std::vector<std::vector<sim::Cell>>& paths = {}) {
    MapGrid b;
    b.width = width;
    b.depth = depth;
    b.cell_size = cell;
    b.cells.assign(width, std::vector<std::uint8_t>(depth, 0));
    for (const auto& path : paths) {
        std::vector<glm::vec3> points;
        for (const sim::Cell& c : path) {
            b.cells[c.x][c.y] = 1;
            points.emplace_back(
                static_cast<float>(c.x) * cell - static_cast<float>(width) * cell / 2.0f + cell / 2.0f,
                board_height,
                static_cast<float>(c.y) * cell - static_cast<float>(depth) * cell / 2.0f + cell / 2.0f);
        }
        b.paths.push_back(points);
    }
    if (!b.paths.empty())
        b.path = b.paths.front();
    return b;
}

} // namespace ew::testing

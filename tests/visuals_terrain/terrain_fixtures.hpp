#pragma once
// Small boards and image readers shared by the terrain tests.

#include <map>
#include <string>
#include <vector>

#include "ew/terrain/terrain_shape.hpp"
#include "visuals/terrain/texture_arrays.hpp"

namespace ew::testing {

// A free board of width × depth cells with one straight road along the middle row.
inline terrain::TerrainShape board_shape(std::uint64_t width, std::uint64_t depth, float cell) {
    terrain::TerrainGrid g;
    g.width = width;
    g.depth = depth;
    g.cell_size = cell;
    g.kinds.assign(width, std::vector<std::uint8_t>(depth, 0));
    const std::uint64_t mid = depth / 2;
    for (std::uint64_t x = 0; x < width; ++x)
        g.kinds[x][mid] = 1;
    const float hw = static_cast<float>(width) * cell / 2.0f;
    const float z = static_cast<float>(mid) * cell - static_cast<float>(depth) * cell / 2.0f + cell / 2.0f;
    g.paths = {{{-hw + cell / 2.0f, 0.3f, z}, {hw - cell / 2.0f, 0.3f, z}}};
    return terrain::TerrainShape::from_grid(g, 0).value();
}

inline RgbaPixels solid(std::uint32_t w, std::uint32_t h, std::uint8_t v) {
    return RgbaPixels{w, h, std::vector<std::uint8_t>(std::size_t{w} * h * 4, v)};
}

// Serves images from a table and records every path asked for, in order.
struct TableReader {
    std::map<std::string, RgbaPixels> files;
    std::vector<std::string> asked;

    PixelReader reader() {
        return [this](const std::string& path, bool) -> std::optional<RgbaPixels> {
            asked.push_back(path);
            auto it = files.find(path);
            if (it == files.end())
                return std::nullopt;
            return it->second;
        };
    }
};

// The nine terrain files of a theme's three sets, all `side` pixels square.
inline std::map<std::string, RgbaPixels> terrain_files(const std::vector<std::string>& sets,
                                                       std::uint32_t side) {
    std::map<std::string, RgbaPixels> files;
    for (const char* kind : {"diff", "nor", "arm"})
        for (const std::string& set : sets)
            files["terrain/" + set + "_" + kind + ".jpg"] = solid(side, side, 128);
    return files;
}

} // namespace ew::testing

#include "banded_mip_levels.hpp"

#include <algorithm>

#include "ew/terrain/mip_chain.hpp"
#include "ew/terrain/surface_maps.hpp"

namespace ew::terrain {

BandedMipLevels banded_mip_levels(std::uint32_t width, std::uint32_t rows, std::uint32_t threads) {
    BandedMipLevels b;
    b.width = width;
    b.rows = rows;
    const auto split = split_into_bands(rows, threads);
    b.rows_per_band = split.ok() ? split->rows_per_band : 1u;
    b.levels = width == 0 || rows == 0 ? 1u : mip_level_count(width, rows);
    b.heights[0] = rows;
    for (std::uint32_t k = 1; k < b.levels; ++k)
        b.heights[k] = std::max(1u, b.heights[k - 1] / 2);
    return b;
}

// A row of level k averages rows min(2y, h - 1) and min(2y + 1, h - 1) of level k - 1.
std::uint32_t BandedMipLevels::first_source(std::uint32_t level, std::uint32_t y) const {
    for (std::uint32_t k = level; k > 0; --k)
        y = std::min(2 * y, heights[k - 1] - 1);
    return y;
}

std::uint32_t BandedMipLevels::last_source(std::uint32_t level, std::uint32_t y) const {
    for (std::uint32_t k = level; k > 0; --k)
        y = std::min(2 * y + 1, heights[k - 1] - 1);
    return y;
}

bool BandedMipLevels::in_one_band(std::uint32_t level, std::uint32_t y) const {
    return first_source(level, y) / rows_per_band == last_source(level, y) / rows_per_band;
}

void BandedMipLevels::after_row(std::uint32_t r, std::span<std::uint8_t> chain, bool normal_map) const {
    // Climb while the row just made is the last source of a row of the next level; a row whose
    // sources straddle two bands ends the climb, as every row above it straddles too.
    std::uint32_t y = r;
    for (std::uint32_t k = 1; k < levels; ++k) {
        const std::uint32_t below = heights[k - 1];
        const std::uint32_t up = below == 1 ? 0 : y / 2;
        if (below > 1 && (y % 2 == 0 || up >= heights[k]))
            return;
        if (!in_one_band(k, up))
            return;
        halve_level_rows(chain, width, rows, k, up, up + 1, normal_map);
        y = up;
    }
}

void BandedMipLevels::straddling_rows(std::span<std::uint8_t> chain, bool normal_map) const {
    for (std::uint32_t k = 1; k < levels; ++k)
        for (std::uint32_t y = 0; y < heights[k]; ++y)
            if (!in_one_band(k, y))
                halve_level_rows(chain, width, rows, k, y, y + 1, normal_map);
}

} // namespace ew::terrain

#include "banded_mip_levels.hpp"

#include <algorithm>

#include "ew/terrain/mip_chain.hpp"

namespace ew::terrain {

BandedMipLevels banded_mip_levels(std::uint32_t width, std::uint32_t rows, std::uint32_t rows_per_block) {
    BandedMipLevels b;
    b.width = width;
    b.rows = rows;
    b.rows_per_block = std::max(rows_per_block, 1u);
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

bool BandedMipLevels::in_one_block(std::uint32_t level, std::uint32_t y) const {
    return first_source(level, y) / rows_per_block == last_source(level, y) / rows_per_block;
}

void BandedMipLevels::after_row(std::uint32_t r, std::span<std::uint8_t> chain, MipTexels texels) const {
    // Climb while the row just made is the last source of a row of the next level; a row whose
    // sources straddle two blocks ends the climb, as every row above it straddles too.
    std::uint32_t y = r;
    for (std::uint32_t k = 1; k < levels; ++k) {
        const std::uint32_t below = heights[k - 1];
        const std::uint32_t up = below == 1 ? 0 : y / 2;
        if (below > 1 && (y % 2 == 0 || up >= heights[k]))
            return;
        if (!in_one_block(k, up))
            return;
        halve_level_rows(chain, width, rows, k, up, up + 1, texels);
        y = up;
    }
}

void BandedMipLevels::straddling_rows(std::span<std::uint8_t> chain, MipTexels texels) const {
    for (std::uint32_t k = 1; k < levels; ++k)
        for (std::uint32_t y = 0; y < heights[k]; ++y)
            if (!in_one_block(k, y))
                halve_level_rows(chain, width, rows, k, y, y + 1, texels);
}

} // namespace ew::terrain

#pragma once
// The smaller levels of a baked chain made by the workers themselves: the worker that bakes a
// block of rows halves every row of every level whose level-0 rows lie in that block, right
// after the last of them, while its sources are still in cache. Only the rows whose sources
// straddle two blocks (a handful, on the smallest levels) wait until every block is done.

#include <array>
#include <cstdint>
#include <span>

#include "ew/terrain/mip_chain.hpp"

namespace ew::terrain {

struct BandedMipLevels {
    std::uint32_t width = 0;
    std::uint32_t rows = 0;
    std::uint32_t rows_per_block = 1; // blocks start on multiples of it
    std::uint32_t levels = 1;
    std::array<std::uint32_t, 33> heights{}; // rows of each level

    // Called by a worker after it finished level-0 row r of `chain`, the rows of r's block
    // having been made in order by the same worker.
    void after_row(std::uint32_t r, std::span<std::uint8_t> chain, MipTexels texels) const;
    // Once every block is done: every row no single block could make, level by level.
    void straddling_rows(std::span<std::uint8_t> chain, MipTexels texels) const;

    // The first and last level-0 rows that row y of `level` averages.
    std::uint32_t first_source(std::uint32_t level, std::uint32_t y) const;
    std::uint32_t last_source(std::uint32_t level, std::uint32_t y) const;
    bool in_one_block(std::uint32_t level, std::uint32_t y) const;
};

// The levels of a width x rows chain whose rows are baked in blocks of `rows_per_block`.
BandedMipLevels banded_mip_levels(std::uint32_t width, std::uint32_t rows, std::uint32_t rows_per_block);

} // namespace ew::terrain

#pragma once
// The band runner under every parallel pass of the surface bake.

#include <cstdint>
#include <functional>

#include "ew/terrain/surface_maps.hpp"

namespace ew::terrain {

// Rows of a pass are handed out in blocks from a shared counter rather than as one fixed band
// per worker: rows across roads, pools and features cost more than open margin, and a busy
// machine gives its threads unequal shares, so fixed bands end at different times and leave
// cores idle until the last one is done. A block is a power of two rows long and starts on a
// multiple of it, so the first few smaller mip levels of its rows lie inside it.
inline constexpr std::uint32_t kRowsPerBlock = 16;

// Runs row_job for every row on one scoped thread per band of the split, each taking the next
// block of rows until none is left, and calls row_done with the count of rows finished so far
// after each one (from the worker's thread). One worker takes the rows in order. Failures and
// cancel as for run_in_bands.
Result<Unit, BakeError> run_rows_in_bands(std::uint32_t rows, std::uint32_t threads, BakeControl control,
                                          const std::function<void(std::uint32_t row)>& row_job,
                                          const std::function<void(std::uint32_t done)>& row_done);

} // namespace ew::terrain

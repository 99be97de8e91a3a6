#pragma once
// The band runner under every parallel pass of the surface bake.

#include <cstdint>
#include <functional>

#include "ew/terrain/surface_maps.hpp"

namespace ew::terrain {

// Runs row_job for every row on one scoped thread per band of the split, each taking the next
// block of rows until none is left, and calls row_done with the count of rows finished so far
// after each one (from the worker's thread). One worker takes the rows in order. Failures and
// cancel as for run_in_bands.
Result<Unit, BakeError> run_rows_in_bands(std::uint32_t rows, std::uint32_t threads, BakeControl control,
                                          const std::function<void(std::uint32_t row)>& row_job,
                                          const std::function<void(std::uint32_t done)>& row_done);

} // namespace ew::terrain

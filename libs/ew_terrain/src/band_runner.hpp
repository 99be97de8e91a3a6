#pragma once
// The band runner under every parallel pass of the surface bake.

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>

#include "ew/terrain/surface_maps.hpp"

namespace ew::terrain {

// One pass over every row: row_job for each row, then row_done with the count of the pass's
// rows finished so far (from the worker's thread). after_last, if any, runs once every row of
// the pass is done, on the worker that ended the last block, beside the other workers' rows.
struct RowPass {
    std::function<void(std::uint32_t row)> row_job;
    std::function<void(std::uint32_t done)> row_done;
    std::function<void()> after_last = {};
};

// Stores `value` unless the counter already holds more: workers finishing rows of both passes
// at once would otherwise move the bar back and forth, and could leave it at the colour rows'
// end value.
void raise_progress(std::atomic<std::uint32_t>& progress, std::uint32_t value);

// The workers' progress after each finished row: row_progress of the rows done.
std::function<void(std::uint32_t done)> worker_row_progress(BakeControl control, std::uint32_t rows);

// Runs row_job for every row on one scoped thread per band of the split, each taking the next
// block of rows until none is left. One worker takes the rows in order. Failures and cancel as
// for run_in_bands.
Result<Unit, BakeError> run_rows_in_bands(std::uint32_t rows, std::uint32_t threads, BakeControl control,
                                          const std::function<void(std::uint32_t row)>& row_job,
                                          const std::function<void(std::uint32_t done)>& row_done);

// Two passes over the same rows on one crew of workers, the second reading rows of the first
// next to its own: a block of the second starts once the first's block at the same place and
// its two neighbours are done, so workers left without blocks of the first start on the second
// instead of waiting for the last blocks of the first to end. `prepare` (work the second pass
// needs, such as its buffer) runs once, on the first worker to start, before it takes any row.
// One worker runs prepare, then every row of the first pass in order, then of the second.
Result<Unit, BakeError> run_two_passes(std::uint32_t rows, std::uint32_t threads, BakeControl control,
                                       const RowPass& first, const RowPass& second,
                                       const std::function<void()>& prepare);

} // namespace ew::terrain

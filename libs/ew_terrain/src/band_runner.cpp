// The parallel part of the surface bake: one scoped thread per band, taking blocks of rows.

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "band_runner.hpp"
#include "ew/terrain/surface_maps.hpp"

namespace ew::terrain {

std::uint32_t bake_thread_count() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 4u : n;
}

Result<BandSplit, BakeError> split_into_bands(std::uint32_t rows, std::uint32_t threads) {
    if (rows == 0)
        return err(
            BakeError{BakeErrorKind::EmptyMap, "terrain bake: a map with no rows cannot be cut into bands"});
    const std::uint32_t t = std::max(threads, 1u);
    const std::uint32_t per_band = rows / t + (rows % t != 0 ? 1u : 0u);
    const std::uint32_t bands = rows / per_band + (rows % per_band != 0 ? 1u : 0u);
    return BandSplit{per_band, bands};
}

std::uint32_t row_progress(std::uint32_t done, std::uint32_t rows) {
    return static_cast<std::uint32_t>(std::uint64_t(done) * 850 / rows);
}

std::uint32_t normal_pass_progress(std::uint32_t row, std::uint32_t rows) {
    return static_cast<std::uint32_t>(850 + std::uint64_t(row) * 130 / rows);
}

Result<Unit, BakeError> run_in_bands(std::uint32_t rows, std::uint32_t threads, BakeControl control,
                                     const std::function<void(std::uint32_t row)>& row_job) {
    return run_rows_in_bands(rows, threads, control, row_job, [&](std::uint32_t done) {
        control.progress.store(row_progress(done, rows), std::memory_order_relaxed);
    });
}

Result<Unit, BakeError> run_rows_in_bands(std::uint32_t rows, std::uint32_t threads, BakeControl control,
                                          const std::function<void(std::uint32_t row)>& row_job,
                                          const std::function<void(std::uint32_t done)>& row_done) {
    const BandSplit split = EW_TRY(split_into_bands(rows, threads));
    std::atomic<std::uint32_t> finished{0};
    std::atomic<bool> stop{false};
    std::mutex failure_lock;
    std::string failure;
    const auto fail = [&](std::string message) {
        const std::lock_guard lock(failure_lock);
        if (failure.empty())
            failure = std::move(message);
        stop.store(true);
    };
    const std::uint32_t blocks = rows / kRowsPerBlock + (rows % kRowsPerBlock != 0 ? 1u : 0u);
    std::atomic<std::uint32_t> next_block{0};
    const auto worker = [&] {
        try {
            for (std::uint32_t block = next_block.fetch_add(1); block < blocks;
                 block = next_block.fetch_add(1)) {
                const std::uint32_t first = block * kRowsPerBlock;
                const std::uint32_t last = std::min(rows, first + kRowsPerBlock);
                for (std::uint32_t row = first; row < last; ++row) {
                    if (control.cancel.load(std::memory_order_relaxed) ||
                        stop.load(std::memory_order_relaxed))
                        return;
                    row_job(row);
                    row_done(finished.fetch_add(1) + 1);
                }
            }
        } catch (const std::exception& e) {
            fail(e.what());
        } catch (...) {
            fail("unknown failure");
        }
    };
    std::string start_failure;
    {
        std::vector<std::jthread> workers;
        // A worker beyond the count of blocks would find nothing left to take.
        const std::uint32_t count = std::min(split.bands, blocks);
        workers.reserve(count);
        try {
            for (std::uint32_t i = 0; i < count; ++i)
                workers.emplace_back(worker);
        } catch (const std::system_error& e) {
            start_failure = e.what();
            stop.store(true); // the started workers stop at their next row
        }
    } // every worker joins here, before any buffer a row job writes can go away
    if (!start_failure.empty())
        return err(BakeError{BakeErrorKind::ThreadStartFailed,
                             "terrain bake: a worker thread could not be started: " + start_failure});
    if (!failure.empty())
        return err(BakeError{BakeErrorKind::WorkerFailed, "terrain bake: a worker failed: " + failure});
    if (control.cancel.load())
        return err(BakeError{BakeErrorKind::Cancelled, "terrain bake: cancelled"});
    return Unit{};
}

} // namespace ew::terrain

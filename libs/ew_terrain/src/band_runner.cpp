// The parallel part of the surface bake: one scoped thread per band, taking blocks of rows.

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "band_runner.hpp"
#include "ew/terrain/surface_maps.hpp"

namespace ew::terrain {

// Spreads the rows of one or two passes over scoped threads. The band split only settles how many
// workers start; each worker then takes 16-row blocks from a shared counter, pass by pass, and
// marks them done, and a block of the second pass waits until the blocks around it in the first
// are marked. Workers share a stop flag and the first failure text, and look at the stop and
// cancel flags between rows. The outcome becomes a result only after all of them have joined.
std::uint32_t bake_thread_count() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 4u : n;
}

// Both divisions round up without adding first, so large counts cannot wrap. 10 rows on 4 threads
// give 3 rows per band and 4 bands, the last with 1 row; 9 rows on 6 threads give 2 per band and
// only 5 bands. Zero threads count as one.
Result<BandSplit, BakeError> split_into_bands(std::uint32_t rows, std::uint32_t threads) {
    if (rows == 0)
        return err(
            BakeError{BakeErrorKind::EmptyMap, "terrain bake: a map with no rows cannot be cut into bands"});
    const std::uint32_t t = std::max(threads, 1u);
    const std::uint32_t per_band = rows / t + (rows % t != 0 ? 1u : 0u);
    const std::uint32_t bands = rows / per_band + (rows % per_band != 0 ? 1u : 0u);
    return BandSplit{per_band, bands};
}

// Multiplied in 64 bits because `done` × 850 passes 32 bits beyond about 5 million rows. `rows`
// must not be 0.
std::uint32_t row_progress(std::uint32_t done, std::uint32_t rows) {
    return static_cast<std::uint32_t>(std::uint64_t(done) * 850 / rows);
}

// Rounds down, so the last of 4096 rows gives 850 + 129 = 979.
std::uint32_t normal_pass_progress(std::uint32_t row, std::uint32_t rows) {
    return static_cast<std::uint32_t>(850 + std::uint64_t(row) * 130 / rows);
}

// Workers report out of order, so a late, smaller value must not pull the counter back. A failed
// exchange reloads `seen`, and the loop ends once another thread has stored as much or more.
// Relaxed order is enough because the counter guards no other data.
void raise_progress(std::atomic<std::uint32_t>& progress, std::uint32_t value) {
    std::uint32_t seen = progress.load(std::memory_order_relaxed);
    while (seen < value && !progress.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
    }
}

// The copied `control` still refers to the owner's atomics, which must outlive the returned
// function.
std::function<void(std::uint32_t done)> worker_row_progress(BakeControl control, std::uint32_t rows) {
    return
        [control, rows](std::uint32_t done) { raise_progress(control.progress, row_progress(done, rows)); };
}

Result<Unit, BakeError> run_in_bands(std::uint32_t rows, std::uint32_t threads, BakeControl control,
                                     const std::function<void(std::uint32_t row)>& row_job) {
    return run_rows_in_bands(rows, threads, control, row_job, worker_row_progress(control, rows));
}

namespace {

// Rounds up: 40 rows make 3 blocks, the last of 8 rows.
std::uint32_t block_count(std::uint32_t rows) {
    return rows / kRowsPerBlock + (rows % kRowsPerBlock != 0 ? 1u : 0u);
}

// The blocks of one pass: the next one to hand out and which have ended.
struct PassBlocks {
    // Held through unique_ptr in run_passes because atomics can be neither moved nor copied.
    explicit PassBlocks(std::uint32_t blocks) : done(blocks) {}
    std::atomic<std::uint32_t> next{0};
    std::atomic<std::uint32_t> finished_rows{0};
    std::atomic<std::uint32_t> finished_blocks{0};
    std::vector<std::atomic<bool>> done;
};

// Runs the passes in order on the same workers, without a barrier between them. `prepare`, when
// given, must finish before any block of a later pass starts, while the first pass runs beside it.
Result<Unit, BakeError> run_passes(std::uint32_t rows, std::uint32_t threads, BakeControl control,
                                   std::span<const RowPass* const> passes,
                                   const std::function<void()>* prepare) {
    // Zero rows end here, so `blocks` is at least 1 below and `blocks - 1` cannot wrap.
    const BandSplit split = EW_TRY(split_into_bands(rows, threads));
    const std::uint32_t blocks = block_count(rows);
    std::vector<std::unique_ptr<PassBlocks>> state;
    for (std::size_t p = 0; p < passes.size(); ++p)
        state.push_back(std::make_unique<PassBlocks>(blocks));
    // With no `prepare` the gate starts open.
    std::atomic<bool> prepare_taken{false}, prepared{prepare == nullptr};
    std::atomic<bool> stop{false};
    std::mutex failure_lock;
    std::string failure;
    const auto fail = [&](std::string message) {
        const std::lock_guard lock(failure_lock);
        if (failure.empty())
            failure = std::move(message);
        stop.store(true);
    };
    const auto halted = [&] {
        return control.cancel.load(std::memory_order_relaxed) || stop.load(std::memory_order_relaxed);
    };
    // Block b of pass p reads rows of pass p - 1 up to one row beyond its own ends.
    const auto ready = [&](std::size_t p, std::uint32_t b) {
        if (p == 0)
            return true;
        if (!prepared.load(std::memory_order_acquire))
            return false;
        const auto& before = state[p - 1]->done;
        // Blocks are longer than one row, so the direct neighbours cover the extra row at each
        // end. Of 4 blocks, block 0 needs 0 and 1, and block 3 needs 2 and 3.
        const std::uint32_t from = b == 0 ? 0 : b - 1, to = std::min(b + 1, blocks - 1);
        // Acquire pairs with the release store made after a block's last row, so the rows it wrote
        // are visible here.
        for (std::uint32_t k = from; k <= to; ++k)
            if (!before[k].load(std::memory_order_acquire))
                return false;
        return true;
    };
    const auto worker = [&] {
        try {
            // The exchange lets exactly one worker in; the others go straight to the first pass.
            // If `prepare` throws, `prepared` stays false and the stop flag frees those waiting on
            // it.
            if (prepare && !halted() && !prepare_taken.exchange(true)) {
                (*prepare)();
                prepared.store(true, std::memory_order_release);
            }
            for (std::size_t p = 0; p < passes.size(); ++p) {
                PassBlocks& pass = *state[p];
                // A worker moves to the next pass only once this counter has run out, so every
                // block it may then wait for has already been taken by some worker.
                for (std::uint32_t block = pass.next.fetch_add(1); block < blocks;
                     block = pass.next.fetch_add(1)) {
                    // Waits only at the end, on blocks of the pass before that other workers are
                    // still making; those always end, or raise the stop flag.
                    while (!ready(p, block)) {
                        // Needed inside the wait: a worker that stopped early never marks its
                        // block done.
                        if (halted())
                            return;
                        std::this_thread::yield();
                    }
                    const std::uint32_t first = block * kRowsPerBlock;
                    const std::uint32_t last = std::min(rows, first + kRowsPerBlock);
                    for (std::uint32_t row = first; row < last; ++row) {
                        if (halted())
                            return;
                        passes[p]->row_job(row);
                        // Each count from 1 to `rows` is handed out at most once, but the calls
                        // come from several threads and may arrive out of order.
                        passes[p]->row_done(pass.finished_rows.fetch_add(1) + 1);
                    }
                    pass.done[block].store(true, std::memory_order_release);
                    // Only the worker that ends the last block sees the full count, so
                    // `after_last` runs once. The acq_rel order makes the rows of all other blocks
                    // visible to it. Blocks of the next pass may already be running by then.
                    const bool ended_pass =
                        pass.finished_blocks.fetch_add(1, std::memory_order_acq_rel) + 1 == blocks;
                    if (ended_pass && passes[p]->after_last)
                        passes[p]->after_last();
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
    // A failed start also raises the stop flag, so it is reported ahead of the other outcomes.
    if (!start_failure.empty())
        return err(BakeError{BakeErrorKind::ThreadStartFailed,
                             "terrain bake: a worker thread could not be started: " + start_failure});
    if (!failure.empty())
        return err(BakeError{BakeErrorKind::WorkerFailed, "terrain bake: a worker failed: " + failure});
    // A cancel raised after the last row still turns the finished work into Cancelled.
    if (control.cancel.load())
        return err(BakeError{BakeErrorKind::Cancelled, "terrain bake: cancelled"});
    return Unit{};
}

} // namespace

Result<Unit, BakeError> run_rows_in_bands(std::uint32_t rows, std::uint32_t threads, BakeControl control,
                                          const std::function<void(std::uint32_t row)>& row_job,
                                          const std::function<void(std::uint32_t done)>& row_done) {
    const RowPass pass{row_job, row_done};
    const RowPass* passes[] = {&pass};
    return run_passes(rows, threads, control, passes, nullptr);
}

// Blocks of `second` may start while `first` is still working on rows further away, so its row job
// may read `first`'s output at most one row beyond its own block.
Result<Unit, BakeError> run_two_passes(std::uint32_t rows, std::uint32_t threads, BakeControl control,
                                       const RowPass& first, const RowPass& second,
                                       const std::function<void()>& prepare) {
    const RowPass* passes[] = {&first, &second};
    return run_passes(rows, threads, control, passes, &prepare);
}

} // namespace ew::terrain

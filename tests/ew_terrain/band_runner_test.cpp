/*
 * These tests run two row passes over one map, where a second-pass row needs the first-pass rows
 * beside it to be done. run_logged hands run_two_passes a pair of passes that count into a
 * TwoPassLog, and the tests read those counters once the run has returned. One thread gives an
 * exact order to compare, while several threads can only be checked through counters of rows that
 * ran too early. The last test checks separately that shared progress does not fall.
 */
#include "band_runner.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bake_signals.hpp"

namespace ew::terrain {
namespace {

// What two passes saw: every row's runs, and any second-pass row that found a first-pass
// neighbour unwritten.
struct TwoPassLog {
    // Atomics cannot be copied or moved, so both vectors get their final size here and must not
    // grow later. Each counter starts at zero, which means "not yet run".
    explicit TwoPassLog(std::uint32_t rows) : first(rows), second(rows) {}
    std::vector<std::atomic<int>> first, second;
    std::atomic<int> early_reads{0};
    std::atomic<int> prepared{0};
    std::atomic<int> second_before_prepare{0};
    // Runs of each pass's after_last, and rows of its pass it found not yet run.
    std::atomic<int> ends[2] = {0, 0};
    std::atomic<int> ended_early{0};
    std::mutex order_lock;
    std::vector<std::string> order; // kept on one thread only
};

// The log must have been built with the same number of rows, since rows index its vectors
// directly. The default failing row, ~0u, matches no row, so nothing throws.
Result<Unit, BakeError> run_logged(TwoPassLog& log, std::uint32_t rows, std::uint32_t threads, Signals& sig,
                                   std::uint32_t failing_first_row = ~0u, bool keep_order = false) {
    const auto note = [&](std::string what) {
        if (keep_order) {
            const std::lock_guard lock(log.order_lock);
            log.order.push_back(std::move(what));
        }
    };
    RowPass first{[&](std::uint32_t r) {
                      // The throw comes before the count, so a failing row stays at zero.
                      if (r == failing_first_row)
                          throw std::runtime_error("relief lost");
                      // Uneven rows, so that the passes overlap at the end.
                      if (r % 5 == 0)
                          std::this_thread::sleep_for(std::chrono::microseconds(300));
                      // Counted after the sleep, so a second-pass row that starts while this one
                      // is still running finds zero and is logged as early.
                      log.first[r]++;
                      note("first " + std::to_string(r));
                  },
                  [](std::uint32_t) {}};
    RowPass second{[&](std::uint32_t r) {
                       if (log.prepared.load() == 0)
                           log.second_before_prepare++;
                       // The neighbours are clamped to the map: row 0 checks rows 0 and 1, the
                       // last row checks itself and the one above.
                       const std::uint32_t up = r == 0 ? 0 : r - 1, down = std::min(r + 1, rows - 1);
                       for (std::uint32_t k = up; k <= down; ++k)
                           if (log.first[k].load() == 0)
                               log.early_reads++;
                       log.second[r]++;
                       note("second " + std::to_string(r));
                   },
                   [](std::uint32_t) {}};
    const auto ended = [&](int pass, const std::vector<std::atomic<int>>& runs) {
        // pass is copied because the parameter is gone once ended returns; runs refers to a vector
        // inside log, which outlives the run.
        return [&, pass] {
            log.ends[pass]++;
            for (const auto& n : runs)
                if (n.load() == 0)
                    log.ended_early++;
        };
    };
    first.after_last = ended(0, log.first);
    second.after_last = ended(1, log.second);
    return run_two_passes(rows, threads, sig.control(), first, second, [&] {
        log.prepared++;
        note("prepare");
    });
}

TEST(TwoPasses, SecondPassRowsWaitForTheFirstPassRowsBesideThemAndEachPassEndsOnce) {
    // The 7 rows beyond twelve whole blocks leave a short last block.
    const std::uint32_t rows = 12 * kRowsPerBlock + 7;
    for (const std::uint32_t threads : {1u, 2u, 3u, 8u}) {
        Signals sig;
        TwoPassLog log(rows);
        ASSERT_TRUE(run_logged(log, rows, threads, sig).ok()) << threads;
        EXPECT_EQ(log.early_reads.load(), 0) << threads;
        EXPECT_EQ(log.prepared.load(), 1) << threads;
        EXPECT_EQ(log.second_before_prepare.load(), 0) << threads;
        EXPECT_EQ(log.ends[0].load(), 1) << threads;
        EXPECT_EQ(log.ends[1].load(), 1) << threads;
        EXPECT_EQ(log.ended_early.load(), 0) << threads;
        // Exactly one run per row rules out both skipped rows and rows handed to two workers.
        for (std::uint32_t r = 0; r < rows; ++r) {
            EXPECT_EQ(log.first[r].load(), 1) << r;
            EXPECT_EQ(log.second[r].load(), 1) << r;
        }
    }
}

TEST(TwoPasses, OneThreadPreparesThenRunsEveryFirstRowBeforeAnySecond) {
    const std::uint32_t rows = 2 * kRowsPerBlock + 3;
    Signals sig;
    TwoPassLog log(rows);
    ASSERT_TRUE(run_logged(log, rows, 1, sig, ~0u, true).ok());
    std::vector<std::string> expected{"prepare"};
    for (const char* pass : {"first ", "second "})
        for (std::uint32_t r = 0; r < rows; ++r)
            expected.push_back(pass + std::to_string(r));
    EXPECT_EQ(log.order, expected);
}

// Workers waiting on the first pass's last blocks must not wait for ever on a block whose worker
// failed or was cancelled.
TEST(TwoPasses, AFailureOrCancelInTheFirstPassEndsEveryWorker) {
    const std::uint32_t rows = 12 * kRowsPerBlock;
    for (const std::uint32_t threads : {1u, 4u, 8u}) {
        Signals sig;
        TwoPassLog log(rows);
        // The failing row lies in the last block, which second-pass workers may already be waiting
        // for.
        const auto failed = run_logged(log, rows, threads, sig, rows - 3);
        ASSERT_FALSE(failed.ok()) << threads;
        EXPECT_EQ(failed.error().kind, BakeErrorKind::WorkerFailed);
        EXPECT_NE(failed.error().message.find("relief lost"), std::string::npos);
    }
    Signals sig;
    const RowPass first{[&](std::uint32_t r) {
                            // The flag rises in the final first-pass row, so the run must still
                            // report Cancelled with that pass's rows all handed out.
                            if (r == rows - 1)
                                sig.cancel.store(true);
                        },
                        [](std::uint32_t) {}};
    const RowPass second{[](std::uint32_t) {}, [](std::uint32_t) {}};
    const auto cancelled = run_two_passes(rows, 8, sig.control(), first, second, [] {});
    ASSERT_FALSE(cancelled.ok());
    EXPECT_EQ(cancelled.error().kind, BakeErrorKind::Cancelled);

    // Fresh signals, because the cancel flag in sig is still set.
    Signals failing_prepare;
    const auto unprepared = run_two_passes(rows, 4, failing_prepare.control(), second, second,
                                           [] { throw std::runtime_error("no memory for the normals"); });
    ASSERT_FALSE(unprepared.ok());
    EXPECT_EQ(unprepared.error().kind, BakeErrorKind::WorkerFailed);
    EXPECT_NE(unprepared.error().message.find("no memory for the normals"), std::string::npos);
}

TEST(BakeProgress, OnlyRisesWhileWorkersOfBothPassesReport) {
    struct Case {
        // The result is the larger of the two values: with 900 held, a late first-pass report of
        // 850 leaves 900, while 891 offered over 850 is taken.
        std::uint32_t held, offered, after;
    } cases[] = {{0, 12, 12}, {900, 850, 900}, {850, 891, 891}, {933, 933, 933}};
    for (const Case& c : cases) {
        std::atomic<std::uint32_t> progress{c.held};
        raise_progress(progress, c.offered);
        EXPECT_EQ(progress.load(), c.after) << c.held << " then " << c.offered;
    }
}

} // namespace
} // namespace ew::terrain

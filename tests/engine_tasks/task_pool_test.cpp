/*
 * Runs small jobs on real worker threads and checks what their handles report about results,
 * cancellation, failure and shutdown. Cancelling is cooperative: a job is given a flag and returns
 * when it chooses to, so a spinning job can hold a worker until told to stop. Tests that need a
 * job to be running wait for its started flag first, since a cancel might otherwise reach it in
 * the queue.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "eng/tasks/task_pool.hpp"

namespace eng {
namespace {

using namespace std::chrono_literals;

// Polls like a frame loop would, giving up after a generous time so a fault fails instead of
// hanging the test run.
template <typename T>
bool poll_until_done(const TaskHandle<T>& task) {
    // The handle is asked before each sleep, so a finished task returns at once; 20000 sleeps of 1
    // ms give up after at least 20 seconds.
    for (int i = 0; i < 20000 && !task.done(); ++i)
        std::this_thread::sleep_for(1ms);
    return task.done();
}

// A job that runs until it is told to stop, reporting that it started.
struct Spinner {
    // A pointer, since an atomic cannot be copied along with the job.
    std::atomic<bool>* started;
    int operator()(const std::atomic<bool>& cancel) const {
        started->store(true);
        while (!cancel.load())
            std::this_thread::sleep_for(1ms);
        return -1;
    }
};

TEST(TaskPool, ResultIsTakenOnceWhenFinished) {
    TaskPool pool(2);
    auto task = pool.submit([](const std::atomic<bool>&) { return 42; });
    ASSERT_TRUE(poll_until_done(task));
    EXPECT_EQ(task.status(), TaskStatus::Finished);
    EXPECT_EQ(task.take(), 42);
    // Taking empties the handle but leaves its status alone.
    EXPECT_EQ(task.take(), std::nullopt);
    EXPECT_EQ(task.status(), TaskStatus::Finished);
}

TEST(TaskPool, CancelReachesARunningJob) {
    TaskPool pool(1);
    std::atomic<bool> started{false};
    auto task = pool.submit(Spinner{&started});
    while (!started.load())
        std::this_thread::sleep_for(1ms);
    // Not a race: the spinner cannot return before the cancel below.
    EXPECT_FALSE(task.done());
    task.cancel();
    ASSERT_TRUE(poll_until_done(task));
    EXPECT_EQ(task.take(), -1); // the job chose what to return when stopped
}

TEST(TaskPool, QueuedJobCancelledBeforeItStartsNeverRuns) {
    TaskPool pool(1);
    std::atomic<bool> started{false};
    auto blocker = pool.submit(Spinner{&started});
    std::atomic<bool> ran{false};
    auto queued = pool.submit([&](const std::atomic<bool>&) {
        ran.store(true);
        return 1;
    });
    // This order matters: cancelling the blocker first could free the only worker to start the
    // queued job.
    queued.cancel();
    blocker.cancel();
    ASSERT_TRUE(poll_until_done(queued));
    EXPECT_EQ(queued.status(), TaskStatus::Cancelled);
    EXPECT_FALSE(ran.load());
    EXPECT_EQ(queued.take(), std::nullopt);
}

TEST(TaskPool, DroppingAHandleDoesNotWaitAndStopsTheJob) {
    TaskPool pool(1);
    std::atomic<bool> started{false};
    {
        auto task = pool.submit(Spinner{&started});
        while (!started.load())
            std::this_thread::sleep_for(1ms);
    } // returns at once although the job was still running
    // The worker is free again: the next job runs.
    auto next = pool.submit([](const std::atomic<bool>&) { return 7; });
    // With a single worker, this finishes only if dropping the handle stopped the spinner.
    ASSERT_TRUE(poll_until_done(next));
    EXPECT_EQ(next.take(), 7);
}

TEST(TaskPool, AThrowingJobReportsItsFailure) {
    TaskPool pool(1);
    // The return type is spelled out because a body that only throws would deduce void.
    auto task = pool.submit([](const std::atomic<bool>&) -> int { throw std::runtime_error("disk gone"); });
    ASSERT_TRUE(poll_until_done(task));
    EXPECT_EQ(task.status(), TaskStatus::Failed);
    EXPECT_EQ(task.failure(), "disk gone");
    EXPECT_EQ(task.take(), std::nullopt);
}

TEST(TaskPool, ShutdownCancelsRunningJobsAndDropsQueuedOnes) {
    std::atomic<bool> started{false};
    // Declared outside the block so the handles outlive the pool and can be read after its
    // shutdown.
    TaskHandle<int> running, queued;
    {
        TaskPool pool(1);
        running = pool.submit(Spinner{&started});
        queued = pool.submit([](const std::atomic<bool>&) { return 3; });
        while (!started.load())
            std::this_thread::sleep_for(1ms);
    }
    // The running job returned by itself once flagged, so it counts as finished; the queued one
    // never began.
    EXPECT_EQ(running.status(), TaskStatus::Finished);
    EXPECT_EQ(running.take(), -1);
    EXPECT_EQ(queued.status(), TaskStatus::Cancelled);
}

TEST(TaskPool, ManyJobsOnSeveralWorkers) {
    TaskPool pool(4);
    EXPECT_EQ(pool.worker_count(), 4u);
    std::vector<TaskHandle<int>> tasks;
    for (int i = 0; i < 64; ++i)
        tasks.push_back(pool.submit([i](const std::atomic<bool>&) { return i * i; }));
    for (int i = 0; i < 64; ++i) {
        ASSERT_TRUE(poll_until_done(tasks[i]));
        EXPECT_EQ(tasks[i].take(), i * i);
    }
}

} // namespace
} // namespace eng

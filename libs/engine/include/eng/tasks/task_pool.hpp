#pragma once
// Background work off the frame loop: a small pool of worker threads that runs submitted jobs
// and hands back a handle the frame polls. A job receives a cancel flag to check between its
// steps. Dropping a handle never blocks: it only asks the job to stop, and a job that was
// still queued is skipped.
//
//     eng::TaskPool pool(2);
//     auto task = pool.submit([](const std::atomic<bool>& cancel) { return bake(cancel); });
//     if (task.status() == eng::TaskStatus::Finished) use(*task.take());

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace eng {

enum class TaskStatus {
    Pending,   // queued or running
    Finished,  // the result is ready (or was taken)
    Cancelled, // cancelled before it started, or dropped by a pool shutting down
    Failed,    // the job threw; failure() tells what
};

namespace detail {

template <typename T>
struct TaskState {
    std::atomic<bool> cancel{false};
    std::atomic<TaskStatus> status{TaskStatus::Pending};
    std::optional<T> result; // written once by the worker before status leaves Pending
    std::string failure;
};

} // namespace detail

template <typename T>
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}
    TaskHandle(TaskHandle&&) noexcept = default;
    TaskHandle& operator=(TaskHandle&& other) noexcept {
        if (this != &other) {
            cancel();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    TaskHandle(const TaskHandle&) = delete;
    TaskHandle& operator=(const TaskHandle&) = delete;
    // An abandoned task is asked to stop; nothing waits for it.
    ~TaskHandle() { cancel(); }

    bool valid() const { return state_ != nullptr; }
    TaskStatus status() const {
        return state_ ? state_->status.load(std::memory_order_acquire) : TaskStatus::Cancelled;
    }
    bool done() const { return status() != TaskStatus::Pending; }

    // The result once finished, moved out; empty before, after a failure or when taken already.
    std::optional<T> take() {
        if (status() != TaskStatus::Finished)
            return std::nullopt;
        std::optional<T> out = std::move(state_->result);
        state_->result.reset();
        return out;
    }

    const std::string& failure() const {
        static const std::string none;
        return status() == TaskStatus::Failed ? state_->failure : none;
    }

    void cancel() {
        if (state_)
            state_->cancel.store(true, std::memory_order_relaxed);
    }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

class TaskPool {
public:
    // At least one worker.
    explicit TaskPool(unsigned workers = 1);
    // Queued jobs are dropped (their handles read Cancelled); running jobs are asked to stop and
    // joined.
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    // Queues job(cancel_flag) and returns its handle.
    template <typename F>
    auto submit(F&& job) -> TaskHandle<std::invoke_result_t<F&, const std::atomic<bool>&>> {
        using T = std::invoke_result_t<F&, const std::atomic<bool>&>;
        auto state = std::make_shared<detail::TaskState<T>>();
        Job entry;
        entry.cancel = [state] { state->cancel.store(true); };
        entry.drop = [state] { state->status.store(TaskStatus::Cancelled, std::memory_order_release); };
        entry.run = [state, job = std::forward<F>(job)]() mutable {
            if (state->cancel.load()) {
                state->status.store(TaskStatus::Cancelled, std::memory_order_release);
                return;
            }
            try {
                state->result.emplace(job(state->cancel));
                state->status.store(TaskStatus::Finished, std::memory_order_release);
            } catch (const std::exception& e) {
                state->failure = e.what();
                state->status.store(TaskStatus::Failed, std::memory_order_release);
            } catch (...) {
                state->failure = "unknown failure";
                state->status.store(TaskStatus::Failed, std::memory_order_release);
            }
        };
        enqueue(std::move(entry));
        return TaskHandle<T>(std::move(state));
    }

    unsigned worker_count() const { return static_cast<unsigned>(workers_.size()); }

private:
    struct Job {
        std::function<void()> run;
        std::function<void()> drop;   // marks the task cancelled without running it
        std::function<void()> cancel; // raises its cancel flag
    };

    void enqueue(Job job);
    void worker_loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::vector<Job*> running_; // jobs being run, for the shutdown's cancel
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

} // namespace eng

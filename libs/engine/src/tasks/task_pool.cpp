/*
 * Runs queued jobs on a fixed set of threads, in queue order as workers become free. One mutex
 * guards the queue, the stop flag and running_, which points at jobs on the workers' stacks so the
 * destructor can cancel them.
 */
#include "eng/tasks/task_pool.hpp"

#include <algorithm>

namespace eng {

TaskPool::TaskPool(unsigned workers) {
    const unsigned n = std::max(workers, 1u);
    workers_.reserve(n);
    for (unsigned i = 0; i < n; ++i)
        workers_.emplace_back([this] { worker_loop(); });
}

TaskPool::~TaskPool() {
    std::deque<Job> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(queue_);
        for (Job* job : running_)
            job->cancel();
    }
    wake_.notify_all();
    // Jobs still queued when stopping begins are not started; they are dropped outside the lock,
    // so that drop does not hold up workers that need the mutex to finish.
    for (Job& job : dropped)
        job.drop();
    for (std::thread& worker : workers_)
        worker.join();
}

void TaskPool::enqueue(Job job) {
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            queue_.push_back(std::move(job));
            wake_.notify_one();
            return;
        }
    }
    job.drop();
}

void TaskPool::worker_loop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            job = std::move(queue_.front());
            queue_.pop_front();
            running_.push_back(&job);
        }
        job.run();
        std::lock_guard lock(mutex_);
        running_.erase(std::find(running_.begin(), running_.end(), &job));
    }
}

} // namespace eng

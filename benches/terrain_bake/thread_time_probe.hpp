#pragma once
// Where a bake's wall time goes, read from outside the bake: a sampler thread reads every
// thread's scheduler times (/proc/self/task/*/schedstat) and the bake's progress counter every
// half millisecond. Threads alive together form a crew: a stretch of parallel work (memory
// faulting, or the passes over the rows), told apart by the progress they move; the gaps
// between crews are the bake thread's serial work.

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace bench {

struct ThreadTimes {
    std::int64_t run_ns = 0;  // on a core
    std::int64_t wait_ns = 0; // runnable, waiting for a core (the machine's load, not the bake's)
};

struct ThreadSample {
    int tid = 0;
    ThreadTimes times;
};

struct ProbeSample {
    std::int64_t at_ns = 0; // since the probe started
    std::uint32_t progress = 0;
    std::vector<ThreadSample> threads;
};

class ThreadTimeProbe {
public:
    explicit ThreadTimeProbe(const std::atomic<std::uint32_t>& progress);
    ~ThreadTimeProbe();
    // Ends sampling; returns the samples, the last taken after the bake returned.
    std::vector<ProbeSample> finish();
    int bake_thread() const { return bake_tid_; }

private:
    void sample();
    const std::atomic<std::uint32_t>& progress_;
    std::atomic<bool> stop_{false};
    int bake_tid_ = 0;
    int sampler_tid_ = 0;
    std::int64_t start_ns_ = 0;
    std::vector<ProbeSample> samples_;
    std::thread sampler_;
};

// Prints the bake's crews and the gaps between them (wall time, the bake thread's run time,
// each worker's run, wait and idle time, and how far apart they ended) from a probe's samples.
// Returns what the bake would take with a core for each of its threads: its serial run time
// plus each crew's run and idle time shared over the crew. It leaves out the time threads wait
// for a core, so it grows less than the wall time with the load of other programs; workers that
// end early and sit idle still count.
double print_phases(const std::vector<ProbeSample>& samples, int bake_tid);

} // namespace bench

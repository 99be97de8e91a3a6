/*
 * Samples the scheduler times of the process's threads while a bake runs, then turns the samples
 * into a printed account of parallel crews and the serial stretches between them. The constructor
 * has to run on the thread that bakes, since it records its caller as that thread. The sampler
 * thread then adds samples until finish() joins it and takes the last one, so samples_ has one
 * user at a time and needs no lock.
 */
#include "thread_time_probe.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <map>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace bench {
namespace {

std::int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int own_tid() {
    return static_cast<int>(syscall(SYS_gettid));
}

// The first two numbers of schedstat are nanoseconds on a core and nanoseconds waiting for one,
// both totals since the thread began. A thread can exit between the directory listing and the
// open; that gives false and the caller leaves it out of the sample.
bool read_times(int tid, ThreadTimes& out) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/schedstat", tid);
    FILE* f = std::fopen(path, "r");
    if (!f)
        return false;
    long long run = 0, wait = 0;
    const bool ok = std::fscanf(f, "%lld %lld", &run, &wait) == 2;
    std::fclose(f);
    out = {run, wait};
    return ok;
}

} // namespace

ThreadTimeProbe::ThreadTimeProbe(const std::atomic<std::uint32_t>& progress) : progress_(progress) {
    bake_tid_ = own_tid();
    start_ns_ = now_ns();
    // At one sample per half millisecond this holds about 32 s (65,536 x 0.5 ms), so the vector
    // does not reallocate during shorter bakes.
    samples_.reserve(64 * 1024);
    sample(); // the bake thread's times before the bake
    sampler_ = std::thread([this] {
        sampler_tid_ = own_tid();
        while (!stop_.load()) {
            sample();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
}

ThreadTimeProbe::~ThreadTimeProbe() {
    if (sampler_.joinable()) {
        stop_.store(true);
        sampler_.join();
    }
}

void ThreadTimeProbe::sample() {
    ProbeSample s;
    s.at_ns = now_ns() - start_ns_;
    s.progress = progress_.load();
    DIR* dir = opendir("/proc/self/task");
    if (!dir)
        return;
    while (const dirent* e = readdir(dir)) {
        const int tid = std::atoi(e->d_name);
        if (tid <= 0 || tid == sampler_tid_)
            continue;
        ThreadTimes t;
        if (read_times(tid, t))
            s.threads.push_back({tid, t});
    }
    closedir(dir);
    samples_.push_back(std::move(s));
}

std::vector<ProbeSample> ThreadTimeProbe::finish() {
    // Can be called once: a second join would throw, and the samples have been moved out.
    stop_.store(true);
    sampler_.join();
    sample(); // the bake has returned: the bake thread's final times
    return std::move(samples_);
}

namespace {

// When a worker was first and last seen, and its last reading. The counters are totals, so that
// reading covers the worker's whole life, short of what it did after the last sample.
struct Life {
    std::int64_t first_ns = 0, last_ns = 0;
    ThreadTimes last;
};

struct Crew {
    std::vector<int> tids;
    std::int64_t from_ns = 0, to_ns = 0;
};

// The bake thread's run time between two instants, from the samples nearest to them.
std::int64_t bake_run_between(const std::vector<ProbeSample>& samples, int bake_tid, std::int64_t from,
                              std::int64_t to) {
    const auto at = [&](std::int64_t t) {
        std::int64_t run = 0;
        for (const auto& s : samples) {
            // The first sample counts even when it lies after t: it is taken shortly after time 0,
            // and skipping it would make at(0) zero and charge the bake thread's work before the
            // probe to the first stretch.
            if (s.at_ns > t && &s != &samples.front())
                break;
            for (const auto& th : s.threads)
                if (th.tid == bake_tid)
                    run = th.times.run_ns;
        }
        return run;
    };
    return at(to) - at(from);
}

} // namespace

double print_phases(const std::vector<ProbeSample>& samples, int bake_tid) {
    if (samples.empty())
        return 0.0;
    std::map<int, Life> lives;
    for (const auto& s : samples)
        for (const auto& th : s.threads) {
            if (th.tid == bake_tid)
                continue;
            auto [it, fresh] = lives.try_emplace(th.tid);
            if (fresh)
                it->second.first_ns = s.at_ns;
            it->second.last_ns = s.at_ns;
            it->second.last = th.times;
        }
    // Crews: a thread that appears while another is alive joins its crew.
    std::vector<std::pair<int, Life>> order(lives.begin(), lives.end());
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.second.first_ns < b.second.first_ns; });
    std::vector<Crew> crews;
    for (const auto& [tid, life] : order) {
        // With workers seen over 2.0 to 9.0 ms and 2.5 to 8.5 ms, the second joins the first; one
        // first seen at 9.5 ms opens a new crew. So crews do not overlap and stand in time order.
        if (crews.empty() || life.first_ns > crews.back().to_ns)
            crews.push_back({{}, life.first_ns, life.last_ns});
        crews.back().tids.push_back(tid);
        crews.back().to_ns = std::max(crews.back().to_ns, life.last_ns);
    }
    const std::int64_t end_ns = samples.back().at_ns;
    const auto ms = [](std::int64_t ns) { return double(ns) / 1e6; };
    const auto progress_at = [&](std::int64_t t) {
        std::uint32_t p = 0;
        for (const auto& s : samples) {
            if (s.at_ns > t)
                break;
            p = s.progress;
        }
        return p;
    };
    // What the bake would take with a core for each of its threads and the same work: the
    // bake thread's serial run time plus each crew's run and idle time over its size.
    double own_cores_ms = 0.0;
    const auto serial = [&](std::int64_t from, std::int64_t to) {
        const double ran = ms(bake_run_between(samples, bake_tid, from, to));
        own_cores_ms += ran;
        std::printf("    bake thread alone   wall %7.1f ms, ran %6.1f ms\n", ms(to - from), ran);
    };
    const auto pass = [&](const Crew& crew) {
        const std::int64_t span = crew.to_ns - crew.from_ns;
        std::int64_t run = 0, wait = 0, idle = 0, first_end = crew.to_ns;
        int workers = 0;
        std::string each;
        for (int tid : crew.tids) {
            const Life& l = lives[tid];
            ++workers;
            run += l.last.run_ns;
            wait += l.last.wait_ns;
            // Idle: the crew's span minus the worker's run and wait: started late, ended early.
            idle += span - l.last.run_ns - l.last.wait_ns;
            first_end = std::min(first_end, l.last_ns);
            char buf[32];
            std::snprintf(buf, sizeof buf, " %.0f", ms(l.last.run_ns));
            each += buf;
        }
        // Two workers over a 10 ms span that ran 7 and 9 ms and waited 1 and 0 ms have 3 ms idle,
        // which gives (16 + 3) / 2 = 9.5 ms. Idle can fall below zero, because a worker's totals
        // include time before it was first seen, hence the clamp.
        own_cores_ms += ms(run + std::max<std::int64_t>(idle, 0)) / workers;
        // Memory faulting shows as short crews at progress 0; the passes move it to 850 and
        // past (the normal rows' values are 850 and more).
        std::printf(
            "    crew of %d, progress %u to %u: wall %7.1f ms, bake thread ran %5.1f; workers ran %7.1f ms "
            "(each:%s), waited for a core %7.1f, idle %6.1f (%.1f%% of their time); first ended %.1f ms "
            "before the last\n",
            workers, progress_at(crew.from_ns), progress_at(crew.to_ns), ms(span),
            ms(bake_run_between(samples, bake_tid, crew.from_ns, crew.to_ns)), ms(run), each.c_str(),
            ms(wait), ms(idle), span > 0 ? 100.0 * double(idle) / (double(span) * workers) : 0.0,
            ms(crew.to_ns - first_end));
    };
    // Walks the timeline as gap, crew, gap up to the last sample. Only serial() adds the bake
    // thread's run time to own_cores_ms; what it ran during a crew is printed by pass() but not
    // added.
    std::int64_t at = 0;
    for (const Crew& crew : crews) {
        serial(at, crew.from_ns);
        pass(crew);
        at = crew.to_ns;
    }
    serial(at, end_ns);
    return own_cores_ms;
}

} // namespace bench

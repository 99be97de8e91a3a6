#pragma once
// Timers ticked by the caller with a clock's delta. A repeating timer reports how many whole
// periods completed in the last tick (a long tick can complete several).

#include "eng/time/time.hpp"

#include <algorithm>
#include <cstdint>

namespace eng {

enum class TimerMode { Once, Repeating };

class Timer {
public:
    Timer() = default;
    Timer(Duration duration, TimerMode mode) : duration_(duration), mode_(mode) {}
    static Timer from_seconds(double seconds, TimerMode mode) {
        return Timer(seconds_to_duration(seconds), mode);
    }

    // Advances by `delta` (nothing while paused); returns *this for chaining.
    Timer& tick(Duration delta);

    bool finished() const { return finished_; }
    // Finished during the last tick.
    bool just_finished() const { return times_finished_this_tick_ > 0; }
    // Whole periods completed during the last tick (0 or 1 for a Once timer).
    std::uint32_t times_finished_this_tick() const { return times_finished_this_tick_; }

    Duration elapsed() const { return elapsed_; }
    float elapsed_secs() const { return float(duration_to_seconds(elapsed_)); }
    Duration duration() const { return duration_; }
    void set_duration(Duration d) { duration_ = d; }
    Duration remaining() const { return duration_ - elapsed_; }
    float remaining_secs() const { return float(duration_to_seconds(remaining())); }
    // elapsed / duration in 0..1 (1 for a zero-length timer).
    float fraction() const;
    float fraction_remaining() const { return 1.0f - fraction(); }
    TimerMode mode() const { return mode_; }
    void set_mode(TimerMode m) { mode_ = m; }

    void pause() { paused_ = true; }
    void unpause() { paused_ = false; }
    bool paused() const { return paused_; }
    void reset();
    void set_elapsed(Duration d) { elapsed_ = d; }
    // Jumps to the end: the next tick reports nothing new for a Once timer.
    void finish() {
        elapsed_ = duration_;
        finished_ = true;
    }

private:
    Duration duration_{0};
    Duration elapsed_{0};
    TimerMode mode_ = TimerMode::Once;
    bool finished_ = false;
    bool paused_ = false;
    std::uint32_t times_finished_this_tick_ = 0;
};

// Counts up while not paused.
class Stopwatch {
public:
    void tick(Duration delta) {
        if (!paused_) {
            elapsed_ += delta;
        }
    }
    Duration elapsed() const { return elapsed_; }
    float elapsed_secs() const { return float(duration_to_seconds(elapsed_)); }
    void reset() { elapsed_ = Duration{0}; }
    void pause() { paused_ = true; }
    void unpause() { paused_ = false; }
    bool paused() const { return paused_; }

private:
    Duration elapsed_{0};
    bool paused_ = false;
};

} // namespace eng

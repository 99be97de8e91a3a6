/*
 * Counts a timer towards its duration and records how often it finished in the latest tick. That
 * count is cleared before the early returns, so a paused or completed timer never reports an old
 * finish again.
 */
#include "eng/time/timer.hpp"

namespace eng {

Timer& Timer::tick(Duration delta) {
    times_finished_this_tick_ = 0;
    if (paused_) {
        return *this;
    }
    if (mode_ == TimerMode::Once && finished_) {
        return *this;
    }
    elapsed_ += delta;
    if (elapsed_ < duration_) {
        return *this;
    }
    if (mode_ == TimerMode::Repeating) {
        if (duration_.count() <= 0) {
            // A zero-length repeating timer completes once per tick rather than endlessly.
            times_finished_this_tick_ = 1;
            elapsed_ = Duration{0};
        } else {
            // With a duration of 100 and 330 elapsed, three periods are counted and 30 carries
            // over, so no time is lost on a long tick.
            auto periods = elapsed_.count() / duration_.count();
            times_finished_this_tick_ =
                static_cast<std::uint32_t>(std::min<std::int64_t>(periods, UINT32_MAX));
            elapsed_ = Duration(elapsed_.count() % duration_.count());
        }
        finished_ = true;
    } else {
        times_finished_this_tick_ = 1;
        elapsed_ = duration_;
        finished_ = true;
    }
    return *this;
}

float Timer::fraction() const {
    if (duration_.count() <= 0) {
        return 1.0f;
    }
    return float(double(elapsed_.count()) / double(duration_.count()));
}

void Timer::reset() {
    elapsed_ = Duration{0};
    finished_ = false;
    times_finished_this_tick_ = 0;
}

} // namespace eng

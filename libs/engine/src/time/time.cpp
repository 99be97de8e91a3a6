/*
 * Turns seconds into integer durations and drives two clocks: virtual time clamps and scales a
 * real step, and fixed time spends its overstep one timestep at a time. Both clocks move through
 * advance_by. The setters refuse bad values and keep the old setting.
 */
#include "eng/time/time.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

Duration seconds_to_duration(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) {
        return Duration{0};
    }
    double ns = std::round(seconds * 1e9);
    // The limit sits just below the int64 maximum of about 9.223e18, since casting a larger double
    // would be undefined.
    if (ns >= 9.2e18) {
        return Duration::max();
    }
    return Duration(static_cast<std::int64_t>(ns));
}

Duration monotonic_now() {
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
}

bool VirtualTime::set_relative_speed(double speed) {
    if (!std::isfinite(speed) || speed < 0.0) {
        return false;
    }
    relative_speed_value = speed;
    return true;
}

void VirtualTime::advance_real(Duration real_delta) {
    Duration clamped = std::clamp(real_delta, Duration{0}, max_delta);
    double speed = effective_speed();
    Duration d = speed == 1.0
                     ? clamped
                     : Duration(static_cast<std::int64_t>(std::llround(double(clamped.count()) * speed)));
    advance_by(d);
}

bool FixedTime::set_timestep_seconds(double seconds) {
    Duration d = seconds_to_duration(seconds);
    // Anything that rounds to zero nanoseconds is refused too, because expend would then succeed
    // forever.
    if (d.count() <= 0) {
        return false;
    }
    timestep = d;
    return true;
}

bool FixedTime::expend() {
    if (overstep < timestep) {
        return false;
    }
    overstep -= timestep;
    advance_by(timestep);
    return true;
}

} // namespace eng

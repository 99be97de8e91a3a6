#pragma once
// Clocks, as resources. All durations are whole nanoseconds (no drift from repeated float sums).
//
//   RealTime     wall-clock frame time from the time source (injectable, see TimeSource)
//   VirtualTime  game time: real frame time clamped to `max_delta`, times `relative_speed`,
//                zero while paused
//   FixedTime    a fixed `timestep` driven by virtual time; FixedUpdate runs once per whole
//                timestep accumulated (0..n times a frame)
//   Time         the default clock: virtual time in every schedule except FixedUpdate, where it
//                is the fixed clock (delta = timestep)
//
// The clamp: one frame never advances virtual time by more than max_delta (default 0.25 s) of
// real time, i.e. by at most 0.25 s x relative speed of game time. A stall (a slow load, a
// debugger pause, a dragged window) therefore costs at most 15 fixed steps at speed 1 (60 at
// speed 4) instead of a burst that would freeze the next frames too. The game's speed setting
// keeps its exact meaning because the clamp is applied before the speed.

#include <chrono>
#include <cstdint>
#include <functional>

namespace eng {

using Duration = std::chrono::nanoseconds;

// Seconds (double) to the nearest nanosecond; negative and non-finite values give zero.
Duration seconds_to_duration(double seconds);
inline double duration_to_seconds(Duration d) {
    return double(d.count()) * 1e-9;
}

// Delta and elapsed of one clock.
struct ClockState {
    Duration delta{0};
    Duration elapsed{0};

    float delta_secs() const { return float(duration_to_seconds(delta)); }
    double delta_secs_f64() const { return duration_to_seconds(delta); }
    float elapsed_secs() const { return float(duration_to_seconds(elapsed)); }
    double elapsed_secs_f64() const { return duration_to_seconds(elapsed); }
    void advance_by(Duration d) {
        delta = d;
        elapsed += d;
    }
};

struct RealTime : ClockState {
    std::uint64_t updates = 0;
};

struct VirtualTime : ClockState {
    static constexpr Duration default_max_delta = std::chrono::milliseconds(250);

    Duration max_delta = default_max_delta;
    double relative_speed_value = 1.0;
    bool paused = false;

    double relative_speed() const { return relative_speed_value; }
    // The speed actually applied: 0 while paused.
    double effective_speed() const { return paused ? 0.0 : relative_speed_value; }
    // Negative or non-finite speeds are refused (the speed stays as it was); returns whether it
    // was taken.
    bool set_relative_speed(double speed);
    void pause() { paused = true; }
    void unpause() { paused = false; }
    bool is_paused() const { return paused; }

    // Advances by one frame of real time.
    void advance_real(Duration real_delta);
};

struct FixedTime : ClockState {
    static constexpr Duration default_timestep = Duration(16'666'667); // 1/60 s

    Duration timestep = default_timestep;
    Duration overstep{0}; // virtual time accumulated but not yet spent on fixed steps

    // Zero, negative and non-finite periods are refused; returns whether it was taken.
    bool set_timestep_seconds(double seconds);
    float timestep_secs() const { return float(duration_to_seconds(timestep)); }
    // overstep / timestep, for interpolating between fixed steps.
    double overstep_fraction() const { return double(overstep.count()) / double(timestep.count()); }

    void accumulate(Duration virtual_delta) { overstep += virtual_delta; }
    // Spends one timestep when enough is accumulated; returns whether it did.
    bool expend();
};

struct Time : ClockState {};

// Where real frame time comes from. Automatic: the monotonic clock (the first frame has delta
// 0). Manual: each frame advances by exactly `manual_delta` (tests set it frame by frame).
// Custom: `clock()` returns the current instant.
struct TimeSource {
    enum class Mode { Automatic, Manual, Custom };
    Mode mode = Mode::Automatic;
    Duration manual_delta{0};
    std::function<Duration()> clock;

    static TimeSource manual(Duration delta) { return TimeSource{Mode::Manual, delta, {}}; }
    static TimeSource custom(std::function<Duration()> now) {
        return TimeSource{Mode::Custom, {}, std::move(now)};
    }
};

// The time source's last reading, kept between frames.
struct TimeSourceState {
    bool has_last = false;
    Duration last{0};
};

// The monotonic clock's current instant.
Duration monotonic_now();

} // namespace eng

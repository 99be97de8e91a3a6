#pragma once
// The Gauntlet's calendar: the UTC day a daily run belongs to, the seeds of new and daily runs,
// and the short date the daily card and the run panel show.

#include <cstdint>
#include <string>

namespace ew {

// The wall clock as time since 1970-01-01 00:00 UTC; a clock set before it reads as `before`.
struct WallTime {
    bool before = false;
    std::uint64_t seconds = 0;
    std::uint32_t nanos = 0; // of the current second
};

WallTime wall_time_now();

// Whole days since 1970-01-01 UTC, so every time zone agrees; 0 before 1970.
std::uint32_t day_number(const WallTime& now);

// A fresh run's seed: the clock in nanoseconds (wrapping), 1 before 1970.
std::uint64_t new_run_seed(const WallTime& now);

// The same seed for everybody on day `day`: the day spread over 64 bits and finished with the
// splitmix64 mixer.
std::uint64_t daily_seed(std::uint32_t day);

// "Jan 1": the month's abbreviation and the day of the month of a day number; no year.
std::string short_date(std::uint32_t day);

} // namespace ew

#pragma once
// Change ticks. The world counts up one tick per system run (and per command application); a
// component or resource remembers the tick it was added at and the tick it was last written at.
// A system sees a change when that tick is newer than the tick of its own previous run. The
// counter is 64 bits wide, so it never wraps in practice and comparisons stay plain.

#include <cstdint>

namespace eng {

using Tick = std::uint64_t;

struct ChangeTicks {
    Tick added = 0;
    Tick changed = 0;
};

// The ticks a system compares against while it runs.
struct SystemTicks {
    Tick last_run = 0; // the tick of the system's previous run (0 before its first run)
    Tick this_run = 0; // the tick written by this run
};

constexpr bool tick_is_newer(Tick t, Tick last_run) {
    return t > last_run;
}

} // namespace eng

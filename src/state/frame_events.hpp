#pragma once
// The battle's events of the current frame, and the set of the systems that show them.

#include <vector>

#include "ew/sim/sim/sim_event.hpp"

namespace ew {

// Every event the battle produced since the previous frame, in the order it pushed them;
// refilled once per frame before SimVisualsSet.
struct FrameEvents {
    std::vector<sim::SimEvent> events;
};

// The per-frame systems that turn the battle's state and events into visuals and sound.
struct SimVisualsSet {};

} // namespace ew

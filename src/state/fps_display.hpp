#pragma once
// The frame rate the HUD shows, refreshed four times a second of game time.

#include "eng/time/timer.hpp"

namespace ew {

struct FpsDisplay {
    eng::Timer timer = eng::Timer::from_seconds(0.25, eng::TimerMode::Repeating);
    float fps = 60.0f;
};

} // namespace ew

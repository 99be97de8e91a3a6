#pragma once
// Frame-time diagnostics: the real frame time of each frame (milliseconds) over a window of the
// last `history_length` frames, its frames-per-second, and exponentially smoothed values
// (smoothed = smoothed + smoothing x (value - smoothed); the first value starts it).

#include <cstddef>
#include <deque>

namespace eng {

class App;
class World;

struct FrameTimeDiagnostics {
    std::size_t history_length = 120;
    double smoothing = 2.0 / 121.0;

    std::deque<double> frame_times_ms; // oldest first
    double smoothed_frame_time_ms = 0.0;
    double smoothed_fps = 0.0;
    bool has_value = false;

    // Records one frame; a zero delta (the very first frame) is not recorded.
    void record(double frame_time_seconds);
    double last_frame_time_ms() const { return frame_times_ms.empty() ? 0.0 : frame_times_ms.back(); }
    // Mean frame time over the window, and the rate it gives (0 with no frames yet).
    double average_frame_time_ms() const;
    double average_fps() const;
};

struct FrameTimeDiagnosticsPlugin {
    std::size_t history_length = 120;
    double smoothing = 2.0 / 121.0;
    void build(App& app);
};

void record_frame_time(World& world);

} // namespace eng

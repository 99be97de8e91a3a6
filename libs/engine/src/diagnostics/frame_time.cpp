/*
 * Keeps recent frame times and smoothed values for frame time and rate. The plugin copies its
 * settings into a FrameTimeDiagnostics resource, and record_frame_time feeds it the real-time
 * delta in Last. The averages cover the kept history, while the smoothed values carry on from
 * frame to frame.
 */
#include "eng/diagnostics/frame_time.hpp"

#include "eng/app/app.hpp"
#include "eng/time/time.hpp"

#include <numeric>

namespace eng {

void FrameTimeDiagnostics::record(double frame_time_seconds) {
    // Written as a negation so that NaN is rejected along with zero and negative times.
    if (!(frame_time_seconds > 0.0)) {
        return;
    }
    double ms = frame_time_seconds * 1000.0;
    double fps = 1.0 / frame_time_seconds;
    frame_times_ms.push_back(ms);
    while (frame_times_ms.size() > history_length && !frame_times_ms.empty()) {
        frame_times_ms.pop_front();
    }
    // The first sample seeds the smoothed values, which would otherwise climb slowly from their
    // starting point.
    if (!has_value) {
        smoothed_frame_time_ms = ms;
        smoothed_fps = fps;
        has_value = true;
    } else {
        // With smoothing 0.1, a step from 16 ms to 26 ms moves the value to 17.
        smoothed_frame_time_ms += smoothing * (ms - smoothed_frame_time_ms);
        smoothed_fps += smoothing * (fps - smoothed_fps);
    }
}

double FrameTimeDiagnostics::average_frame_time_ms() const {
    if (frame_times_ms.empty()) {
        return 0.0;
    }
    return std::accumulate(frame_times_ms.begin(), frame_times_ms.end(), 0.0) / double(frame_times_ms.size());
}

double FrameTimeDiagnostics::average_fps() const {
    // Derived from the mean time: frames of 10 ms and 30 ms average 20 ms, so 50 fps, not the mean
    // of the two rates.
    double ms = average_frame_time_ms();
    return ms > 0.0 ? 1000.0 / ms : 0.0;
}

void record_frame_time(World& world) {
    const RealTime* real = world.get_resource<const RealTime>();
    FrameTimeDiagnostics* diag = world.get_resource<FrameTimeDiagnostics>();
    if (real && diag) {
        diag->record(real->delta_secs_f64());
    }
}

void FrameTimeDiagnosticsPlugin::build(App& app) {
    FrameTimeDiagnostics d;
    d.history_length = history_length;
    d.smoothing = smoothing;
    app.insert_resource(std::move(d));
    app.add_systems(Last, ENG_SYSTEM(record_frame_time));
}

} // namespace eng

/*
 * Feeds frame times into the diagnostics by hand and then through the plugin under a 20 ms manual
 * clock, checking window, averages and smoothing.
 */
#include "eng/ecs.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

namespace {

TEST(FrameTimeDiagnostics, WindowAverageAndSmoothing) {
    eng::FrameTimeDiagnostics d;
    d.history_length = 3;
    d.smoothing = 0.5;
    d.record(0.0); // the first frame has no delta: ignored
    EXPECT_EQ(d.frame_times_ms.size(), 0u);
    for (double s : {0.010, 0.020, 0.030, 0.040}) {
        d.record(s);
    }
    ASSERT_EQ(d.frame_times_ms.size(), 3u);
    // The fourth sample pushed out the 10 ms one, so the average is (20 + 30 + 40) / 3 = 30.
    EXPECT_DOUBLE_EQ(d.average_frame_time_ms(), 30.0);
    EXPECT_NEAR(d.average_fps(), 1000.0 / 30.0, 1e-9);
    // 10 -> 15 -> 22.5 -> 31.25
    EXPECT_NEAR(d.smoothed_frame_time_ms, 31.25, 1e-9);
    EXPECT_DOUBLE_EQ(d.last_frame_time_ms(), 40.0);
}

TEST(FrameTimeDiagnostics, PluginRecordsRealFrameTime) {
    eng::App app;
    app.add_plugins(eng::TimePlugin{}, eng::FrameTimeDiagnosticsPlugin{});
    ecs_test::use_manual_clock(app, std::chrono::milliseconds(20));
    for (int i = 0; i < 130; ++i) {
        app.update();
    }
    const auto& d = app.world().resource<const eng::FrameTimeDiagnostics>();
    // 130 updates overfill the default window, which stays at 120 entries; 1000 / 20 ms gives 50
    // fps.
    EXPECT_EQ(d.frame_times_ms.size(), 120u);
    EXPECT_NEAR(d.smoothed_fps, 50.0, 1e-9);
    EXPECT_NEAR(d.average_fps(), 50.0, 1e-9);
}

} // namespace

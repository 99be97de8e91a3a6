// SIGTERM and SIGINT end the app's frame loop cleanly: the frame after the signal is the last,
// and a signal before any frame ends the loop without one.
#include <csignal>

#include <gtest/gtest.h>

#include "eng/app/app.hpp"
#include "eng/app/stop_signals.hpp"
#include "eng/ecs.hpp"

using namespace eng;

namespace {

struct Frames {
    int count = 0;
    int signal_at = 0; // the frame during which the signal arrives; 0: none
    int signal = SIGTERM;
};

void count_frame(ResMut<Frames> frames) {
    frames->count += 1;
    if (frames->count == frames->signal_at)
        std::raise(frames->signal);
}

class StopSignals : public testing::Test {
protected:
    void SetUp() override { clear_stop_signal(); }
    void TearDown() override {
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        clear_stop_signal();
    }

    // Runs the default frame loop with the signal arriving during frame `signal_at`; returns
    // the frames run, or -1 when the loop did not end with code 0 within 100 frames.
    int frames_run(int signal_at, int signal) {
        App app;
        app.add_message<AppExit>();
        app.insert_resource(Frames{0, signal_at, signal});
        app.add_systems(Update, count_frame);
        // A loop that no signal ends stops here, so that a failure cannot hang the test.
        app.add_systems(Last, [](ResMut<Frames> f, MessageWriter<AppExit> exit) {
            if (f->count >= 100)
                exit.send(AppExit{7});
        });
        const int code = app.run();
        return code == 0 ? app.world().resource<const Frames>().count : -1;
    }
};

TEST_F(StopSignals, TheFrameAfterTheSignalIsTheLast) {
    catch_stop_signals();
    for (const int signal : {SIGTERM, SIGINT}) {
        clear_stop_signal();
        EXPECT_EQ(frames_run(3, signal), 4) << signal;
    }
}

TEST_F(StopSignals, ASignalBeforeTheFirstFrameRunsNone) {
    catch_stop_signals();
    std::raise(SIGTERM);
    EXPECT_TRUE(stop_signal_received());
    EXPECT_EQ(frames_run(0, SIGTERM), 0);
}

TEST_F(StopSignals, ASignalStartedIgnoredStaysIgnored) {
    std::signal(SIGINT, SIG_IGN);
    catch_stop_signals();
    std::raise(SIGINT);
    EXPECT_FALSE(stop_signal_received());
}

} // namespace

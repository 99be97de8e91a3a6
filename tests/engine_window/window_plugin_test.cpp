// The window in the app: PrimaryWindow reads as changed only when something about the window
// did change.

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "eng/ecs.hpp"
#include "eng/window/window_plugin.hpp"

using namespace eng;

namespace {

// Whether PrimaryWindow read as changed, frame by frame.
struct ChangeLog {
    std::vector<bool> changed;
};

void note_changes(Res<PrimaryWindow> primary, ResMut<ChangeLog> log) {
    log->changed.push_back(primary.is_changed());
}

TEST(WindowPlugin, FramesWithoutWindowChangesLeavePrimaryWindowUnchanged) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display (run under xvfb-run)";
    App app;
    WindowPlugin window;
    window.primary.width = 64;
    window.primary.height = 48;
    window.primary.visible = false;
    app.add_plugins(CorePlugins{}, window);
    const auto* handle = app.world().get_resource<const WindowHandle>();
    if (handle == nullptr || !handle->window)
        GTEST_SKIP() << "no window here";
    app.insert_resource(ChangeLog{});
    app.add_systems(Update, note_changes);
    auto frame = [&] {
        pump_window_events(app.world(), *handle->window);
        app.update();
    };
    // The first frames may still see the window settle; after that nothing moves.
    for (int i = 0; i < 8; ++i)
        frame();
    const std::vector<bool>& changed = app.world().resource<const ChangeLog>().changed;
    ASSERT_EQ(changed.size(), 8u);
    EXPECT_TRUE(changed[0]) << "a new resource reads as changed";
    EXPECT_EQ(std::vector<bool>(changed.end() - 3, changed.end()), std::vector<bool>(3, false));

    // A write by the game still shows.
    app.world().resource_mut<PrimaryWindow>()->title = "renamed";
    frame();
    EXPECT_TRUE(app.world().resource<const ChangeLog>().changed.back());
    frame();
    EXPECT_FALSE(app.world().resource<const ChangeLog>().changed.back());
}

} // namespace

// Input messages injected into an app reach InputState the same frame; losing focus releases
// what was held.

#include <gtest/gtest.h>

#include "eng/ecs.hpp"
#include "eng/input/input_plugin.hpp"
#include "eng/window/window_event.hpp"

using namespace eng;

// Messages are sent before each update, so that update must already show them. The state is
// fetched again after every update, and the three stages build on each other: press, hold, lose
// focus.
TEST(InputPlugin, InjectedMessagesDriveTheState) {
    App app;
    app.add_plugins(CorePlugins{}, InputPlugin{});
    app.world().send(InputEvent{KeyboardInput{KeyCode::KeyA, ButtonState::Pressed}});
    app.world().send(InputEvent{MouseButtonInput{MouseButton::Right, ButtonState::Pressed}});
    app.world().send(InputEvent{PinchGesture{0.25f}});
    app.update();
    const InputState& in = app.world().resource<const InputState>();
    EXPECT_TRUE(in.keys.just_pressed(KeyCode::KeyA));
    EXPECT_TRUE(in.mouse_buttons.pressed(MouseButton::Right));
    ASSERT_EQ(in.pinches.size(), 1u);

    // Nothing new is sent: the key stays held, while the just-pressed mark and the pinch last one
    // frame.
    app.update();
    EXPECT_TRUE(app.world().resource<const InputState>().keys.pressed(KeyCode::KeyA));
    EXPECT_FALSE(app.world().resource<const InputState>().keys.just_pressed(KeyCode::KeyA)) << "read once";
    EXPECT_TRUE(app.world().resource<const InputState>().pinches.empty());

    // No release is sent for the key or button, so losing focus alone must let them go, and the
    // key counts as just released.
    app.world().send(WindowFocused{false});
    app.update();
    const InputState& after = app.world().resource<const InputState>();
    EXPECT_FALSE(after.keys.pressed(KeyCode::KeyA));
    EXPECT_TRUE(after.keys.just_released(KeyCode::KeyA));
    EXPECT_FALSE(after.mouse_buttons.pressed(MouseButton::Right));
}

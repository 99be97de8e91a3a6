// Held, just-pressed and just-released state across frames, and what one frame accumulates.

#include <gtest/gtest.h>

#include "eng/input/input_state.hpp"

using namespace eng;

TEST(InputState, KeysAcrossFrames) {
    InputState in;
    apply_input_event(in, KeyboardInput{KeyCode::KeyW, ButtonState::Pressed});
    EXPECT_TRUE(in.keys.pressed(KeyCode::KeyW));
    EXPECT_TRUE(in.keys.just_pressed(KeyCode::KeyW));
    begin_input_frame(in);
    // Key repeat sends more presses; it stays held but is not "just pressed" again.
    apply_input_event(in, KeyboardInput{KeyCode::KeyW, ButtonState::Pressed});
    EXPECT_TRUE(in.keys.pressed(KeyCode::KeyW));
    EXPECT_FALSE(in.keys.just_pressed(KeyCode::KeyW));
    begin_input_frame(in);
    apply_input_event(in, KeyboardInput{KeyCode::KeyW, ButtonState::Released});
    EXPECT_FALSE(in.keys.pressed(KeyCode::KeyW));
    EXPECT_TRUE(in.keys.just_released(KeyCode::KeyW));
    begin_input_frame(in);
    EXPECT_FALSE(in.keys.just_released(KeyCode::KeyW));
    // A press and release inside one frame still counts as both.
    apply_input_event(in, KeyboardInput{KeyCode::Space, ButtonState::Pressed});
    apply_input_event(in, KeyboardInput{KeyCode::Space, ButtonState::Released});
    EXPECT_TRUE(in.keys.just_pressed(KeyCode::Space));
    EXPECT_TRUE(in.keys.just_released(KeyCode::Space));
    EXPECT_FALSE(in.keys.pressed(KeyCode::Space));
    // Releasing a key that was never held is not a release.
    apply_input_event(in, KeyboardInput{KeyCode::KeyQ, ButtonState::Released});
    EXPECT_FALSE(in.keys.just_released(KeyCode::KeyQ));
}

TEST(InputState, ModifiersFromEitherSide) {
    InputState in;
    apply_input_event(in, KeyboardInput{KeyCode::ShiftRight, ButtonState::Pressed});
    apply_input_event(in, KeyboardInput{KeyCode::ControlLeft, ButtonState::Pressed});
    EXPECT_EQ(current_modifiers(in.keys), (Modifiers{true, true, false, false}));
}

TEST(InputState, FrameAccumulatesMotionScrollAndGestures) {
    InputState in;
    apply_input_event(in, MouseMotion{{3, -1}});
    apply_input_event(in, MouseMotion{{2, 4}});
    apply_input_event(in, MouseWheel{MouseScrollUnit::Line, 0, 1});
    apply_input_event(in, MouseWheel{MouseScrollUnit::Line, 0, 2});
    apply_input_event(in, PinchGesture{0.5f});
    apply_input_event(in, PinchGesture{-1.0f});
    apply_input_event(in, RotationGesture{12.0f});
    apply_input_event(in, CursorMoved{{10, 20}});
    EXPECT_EQ(in.mouse_motion, glm::vec2(5, 3));
    EXPECT_EQ(in.scroll.unit, MouseScrollUnit::Line);
    EXPECT_EQ(in.scroll.delta, glm::vec2(0, 3));
    ASSERT_EQ(in.pinches.size(), 2u);
    EXPECT_EQ(in.pinches[1].value, -1.0f);
    EXPECT_EQ(in.rotations.size(), 1u);

    // Pixels after lines: the unit changes and the line amount is dropped.
    apply_input_event(in, MouseWheel{MouseScrollUnit::Pixel, 4, 6});
    EXPECT_EQ(in.scroll.unit, MouseScrollUnit::Pixel);
    EXPECT_EQ(in.scroll.delta, glm::vec2(4, 6));

    begin_input_frame(in);
    EXPECT_EQ(in.mouse_motion, glm::vec2(0));
    EXPECT_EQ(in.scroll.delta, glm::vec2(0));
    EXPECT_TRUE(in.pinches.empty());
    EXPECT_EQ(in.cursor_position, glm::vec2(10, 20)) << "the cursor stays where it was";
    apply_input_event(in, CursorLeft{});
    EXPECT_FALSE(in.cursor_position.has_value());
}

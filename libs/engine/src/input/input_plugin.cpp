/*
 * Updates InputState once per PreUpdate: it begins the frame, handles focus loss, then applies the
 * input events in turn.
 */
#include "eng/input/input_plugin.hpp"

#include "eng/ecs/system_param.hpp"
#include "eng/window/window_event.hpp"

namespace eng {
namespace {

void update_input_state(ResMut<InputState> input, MessageReader<InputEvent> events,
                        MessageReader<WindowFocused> focus) {
    InputState& in = *input;
    begin_input_frame(in);
    focus.each([&](const WindowFocused& f) {
        if (!f.focused) {
            // A key let go while another window has focus may send no release here and would
            // otherwise stay held.
            in.keys.release_all();
            in.mouse_buttons.release_all();
        }
    });
    events.each([&](const InputEvent& e) { apply_input_event(in, e); });
}

} // namespace

void InputPlugin::build(App& app) {
    app.add_message<InputEvent>();
    app.add_message<WindowFocused>();
    app.init_resource<InputState>();
    app.add_systems(PreUpdate, update_input_state).named("update_input_state").in_set(InputSet{});
}

} // namespace eng

#pragma once
// The window in the app: opens the primary window, runs the frame loop (poll events, update,
// present) and mirrors the window's state into the `PrimaryWindow` resource.
//
// Messages sent each frame: WindowFocused, WindowCloseRequested, WindowResized and every
// InputEvent (see input/input_plugin.hpp). With `exit_on_close` a close request sends AppExit.

#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "eng/app/app.hpp"
#include "eng/window/window.hpp"

namespace eng {

// What the game reads and writes about the window. Writes to `title`, `mode`, `present_mode`
// and `scale_factor_override` are applied to the window at the end of the frame; the sizes and
// the focus flag are refreshed from the window at the start of every frame.
struct PrimaryWindow {
    std::string title;
    WindowMode mode = WindowMode::Windowed;
    PresentMode present_mode = PresentMode::AutoVsync;
    std::optional<float> scale_factor_override;
    glm::uvec2 physical_size{0}; // 0 × 0 while minimised
    glm::vec2 logical_size{0.0f};
    float scale_factor = 1.0f;
    bool focused = false;
};

// Owns the platform window (and with it the GL context).
struct WindowHandle {
    std::shared_ptr<Window> window;
};

// In place of WindowHandle when the window or its GL context could not be made: what failed,
// for the program to report. The app then has no frame loop of the window; a program that needs
// the window stops rather than run.
struct WindowOpenFailed {
    std::string reason;
};

struct WindowPlugin {
    WindowSettings primary;
    bool exit_on_close = true;
    void build(App& app);
};

// Refreshes PrimaryWindow from the window and sends the polled events as messages.
void pump_window_events(World& world, Window& window);

} // namespace eng

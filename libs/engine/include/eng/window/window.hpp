#pragma once
// The one program window and its OpenGL 3.3 core context.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "eng/input/input_event.hpp"
#include "eng/window/window_event.hpp"
#include "eng/window/window_settings.hpp"
#include "ew/core/result.hpp"

struct SDL_Window;

namespace eng {

// Events collected by one poll, in arrival order.
struct PolledEvents {
    std::vector<InputEvent> input;
    std::vector<WindowEvent> window;
};

class Window {
public:
    // Opens the window and makes its GL context current on the calling thread.
    static ew::Result<std::unique_ptr<Window>, std::string> open(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Size of the drawable area in physical pixels; 0 × 0 while minimised.
    glm::uvec2 physical_size() const;
    // Physical size divided by the scale factor.
    glm::vec2 logical_size() const;
    // The override when one is set, otherwise what the desktop reports (drawable / window
    // size), never below a small positive value.
    float scale_factor() const;
    bool focused() const;
    bool minimised() const;

    void set_title(const std::string& title);
    void set_mode(WindowMode mode);
    void set_present_mode(PresentMode mode);
    void set_scale_factor_override(std::optional<float> scale);
    // Resizes the windowed-mode window to a logical size.
    void set_logical_size(glm::uvec2 size);
    const WindowSettings& settings() const { return settings_; }

    // Drains the platform's event queue.
    PolledEvents poll_events();
    void swap_buffers();

private:
    Window() = default;
    glm::uvec2 window_points() const;

    SDL_Window* window_ = nullptr;
    void* gl_context_ = nullptr;
    WindowSettings settings_;
    bool focused_ = false;
};

} // namespace eng

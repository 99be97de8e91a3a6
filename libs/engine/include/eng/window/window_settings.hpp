#pragma once
// How the window is opened.

#include <cstdint>
#include <optional>
#include <string>

namespace eng {

enum class PresentMode : std::uint8_t { AutoVsync, AutoNoVsync };

enum class WindowMode : std::uint8_t { Windowed, BorderlessFullscreen };

struct WindowSettings {
    std::string title = "Window";
    // Logical size in windowed mode (physical pixels = logical × scale factor).
    std::uint32_t width = 1280;
    std::uint32_t height = 720;
    // Replaces the scale factor that the desktop reports (e.g. 2.0 on a high-density screen).
    std::optional<float> scale_factor_override;
    PresentMode present_mode = PresentMode::AutoVsync;
    WindowMode mode = WindowMode::Windowed;
    // Tests and off-screen tools open a hidden window only to own a GL context.
    bool visible = true;
    bool resizable = true;
};

} // namespace eng

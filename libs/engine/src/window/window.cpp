/*
 * Opens an SDL window with an OpenGL 3.3 core context, answers questions about its size and scale,
 * and turns SDL's event queue into the engine's window and input events. Three units meet here:
 * window points for SDL's window size and cursor, physical pixels for the drawable, and logical
 * pixels, which are physical pixels divided by scale_factor(). settings_ keeps the last requested
 * values, while focused_ is read once at opening and then follows the events, so it is only as
 * fresh as the last poll_events call.
 */
#include "eng/window/window.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "eng/window/software_gl_threads.hpp"
#include "sdl_key_map.hpp"

namespace eng {
namespace {

// Lower limit for scale_factor(), so that an override of zero or less does not make logical_size()
// divide by zero or turn negative.
constexpr float kMinScale = 0.1f;

ew::Result<ew::Unit, std::string> init_video() {
    // A video subsystem that is already running is left alone, so opening another window does not
    // initialise it twice.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return ew::err(std::string("SDL video init failed: ") + SDL_GetError());
    return ew::Unit{};
}

Uint32 window_flags(const WindowSettings& s) {
    // High-DPI is requested, so the drawable may hold more pixels than the window has points;
    // scale_factor() measures that ratio.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= s.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (s.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (s.mode == WindowMode::BorderlessFullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    return flags;
}

// Rounds to the nearest point: 1280 at scale 1.5 asks for 1920. The minimum of 1 keeps a zero size
// from reaching SDL.
int to_points(std::uint32_t logical, float scale) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(logical) * scale)));
}

// SDL falls back to a window nobody can see when it finds no display. That is only wanted when
// asked for by name (SDL_VIDEODRIVER, or the hint set in code).
ew::Result<ew::Unit, std::string> check_display() {
    // Has to run after init_video, since SDL has no current driver before that.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (name != "offscreen" && name != "dummy")
        return ew::Unit{};
    // SDL_GetHint also looks at the environment variable of the same name, so this one test covers
    // both ways of asking.
    if (SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr)
        return ew::Unit{};
    return ew::err("no display to open it on (SDL found none and fell back to its " + name +
                   " video driver; set SDL_VIDEODRIVER=" + name + " to run without a display)");
}

// "<major>.<minor>" leads the version text of desktop GL ("3.0 Mesa 22.3.6").
bool at_least_3_3(const char* version) {
    // A null text, or one that does not begin with two numbers, counts as too old. "3.2" fails,
    // while "3.3" and "4.0" pass.
    int major = 0, minor = 0;
    if (version == nullptr || std::sscanf(version, "%d.%d", &major, &minor) != 2)
        return false;
    return major > 3 || (major == 3 && minor >= 3);
}

// Needs a current context, so both callers make theirs current first.
const char* current_gl_version() {
    return reinterpret_cast<const char*>(glGetString(GL_VERSION));
}

// The OpenGL version the driver offers when asked for no particular one, for the message when
// the context the engine needs cannot be made; the probe's context is gone again on return.
std::string offered_gl_version(SDL_Window* window) {
    // Clears the 3.3 core request; otherwise the probe would ask for the same context that has
    // just been refused.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GLContext probe = SDL_GL_CreateContext(window);
    if (!probe)
        return std::string("no OpenGL context at all (") + SDL_GetError() + ")";
    SDL_GL_MakeCurrent(window, probe);
    const char* version = current_gl_version();
    // The version text belongs to the driver, so it is copied before the probe's context is
    // deleted.
    std::string out = version ? std::string("OpenGL ") + version : "an OpenGL of unknown version";
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(probe);
    return out;
}

} // namespace

ew::Result<std::unique_ptr<Window>, std::string> Window::open(const WindowSettings& settings) {
    // Software GL reads its thread count when SDL first loads it.
    choose_software_gl_threads();
    EW_TRY(init_video());
    EW_TRY(check_display());
    // SDL picks the pixel format while creating the window, so the attributes must be set before
    // that and not just before the context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 1);

    // Every return from here on destroys w if it fails, and the destructor tests each handle, so a
    // window without a context is still cleaned up.
    std::unique_ptr<Window> w(new Window());
    w->settings_ = settings;
    // X11 has no separate point and pixel sizes, so an override scale enlarges the window.
    const float scale = settings.scale_factor_override.value_or(1.0f);
    w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  to_points(settings.width, scale), to_points(settings.height, scale),
                                  window_flags(settings));
    if (!w->window_) {
        // Some X servers refuse an sRGB-capable visual; try once without it.
        SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 0);
        w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      to_points(settings.width, scale), to_points(settings.height, scale),
                                      window_flags(settings));
    }
    if (!w->window_)
        return ew::err(std::string("window creation failed: ") + SDL_GetError());
    w->gl_context_ = SDL_GL_CreateContext(w->window_);
    if (!w->gl_context_) {
        // The message is copied first because the SDL calls in offered_gl_version can overwrite
        // it.
        const std::string why = SDL_GetError();
        return ew::err("the OpenGL 3.3 core context could not be made (" + why + "); the driver offers " +
                       offered_gl_version(w->window_));
    }
    // Both the version query and the swap interval below act on the current context.
    SDL_GL_MakeCurrent(w->window_, w->gl_context_);
    // A driver may hand out an older context than asked for rather than refuse.
    if (const char* version = current_gl_version(); !at_least_3_3(version))
        return ew::err(std::string("OpenGL 3.3 is needed; the driver offers OpenGL ") +
                       (version ? version : "of unknown version"));
    w->set_present_mode(settings.present_mode);
    // Starting value only; from now on the focus events in poll_events keep it up to date.
    w->focused_ = (SDL_GetWindowFlags(w->window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
    return w;
}

Window::~Window() {
    // The context goes first, while the window it was made for still exists.
    if (gl_context_)
        SDL_GL_DeleteContext(gl_context_);
    if (window_)
        SDL_DestroyWindow(window_);
}

bool Window::minimised() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

// A minimised window reports zero whatever the drawable size is, so callers can use zero to mean
// there is nothing to draw on. logical_size() is then zero too.
glm::uvec2 Window::physical_size() const {
    if (minimised())
        return glm::uvec2(0);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return glm::uvec2(static_cast<unsigned>(std::max(w, 0)), static_cast<unsigned>(std::max(h, 0)));
}

glm::uvec2 Window::window_points() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return glm::uvec2(static_cast<unsigned>(std::max(w, 0)), static_cast<unsigned>(std::max(h, 0)));
}

// An override wins. Otherwise the scale is drawable pixels per window point, 2560 / 1280 = 2 for
// example, or 1 when either width is zero.
float Window::scale_factor() const {
    if (settings_.scale_factor_override)
        return std::max(*settings_.scale_factor_override, kMinScale);
    const glm::uvec2 points = window_points();
    int dw = 0, dh = 0;
    // Asks SDL directly because physical_size() gives zero while minimised, which would push the
    // scale to 1.
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    if (points.x == 0 || dw <= 0)
        return 1.0f;
    return std::max(static_cast<float>(dw) / static_cast<float>(points.x), kMinScale);
}

glm::vec2 Window::logical_size() const {
    return glm::vec2(physical_size()) / scale_factor();
}

bool Window::focused() const {
    return focused_;
}

void Window::set_title(const std::string& title) {
    settings_.title = title;
    SDL_SetWindowTitle(window_, title.c_str());
}

void Window::set_mode(WindowMode mode) {
    settings_.mode = mode;
    // Desktop fullscreen covers the screen without changing its video mode; the flag 0 goes back
    // to a normal window.
    SDL_SetWindowFullscreen(window_,
                            mode == WindowMode::BorderlessFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::set_present_mode(PresentMode mode) {
    settings_.present_mode = mode;
    if (mode == PresentMode::AutoVsync) {
        // Adaptive sync first, plain vsync when the driver has no adaptive mode.
        if (SDL_GL_SetSwapInterval(-1) != 0)
            SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
}

void Window::set_scale_factor_override(std::optional<float> scale) {
    settings_.scale_factor_override = scale;
    // Resizing keeps the logical size while the scale changes: 1280x720 going from 1 to 1.5
    // becomes 1920x1080 points. The stored size is the last one requested in code; poll_events
    // does not update it when the user drags the border.
    set_logical_size(glm::uvec2(settings_.width, settings_.height));
}

void Window::set_logical_size(glm::uvec2 size) {
    settings_.width = size.x;
    settings_.height = size.y;
    const float scale = settings_.scale_factor_override.value_or(1.0f);
    SDL_SetWindowSize(window_, to_points(size.x, scale), to_points(size.y, scale));
}

void Window::swap_buffers() {
    SDL_GL_SwapWindow(window_);
}

PolledEvents Window::poll_events() {
    PolledEvents out;
    // Scale and sizes are read once, before the loop, so every cursor position in the batch uses
    // the same factor, even if a resize is among the events. With an override of 1.5 and 1920
    // points for 1920 pixels the factor is 1 / 1.5, so a cursor at 960 is reported at 640. A
    // minimised window has no pixels and uses 1.
    const float scale = scale_factor();
    const glm::uvec2 points = window_points();
    const glm::uvec2 pixels = physical_size();
    // Cursor positions arrive in window points; the engine speaks logical pixels.
    const float points_to_logical = points.x > 0 && pixels.x > 0
                                        ? static_cast<float>(pixels.x) / static_cast<float>(points.x) / scale
                                        : 1.0f;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            out.window.push_back(WindowCloseRequested{});
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused_ = true;
                out.window.push_back(WindowFocused{true});
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                focused_ = false;
                out.window.push_back(WindowFocused{false});
                break;
            case SDL_WINDOWEVENT_CLOSE:
                // SDL also queues SDL_QUIT when the last window is closed, so one click can yield
                // two close requests in a batch; handling them must tolerate the repeat.
                out.window.push_back(WindowCloseRequested{});
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_RESTORED:
                // Reads the size now rather than from the event, so minimising reports zero and
                // restoring reports the real size again.
                out.window.push_back(WindowResized{physical_size()});
                break;
            case SDL_WINDOWEVENT_LEAVE:
                out.input.push_back(CursorLeft{});
                break;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // SDL repeats SDL_KEYDOWN while a key is held, and the repeats are passed on, so
            // several Pressed can come before one Released.
            out.input.push_back(
                KeyboardInput{key_from_scancode(e.key.keysym.scancode),
                              e.type == SDL_KEYDOWN ? ButtonState::Pressed : ButtonState::Released});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            out.input.push_back(MouseButtonInput{mouse_button_from_sdl(e.button.button),
                                                 e.type == SDL_MOUSEBUTTONDOWN ? ButtonState::Pressed
                                                                               : ButtonState::Released});
            break;
        case SDL_MOUSEMOTION:
            // One SDL event yields two: the relative motion as SDL gives it, without the logical
            // scaling, and then the cursor position in logical pixels.
            out.input.push_back(
                MouseMotion{glm::vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel))});
            out.input.push_back(
                CursorMoved{glm::vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)) *
                            points_to_logical});
            break;
        case SDL_MOUSEWHEEL: {
            // With flipped ("natural") scrolling SDL reports the opposite sign; multiplying by -1
            // gives one meaning to the direction on every setup.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            out.input.push_back(
                MouseWheel{MouseScrollUnit::Line, e.wheel.preciseX * flip, e.wheel.preciseY * flip});
            break;
        }
        case SDL_MULTIGESTURE:
            // SDL2 reports touch gestures as distance and angle changes in one event.
            if (e.mgesture.dDist != 0.0f)
                out.input.push_back(PinchGesture{e.mgesture.dDist});
            // SDL gives the angle in radians and the event carries degrees, so 0.1 becomes about
            // 5.73. A gesture that changes both distance and angle produces two events.
            if (e.mgesture.dTheta != 0.0f)
                out.input.push_back(RotationGesture{e.mgesture.dTheta * 57.29578f});
            break;
        default:
            break;
        }
    }
    return out;
}

} // namespace eng

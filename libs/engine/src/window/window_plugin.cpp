/*
 * Opens the primary window and keeps it and the PrimaryWindow resource in step in both directions.
 * Each pass of the runner polls the window, copies its sizes, scale and focus into the resource,
 * sends the polled events as messages, runs one update and then swaps buffers. During the update,
 * apply_window_changes carries the title, the modes and the scale override the other way, from the
 * resource to the window.
 */
#include "eng/window/window_plugin.hpp"

#include "eng/diagnostics/log.hpp"
#include "eng/ecs/system_param.hpp"

namespace eng {
namespace {

void mirror_state(PrimaryWindow& p, const Window& w) {
    p.physical_size = w.physical_size();
    p.logical_size = w.logical_size();
    p.scale_factor = w.scale_factor();
    p.focused = w.focused();
}

// Compares through read() and calls write() only on a difference, since write() is what marks the
// resource changed.
template <class T>
void write_if_different(Mut<PrimaryWindow>& p, T PrimaryWindow::*field, const T& value) {
    if (!(p.read().*field == value))
        p.write().*field = value;
}

// Like mirror_state, but marks the resource changed only when the window's state moved, so
// readers that watch PrimaryWindow do not wake every frame.
void refresh_state(Mut<PrimaryWindow> p, const Window& w) {
    write_if_different(p, &PrimaryWindow::physical_size, w.physical_size());
    write_if_different(p, &PrimaryWindow::logical_size, w.logical_size());
    write_if_different(p, &PrimaryWindow::scale_factor, w.scale_factor());
    write_if_different(p, &PrimaryWindow::focused, w.focused());
}

// Applies what the game changed in PrimaryWindow.
void apply_window_changes(Res<PrimaryWindow> primary, Res<WindowHandle> handle) {
    if (!primary.is_changed() || !handle->window)
        return;
    Window& w = *handle->window;
    const WindowSettings& s = w.settings();
    // Each field is compared with the window's own settings because refresh_state also marks the
    // resource changed, for example after a resize, and that alone must not set the title or mode
    // again.
    if (primary->title != s.title)
        w.set_title(primary->title);
    if (primary->mode != s.mode)
        w.set_mode(primary->mode);
    if (primary->present_mode != s.present_mode)
        w.set_present_mode(primary->present_mode);
    if (primary->scale_factor_override != s.scale_factor_override)
        w.set_scale_factor_override(primary->scale_factor_override);
}

void exit_on_close_request(MessageReader<WindowCloseRequested> requests, MessageWriter<AppExit> exit) {
    if (!requests.is_empty()) {
        // Clearing the batch means that several close requests read together send a single
        // AppExit, with code 0.
        requests.clear();
        exit.send(AppExit{0});
    }
}

} // namespace

void pump_window_events(World& world, Window& window) {
    PolledEvents events = window.poll_events();
    // The state is refreshed before the events go out, so a system that reads a resize message
    // already finds the new size in PrimaryWindow.
    if (Mut<PrimaryWindow> p = world.resource_mut<PrimaryWindow>())
        refresh_state(std::move(p), window);
    for (InputEvent& e : events.input)
        world.send(std::move(e));
    for (WindowEvent& e : events.window)
        std::visit([&](auto& m) { world.send(m); }, e);
}

void WindowPlugin::build(App& app) {
    app.add_message<WindowFocused>();
    app.add_message<WindowCloseRequested>();
    app.add_message<WindowResized>();
    app.add_message<InputEvent>();
    app.add_message<AppExit>();
    auto opened = Window::open(primary);
    if (!opened.ok()) {
        // Reported to the program rather than logged: the game stops with it, a tool may go on
        // headless, running its schedules with nothing shown.
        app.insert_resource(WindowOpenFailed{opened.error()});
        // The messages are registered by now, but PrimaryWindow, WindowHandle, the systems and the
        // runner are not added.
        return;
    }
    std::shared_ptr<Window> window = std::move(opened).value();
    PrimaryWindow state;
    state.title = primary.title;
    state.mode = primary.mode;
    state.present_mode = primary.present_mode;
    state.scale_factor_override = primary.scale_factor_override;
    mirror_state(state, *window);
    app.insert_resource(state);
    app.insert_resource(WindowHandle{window});
    app.add_systems(Last, apply_window_changes).named("apply_window_changes");
    if (exit_on_close)
        app.add_systems(PreUpdate, exit_on_close_request).named("exit_on_close_request");
    app.set_runner([](App& a) {
        for (;;) {
            if (a.stop_signal_ends_now())
                return 0;
            auto* handle = a.world().get_resource<WindowHandle>();
            if (handle && handle->window)
                pump_window_events(a.world(), *handle->window);
            a.update();
            if (auto code = a.exit_requested())
                return *code;
            // Reached only when no exit was requested, so the update that ends the loop swaps no
            // buffers.
            if (handle && handle->window)
                handle->window->swap_buffers();
        }
    });
}

} // namespace eng

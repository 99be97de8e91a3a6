/*
 * Derives the window mode from the settings and applies it when they change.
 */
#include "ui/window_mode.hpp"

#include "eng/ecs/world.hpp"

namespace ew {

eng::WindowMode wanted_window_mode(const GameSettings& settings) {
    return settings.fullscreen ? eng::WindowMode::BorderlessFullscreen : eng::WindowMode::Windowed;
}

void apply_window_mode(eng::World& world) {
    const auto* settings = world.get_resource<const GameSettings>();
    if (settings == nullptr || !world.resource_changed<GameSettings>())
        return;
    eng::Mut<eng::PrimaryWindow> window = world.resource_mut<eng::PrimaryWindow>();
    const eng::WindowMode wanted = wanted_window_mode(*settings);
    // Compared through get() first, so the window is written only for a real switch, and not at
    // all if it is absent.
    if (window && window.get().mode != wanted)
        window->mode = wanted;
}

} // namespace ew

/*
 * Takes the program from start-up to its exit code: start-up data is prepared, the engine's
 * plugins are added, the window is checked, and the game's own steps run on top before the main
 * loop starts. Failure to open the window travels as a resource in the app's world, which both the
 * plugin setup and the caller look up. Start-up errors go to stderr and end with exit code 1.
 */
#include "shell/app_assembly.hpp"

#include <cstdio>

#include "eng/app/app.hpp"
#include "eng/app/stop_signals.hpp"
#include "eng/assets/asset_plugin.hpp"
#include "eng/audio/audio_plugin.hpp"
#include "eng/diagnostics/log.hpp"
#include "eng/input/input_plugin.hpp"
#include "eng/render/render_plugin.hpp"
#include "eng/scene/scene_plugin.hpp"
#include "eng/ui/ui_plugin.hpp"
#include "eng/window/window_plugin.hpp"
#include "shell/assembly_steps.hpp"
#include "shell/ui_window_link.hpp"
#include "shell/window_settings.hpp"

namespace ew {

// With open_window off, the window, input, render and window link plugins are left out, while
// assets, scene, UI and audio are still added. On a failed window the app stays part-built, so the
// caller must look for WindowOpenFailed before using it.
void add_default_facilities(eng::App& app, const FacilityOptions& options) {
    app.add_plugins(eng::CorePlugins{});
    if (options.open_window) {
        app.add_plugins(eng::WindowPlugin{options.window});
        // Without the window the program stops; nothing more is worth building.
        if (app.world().has_resource<eng::WindowOpenFailed>())
            return;
        app.add_plugins(eng::InputPlugin{});
    }
    app.add_plugins(eng::AssetPlugin{options.asset_folder});
    if (options.open_window)
        app.add_plugins(eng::RenderPlugin{});
    app.add_plugins(eng::ScenePlugin{});
    app.add_plugins(eng::ui::UiPlugin{});
    if (options.open_window)
        app.add_plugins(UiWindowLinkPlugin{});
    // Audio is added either way and is told whether there is a window.
    app.add_plugins(eng::AudioPlugin{options.open_window});
}

void assemble_game(eng::App& app, StartupData data) {
    // Warnings gathered before the app existed are logged now that there is a world to log to,
    // ahead of anything the assembly steps report.
    if (data.window_warning)
        eng::log_warn(app.world(), *data.window_warning);
    for (const std::string& warning : data.save_warnings)
        eng::log_warn(app.world(), warning);
    run_assembly_steps(app, data);
}

Result<Unit, std::string> build_game_app(GameApp& game, StartupData data) {
    // Settings are read from data here, before it is moved into assemble_game below.
    add_default_facilities(game.app, FacilityOptions{primary_window_settings(data.resolution, data.bench),
                                                     data.asset_folder, true});
    // Has to come before assemble_game, since after a failed window the later plugins were never
    // added.
    if (const auto* failed = game.app.world().get_resource<const eng::WindowOpenFailed>())
        return err("Could not open the game window: " + failed->reason);
    // The window stays at its initial value if no handle was published.
    if (const auto* handle = game.app.world().get_resource<const eng::WindowHandle>())
        game.window = handle->window;
    assemble_game(game.app, std::move(data));
    return Unit{};
}

int run_game() {
    // Before anything else, so that a stop during start-up ends the program cleanly too.
    eng::catch_stop_signals();
    auto startup = prepare_startup();
    if (!startup.ok()) {
        std::fprintf(stderr, "%s\n", startup.error().c_str());
        return 1;
    }
    GameApp game;
    if (auto built = build_game_app(game, std::move(startup).value()); !built.ok()) {
        std::fprintf(stderr, "%s\n", built.error().c_str());
        return 1;
    }
    // From here the exit code is whatever the app's run returns.
    return game.app.run();
}

} // namespace ew

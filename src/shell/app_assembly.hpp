#pragma once
// Building the one application of the program from what start-up produced.

#include <memory>
#include <string>

#include "eng/window/window_settings.hpp"
#include "ew/core/result.hpp"
#include "startup/startup_data.hpp"

#include "eng/app/app.hpp"

namespace eng {
class Window;
}

namespace ew {

struct FacilityOptions {
    eng::WindowSettings window;
    std::string asset_folder;
    bool open_window = true; // false: headless (tests), no window, input, renderer or sound device
};

// The engine's default facilities: time and transforms, assets from the asset folder, scenes and
// animation, UI, sound, and (unless headless) the window with its frame loop, input and the
// renderer. When the window cannot be opened only the core and the window's failure are added.
// A failing system is logged as a warning and the frame goes on: that is the engine's own
// handling, nothing to set here.
void add_default_facilities(eng::App& app, const FacilityOptions& options);

// Logs start-up's warnings (the window values', then the save's), then adds the game's plugins,
// state, resources and systems (assembly_steps.hpp).
void assemble_game(eng::App& app, StartupData data);

// The program's application with its window. The window, and with it the GL context, is
// released after the application, so that every GL object the application holds is deleted
// while the context still exists.
struct GameApp {
    std::shared_ptr<eng::Window> window;
    eng::App app;
};

// The application of the program from start-up's values: the default facilities with the
// window of start-up's settings, then the game. Fails with the message to stop with when the
// window cannot be opened.
Result<Unit, std::string> build_game_app(GameApp& game, StartupData data);

// The whole program: start-up, assembly and the frame loop. Returns the exit status.
int run_game();

} // namespace ew

#pragma once
// The real game, assembled from the shipped configuration in a hidden window, for the tests that
// play or show a level and save what the window or the board camera shows for a person to look at.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "battle/scene_view.hpp"
#include "eng/app/app.hpp"
#include "eng/app/state.hpp"
#include "eng/ecs/query.hpp"
#include "eng/render/image.hpp"
#include "eng/render/render_plugin.hpp"
#include "eng/render/renderer.hpp"
#include "eng/window/window_plugin.hpp"
#include "save/save_data.hpp"
#include "shell/app_assembly.hpp"
#include "startup/startup_data.hpp"
#include "state/game_state.hpp"
#include "ui/level_start.hpp"
#include "ui/ui_actions.hpp"
#include "visuals/terrain/terrain_bake_systems.hpp"

namespace real_game {

// A returning player's save: the first `unlocked` levels open and the tutorial done.
inline ew::SaveData played_save(std::uint64_t unlocked) {
    ew::SaveData save;
    save.unlocked_levels = unlocked;
    save.tutorial_done = true;
    return save;
}

// Assembles the game from the shipped configuration and `save` (a new player's by default) in a
// hidden window. Empty when it runs; otherwise why the test should skip.
inline std::string open(eng::App& app, std::uint32_t width, std::uint32_t height, ew::SaveData save = {}) {
    if (std::getenv("DISPLAY") == nullptr)
        return "no display (run under xvfb-run)";
    ::setenv("EW_CAPTURE_DIR", "", 1); // never touch a real save folder
    ::setenv("XDG_CONFIG_HOME", "/nonexistent-emberwall-test", 1);
    ew::StartupData data;
    data.config = ew::load_game_config(EW_SOURCE_DIR "/config.json").value();
    data.save = std::move(save);
    data.first = ew::build_first_battle(data.config, data.save).value();
    eng::WindowSettings window;
    window.width = width;
    window.height = height;
    window.visible = false;
    ew::add_default_facilities(app, ew::FacilityOptions{window, EW_SOURCE_DIR "/assets", true});
    if (!app.world().has_resource<eng::RenderDevice>())
        return "no GL renderer here";
    ew::assemble_game(app, std::move(data));
    app.update();
    return {};
}

// The same with the first `unlocked` levels open and the tutorial done.
inline std::string open(eng::App& app, std::uint32_t width, std::uint32_t height, std::uint64_t unlocked) {
    return open(app, width, height, played_save(unlocked));
}

// Runs frames until the level's ground has baked and its scenery stands, as the loading screen
// waits; a bound keeps a broken bake from hanging the test.
// While the bake runs no frame is drawn: a frame would only take the cores from the bake's
// workers (on two cores the waiting frames cost as much as the bake). The frame after it ends
// takes the result, as in the game.
inline void wait_for_ground(eng::App& app, int frames = 4000) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    for (int i = 0; i < frames && app.world().has_resource<ew::EnvironmentBuild>();) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!app.world().resource<const ew::EnvironmentBuild>().task.done() &&
            std::chrono::steady_clock::now() < give_up)
            continue;
        app.update();
        ++i;
    }
}

// Sets a level up behind whatever screen is showing (no state change) and waits for its ground.
inline void show_level(eng::App& app, std::uint64_t level) {
    ew::start_level(app.world(), level);
    app.update();
    wait_for_ground(app);
}

// Starts a level and runs frames until its ground stands; whether the battle is under way.
inline bool play_level(eng::App& app, std::size_t level) {
    eng::World& w = app.world();
    ew::apply_ui_action(w, ew::UiAction::PlayLevel{level});
    for (int i = 0; i < 5; ++i)
        app.update();
    wait_for_ground(app, 3000);
    return w.resource<const eng::State<ew::GameState>>().current == ew::GameState::Gameplay;
}

// What the window shows now.
inline ew::Result<eng::PixelImage, std::string> window_pixels(eng::World& w) {
    const auto& primary = w.resource<const eng::PrimaryWindow>();
    return w.resource<const eng::RenderDevice>().renderer->read_pixels(eng::RenderTarget{},
                                                                       primary.physical_size);
}

// What the board camera draws (the scene without the UI over it).
inline ew::Result<eng::PixelImage, std::string> scene_pixels(eng::World& w) {
    eng::Handle<eng::Image> image;
    w.query<const ew::SceneView>().each([&](const ew::SceneView& v) { image = v.image; });
    return w.resource<const eng::RenderDevice>().read_image(image);
}

// Writes a picture to <test output>/<folder>/<name>.
inline bool save_png(const eng::PixelImage& image, const std::string& folder, const std::string& name) {
    const std::filesystem::path out = std::filesystem::path(EW_TEST_OUTPUT_DIR) / folder;
    std::filesystem::create_directories(out);
    return eng::write_png((out / name).string(), image.width, image.height, image.rgba).ok();
}

// Lets the renderer go before the window and undoes what open() set.
inline void close(eng::App& app) {
    app.world().remove_resource<eng::RenderDevice>();
    ::unsetenv("EW_CAPTURE_DIR");
}

} // namespace real_game

#pragma once
// The real program, started in-process as main() starts it (its environment, config.json and the
// save in a temporary folder) in a small window, and a player who drives it only through the
// engine's input messages: the pointer moved over a button found by its marker or its action and
// clicked, a board cell clicked through the board camera, keys pressed.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "eng/ecs/entity.hpp"
#include "eng/input/key_code.hpp"
#include "ew/sim/config/cell.hpp"
#include "shell/app_assembly.hpp"
#include "state/game_state.hpp"
#include "ui/ui_action.hpp"

namespace playthrough {

class GamePlayer {
public:
    // Starts the game with `config_home` as XDG_CONFIG_HOME. Empty when it runs; otherwise why the
    // test should skip.
    std::string start(const std::filesystem::path& config_home);
    // Lets the renderer go before the window, as the program does at its end.
    void stop();
    ~GamePlayer() { stop(); }

    eng::World& world() { return game_->app.world(); }

    // One frame; each advances the game's clock by the same step, however long the renderer takes.
    void frames(int count = 1);
    // Frames until `done` holds or `limit` frames went by; whether it holds.
    bool wait_until(const std::function<bool()>& done, int limit);

    ew::GameState state();
    // The level's ground built and the loading cover gone.
    bool ground_built();
    // In play on a built ground, with no camera shot holding the screen.
    bool battle_ready();
    // Frames until the battle is won or lost, `step` run before each; whether it was won.
    bool play_until_decided(const std::function<void()>& step, int limit);

    // The first shown button whose action satisfies `wanted`, or null.
    eng::Entity button_where(const std::function<bool(const ew::UiAction&)>& wanted);
    // The shown button carrying an action of kind A (any value), or null.
    template <class A>
    eng::Entity button_of() {
        return button_where([](const ew::UiAction& a) { return a.is<A>(); });
    }
    eng::Entity gauntlet_button(ew::GauntletAction::Kind kind,
                                std::optional<std::size_t> index = std::nullopt);
    // The first shown entity with marker M, or null.
    template <class M>
    eng::Entity marked() {
        eng::Entity found = eng::Entity::null();
        world().query<eng::Entity, eng::With<M>>().each([&](eng::Entity e) {
            if (found.is_null() && shown(e))
                found = e;
        });
        return found;
    }
    bool shown(eng::Entity e);

    // Moves the pointer to the middle of the entity's laid-out box and clicks; false when it has
    // no box.
    bool click(eng::Entity e);
    // Moves the pointer over the cell's centre as the board camera sees it and clicks; false when
    // the cell is off screen.
    bool click_cell(ew::sim::Cell cell);
    void press_key(eng::KeyCode key);

    // Writes what the window shows to <test output>/playthrough/<name>.png.
    bool screenshot(const std::string& name);

private:
    void pointer_to(glm::vec2 at);
    void left_button();

    std::unique_ptr<ew::GameApp> game_;
};

} // namespace playthrough

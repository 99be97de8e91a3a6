#include "ui/ui_actions.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "eng/app/app.hpp"
#include "eng/app/state.hpp"
#include "eng/diagnostics/log.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/input/input_state.hpp"
#include "eng/time/time.hpp"
#include "state/battle_resources.hpp"
#include "state/game_state.hpp"
#include "state/selection.hpp"
#include "ui/level_select.hpp"
#include "ui/theme.hpp"

namespace ew {

namespace {

// An id that names no ability is never available.
bool ability_id_available(const sim::GameConfig& config, const std::string& id, std::uint64_t unlocked) {
    const auto it = std::find_if(config.abilities.begin(), config.abilities.end(),
                                 [&](const sim::AbilityConfig& a) { return a.id == id; });
    return it != config.abilities.end() && ability_available(*it, unlocked);
}

} // namespace

float next_volume(float v) {
    const float next = (std::round(4.0f * v) + 1.0f) / 4.0f;
    return next > 1.0f ? 0.0f : next;
}

float next_render_scale(float current) {
    constexpr float steps[] = {0.0f, 1.0f, 0.85f, 0.7f, 0.5f};
    constexpr int count = sizeof(steps) / sizeof(steps[0]);
    for (int i = 0; i < count; ++i) {
        if (std::fabs(current - steps[i]) < 0.01f)
            return steps[(i + 1) % count];
    }
    return 1.0f;
}

void toggle_loadout(std::vector<std::string>& loadout, const std::string& ability,
                    const sim::GameConfig& config, std::uint64_t unlocked_levels) {
    auto it = std::find(loadout.begin(), loadout.end(), ability);
    if (it != loadout.end()) {
        loadout.erase(it);
        return;
    }
    if (loadout.size() >= 3) {
        auto drop = std::find_if(loadout.begin(), loadout.end(), [&](const std::string& id) {
            return !ability_id_available(config, id, unlocked_levels);
        });
        loadout.erase(drop != loadout.end() ? drop : loadout.begin());
    }
    loadout.push_back(ability);
}

namespace {

void set_clock_paused(eng::World& world, bool paused) {
    if (auto* clock = world.get_resource<eng::VirtualTime>())
        paused ? clock->pause() : clock->unpause();
}

// Builds the level's battle afresh from the configuration as loaded, the owned Codex ranks and
// the challenge; a challenge is always played on normal, and a Gauntlet battle owes nothing to
// the Codex. The battle bridge rebuilds the world
// around a replaced battle.
void start_level(eng::World& world, std::uint64_t level) {
    const auto* config = world.get_resource<const ConfigResource>();
    if (config == nullptr || !config->config)
        return;
    LevelState& state = world.resource<LevelState>();
    state.level = level;
    const bool fixed_difficulty = state.gauntlet.has_value() || state.challenge != sim::ChallengeKind::None;
    const sim::Difficulty difficulty = fixed_difficulty ? sim::Difficulty{1} : state.difficulty;
    auto tuned = std::make_shared<const sim::GameConfig>(config->config->with_codex_and_challenge(
        state.gauntlet ? std::vector<std::uint8_t>{} : state.codex, state.challenge));
    auto battle = sim::Sim::create(std::move(tuned), level, difficulty);
    if (!battle.ok()) {
        eng::log_warn(world, "the level could not be started");
        return;
    }
    world.resource_mut<SimResource>().set(std::move(battle).value());
    // A fresh battle starts with nothing selected and the clock running, also when it was left
    // from the pause menu.
    if (auto* build = world.get_resource<SelectedBuild>())
        *build = SelectedBuild{};
    if (auto* selected = world.get_resource<SelectedEntity>())
        *selected = SelectedEntity{};
    set_clock_paused(world, false);
}

void request_state(eng::World& world, GameState state) {
    world.resource<eng::NextState<GameState>>().set(state);
}

GameState current_state(const eng::World& world) {
    return world.resource<const eng::State<GameState>>().current;
}

// Leaving a battle for a menu leaves a fresh copy of the same level behind the menus.
void leave_battle(eng::World& world) {
    start_level(world, world.resource<const LevelState>().level);
    request_state(world, GameState::MainMenu);
}

void set_screen(eng::World& world, MenuScreen screen) {
    UiScreen& ui = world.resource_mut<UiScreen>().write();
    ui.settings_open = false;
    ui.screen = screen;
}

template <class F>
void change_settings(eng::World& world, F&& change) {
    GameSettings settings = world.resource<const GameSettings>();
    change(settings);
    world.resource_mut<GameSettings>().set(std::move(settings));
}

} // namespace

void perform_ui_action(eng::World& world, const UiAction& action) {
    const bool in_run = world.resource<const LevelState>().gauntlet.has_value();
    const GameState state = current_state(world);
    if (action.is<UiAction::LevelSelect>()) {
        if (state != GameState::MainMenu) {
            if (in_run)
                return;
            leave_battle(world);
        }
        set_screen(world, MenuScreen::LevelSelect);
    } else if (action.is<UiAction::MainMenu>()) {
        if (state != GameState::MainMenu) {
            leave_battle(world);
            set_screen(world, in_run ? MenuScreen::Gauntlet : MenuScreen::MainMenu);
        } else {
            set_screen(world, MenuScreen::MainMenu);
        }
    } else if (action.is<UiAction::Credits>()) {
        set_screen(world, MenuScreen::Credits);
    } else if (action.is<UiAction::OpenSettings>()) {
        world.resource_mut<UiScreen>()->settings_open = true;
    } else if (action.is<UiAction::CloseSettings>()) {
        world.resource_mut<UiScreen>()->settings_open = false;
    } else if (action.is<UiAction::Quit>()) {
        world.send(eng::AppExit{0});
    } else if (const auto* d = action.get<UiAction::SetDifficulty>()) {
        world.resource_mut<LevelState>()->difficulty = d->difficulty;
        world.resource_mut<SaveData>()->difficulty = d->difficulty;
    } else if (const auto* p = action.get<UiAction::PlayLevel>()) {
        if (p->level >= open_level_count(world.resource<const SaveData>()))
            return;
        world.resource_mut<UiScreen>()->screen = MenuScreen::None;
        LevelState& level = world.resource_mut<LevelState>().write();
        level.gauntlet.reset();
        level.challenge = sim::ChallengeKind::None;
        start_level(world, p->level);
        request_state(world, GameState::Gameplay);
    } else if (const auto* c = action.get<UiAction::PlayChallenge>()) {
        if (!world.resource<const SaveData>().level_beaten(c->level))
            return;
        world.resource_mut<UiScreen>()->screen = MenuScreen::None;
        LevelState& level = world.resource_mut<LevelState>().write();
        level.gauntlet.reset();
        level.challenge = c->challenge;
        start_level(world, c->level);
        request_state(world, GameState::Gameplay);
    } else if (const auto* t = action.get<UiAction::ToggleLoadout>()) {
        const auto& config = *world.resource<const ConfigResource>().config;
        const std::uint64_t unlocked = world.resource<const SaveData>().unlocked_levels;
        change_settings(world,
                        [&](GameSettings& s) { toggle_loadout(s.loadout, t->ability, config, unlocked); });
    } else if (action.is<UiAction::ToggleShowFps>()) {
        change_settings(world, [](GameSettings& s) { s.show_fps = !s.show_fps; });
    } else if (action.is<UiAction::ToggleProjectileLights>()) {
        change_settings(world, [](GameSettings& s) { s.disable_bullet_lights = !s.disable_bullet_lights; });
    } else if (action.is<UiAction::ToggleFullscreen>()) {
        change_settings(world, [](GameSettings& s) { s.fullscreen = !s.fullscreen; });
    } else if (action.is<UiAction::ToggleColourBlind>()) {
        change_settings(world, [](GameSettings& s) { s.color_blind = !s.color_blind; });
    } else if (action.is<UiAction::ToggleGraphicsQuality>()) {
        change_settings(world, [](GameSettings& s) { s.high_graphics = !s.high_graphics; });
    } else if (action.is<UiAction::ToggleShadows>()) {
        change_settings(world, [](GameSettings& s) { s.nature_shadows_enabled = !s.nature_shadows_enabled; });
    } else if (action.is<UiAction::CycleMusicVolume>()) {
        change_settings(world, [](GameSettings& s) { s.music_volume = next_volume(s.music_volume); });
    } else if (action.is<UiAction::CycleEffectsVolume>()) {
        change_settings(world, [](GameSettings& s) { s.sfx_volume = next_volume(s.sfx_volume); });
    } else if (action.is<UiAction::CycleRenderScale>()) {
        change_settings(world, [](GameSettings& s) { s.render_scale = next_render_scale(s.render_scale); });
    } else if (action.is<UiAction::SkipTutorial>()) {
        world.resource_mut<SaveData>()->tutorial_done = true;
    } else if (action.is<UiAction::Pause>()) {
        if (state != GameState::Gameplay)
            return;
        set_clock_paused(world, true);
        request_state(world, GameState::Paused);
    } else if (action.is<UiAction::Resume>()) {
        world.resource_mut<UiScreen>()->settings_open = false;
        set_clock_paused(world, false);
        request_state(world, GameState::Gameplay);
    } else if (action.is<UiAction::RestartLevel>() || action.is<UiAction::TryOnEasy>()) {
        if (in_run)
            return;
        if (action.is<UiAction::TryOnEasy>()) {
            world.resource_mut<LevelState>()->difficulty = 0;
            world.resource_mut<SaveData>()->difficulty = 0;
        }
        start_level(world, world.resource<const LevelState>().level);
        request_state(world, GameState::Gameplay);
    } else if (const auto* b = action.get<UiAction::SelectBuild>()) {
        // Until the battle dispatcher lands: a card picks its tower, or drops it when picked again.
        auto& build = *world.resource_mut<SelectedBuild>();
        build.tower = build.tower == b->tower ? std::nullopt : std::optional<std::string>(b->tower);
    } else if (action.is<UiAction::StartWave>()) {
        if (state == GameState::Gameplay)
            world.resource_mut<SimResource>()->apply_command(sim::SimCommand{sim::SimCommand::NextWave{}});
    } else if (action.is<UiAction::NextLevel>()) {
        if (in_run)
            return;
        const std::uint64_t next = world.resource<const LevelState>().level + 1;
        const auto& config = *world.resource<const ConfigResource>().config;
        if (next >= config.levels.size() || next >= open_level_count(world.resource<const SaveData>()))
            return;
        world.resource_mut<LevelState>()->challenge = sim::ChallengeKind::None;
        start_level(world, next);
        request_state(world, GameState::Gameplay);
    }
}

void button_actions(eng::World& world) {
    std::vector<UiAction> pressed;
    world
        .query<eng::Ref<eng::ui::Interaction>, const UiAction, eng::With<ButtonKind>,
               eng::Without<Disabled>>()
        .each([&](eng::Ref<eng::ui::Interaction> interaction, const UiAction& action) {
            if (interaction.is_changed() && *interaction == eng::ui::Interaction::Pressed)
                pressed.push_back(action);
        });
    for (const UiAction& action : pressed)
        perform_ui_action(world, action);
}

void key_actions(eng::World& world) {
    const auto* input = world.get_resource<const eng::InputState>();
    if (input == nullptr || !input->keys.just_pressed(eng::KeyCode::Escape))
        return;
    const UiScreen& ui = world.resource<const UiScreen>();
    switch (current_state(world)) {
    case GameState::Gameplay:
        perform_ui_action(world, UiAction::Pause{});
        break;
    case GameState::Paused:
        perform_ui_action(world, ui.settings_open ? UiAction{UiAction::CloseSettings{}}
                                                  : UiAction{UiAction::Resume{}});
        break;
    case GameState::MainMenu:
        if (ui.settings_open)
            perform_ui_action(world, UiAction::CloseSettings{});
        else if (ui.screen == MenuScreen::LevelSelect || ui.screen == MenuScreen::Credits)
            perform_ui_action(world, UiAction::MainMenu{});
        break;
    default:
        if (ui.settings_open)
            perform_ui_action(world, UiAction::CloseSettings{});
        break;
    }
}

} // namespace ew

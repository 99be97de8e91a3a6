/*
 * Turns key presses into UI actions. escape_outcome, battle_key_action and fullscreen_chord decide
 * from plain values, while key_actions, apply_escape and fullscreen_keys read the world and carry
 * out the answer. key_actions checks in a fixed order: missing input, open guide, Escape, game
 * state, battle keys; each of the first four can end the frame's work. fullscreen_keys stands
 * apart from that chain, so neither the guide nor the game state holds it back.
 */
#include "ui/hotkeys.hpp"

#include <array>
#include <cstdint>

#include "eng/app/state.hpp"
#include "eng/ecs/world.hpp"
#include "eng/input/input_state.hpp"
#include "save/save_data.hpp"
#include "state/battle_resources.hpp"
#include "state/field_guide.hpp"
#include "state/selection.hpp"
#include "ui/tower_sale.hpp"
#include "ui/ui_actions.hpp"

namespace ew {

// Undoes just one layer per press. In Gameplay with an ability aimed and a tower selected,
// successive presses ask to cancel the aim, then to deselect, then to pause.
EscapeOutcome escape_outcome(const EscapeContext& c) {
    EscapeOutcome out;
    switch (c.state) {
    case GameState::MainMenu:
        // Settings are tested before the Codex and the screen, so they are what closes even when
        // several of these apply.
        if (c.screen.settings_open)
            out.action = UiAction::CloseSettings{};
        else if (c.screen.codex_open)
            break; // the Codex closes itself
        else if (c.screen.screen != MenuScreen::MainMenu && c.screen.screen != MenuScreen::Gauntlet)
            out.action = UiAction::MainMenu{};
        break;
    case GameState::Gameplay:
        if (c.targeting)
            out.clear_targeting = true;
        else if (c.build_chosen)
            out.clear_build = true;
        else if (c.tower_selected)
            out.action = UiAction::Deselect{};
        else
            out.action = UiAction::Pause{};
        break;
    case GameState::Paused:
        if (c.screen.settings_open)
            out.action = UiAction::CloseSettings{};
        else
            out.action = UiAction::Resume{};
        break;
    // Escape does nothing once the battle is over: the outcome stays empty and apply_escape
    // changes nothing.
    case GameState::GameOver:
    case GameState::Victory:
        break;
    }
    return out;
}

std::optional<UiAction> battle_key_action(const Keys& keys, const sim::Sim& battle) {
    std::optional<UiAction> action;
    if (keys.just_pressed(eng::KeyCode::Space))
        action = UiAction::StartWave{};
    constexpr std::array ability_keys{eng::KeyCode::KeyQ, eng::KeyCode::KeyE, eng::KeyCode::KeyR};
    for (std::size_t slot = 0; slot < ability_keys.size(); ++slot) {
        if (keys.just_pressed(ability_keys[slot]) && slot < battle.allowed_abilities.size())
            action = UiAction::UseAbility{battle.allowed_abilities[slot]};
    }
    constexpr std::array digit_keys{eng::KeyCode::Digit1, eng::KeyCode::Digit2, eng::KeyCode::Digit3,
                                    eng::KeyCode::Digit4, eng::KeyCode::Digit5, eng::KeyCode::Digit6,
                                    eng::KeyCode::Digit7, eng::KeyCode::Digit8, eng::KeyCode::Digit9};
    for (std::size_t k = 0; k < digit_keys.size(); ++k) {
        // Without a configuration the digits have no effect, while the keys above still count.
        if (!keys.just_pressed(digit_keys[k]) || !battle.config)
            continue;
        // The k-th tower the level lets the player build, in the configuration's order.
        std::size_t open = 0;
        for (const sim::TowerConfig& tower : battle.config->towers) {
            if (tower.unlock_level > battle.level)
                continue;
            // Counts only unlocked towers: at level 1 with unlock levels 0, 0, 3 and 1, Digit3 (k
            // = 2) skips the third tower and picks the fourth. A digit past the last unlocked
            // tower leaves the action as it was.
            if (open++ == k) {
                action = UiAction::SelectBuild{tower.id};
                break;
            }
        }
    }
    return action;
}

bool fullscreen_chord(const Keys& keys) {
    using eng::KeyCode;
    // Modifiers count while held, the final key only on the frame it goes down, so holding the
    // chord switches once.
    const bool ctrl = keys.any_pressed({KeyCode::ControlLeft, KeyCode::ControlRight});
    const bool super = keys.any_pressed({KeyCode::SuperLeft, KeyCode::SuperRight});
    const bool alt = keys.any_pressed({KeyCode::AltLeft, KeyCode::AltRight});
    return keys.just_pressed(KeyCode::F11) || (ctrl && super && keys.just_pressed(KeyCode::KeyF)) ||
           (alt && keys.just_pressed(KeyCode::Enter));
}

namespace {

void apply_escape(eng::World& world) {
    EscapeContext context;
    context.state = world.resource<const eng::State<GameState>>().current;
    context.screen = world.resource<const UiScreen>();
    context.targeting = world.resource<const AbilityTargeting>().ability.has_value();
    context.build_chosen = world.resource<const SelectedBuild>().tower.has_value();
    context.tower_selected = selected_tower_id(world).has_value();
    const EscapeOutcome out = escape_outcome(context);
    if (out.clear_targeting)
        world.resource_mut<AbilityTargeting>().set(AbilityTargeting{});
    if (out.clear_build)
        world.resource_mut<SelectedBuild>().set(SelectedBuild{});
    if (out.action)
        apply_ui_action(world, *out.action);
}

} // namespace

void key_actions(eng::World& world) {
    const auto* input = world.get_resource<const eng::InputState>();
    if (input == nullptr)
        return;
    if (const auto* guide = world.get_resource<const FieldGuide>(); guide != nullptr && guide->open)
        return;
    if (input->keys.just_pressed(eng::KeyCode::Escape)) {
        apply_escape(world);
        // Escape ends the frame's handling even when it yields nothing, so a battle key pressed
        // with it is dropped.
        return;
    }
    // Without this the battle keys would also act from the menu, the pause and the end screens.
    if (world.resource<const eng::State<GameState>>().current != GameState::Gameplay)
        return;
    if (const auto action = battle_key_action(input->keys, world.resource<const SimResource>()))
        apply_ui_action(world, *action);
}

void fullscreen_keys(eng::World& world) {
    const auto* input = world.get_resource<const eng::InputState>();
    if (input == nullptr || !fullscreen_chord(input->keys))
        return;
    if (eng::Mut<GameSettings> settings = world.resource_mut<GameSettings>())
        settings->fullscreen = !settings.get().fullscreen;
}

} // namespace ew

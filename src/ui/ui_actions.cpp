/*
 * Turns one UI action into writes on world resources. button_actions gathers the pressed buttons
 * and hands their actions one by one to apply_ui_action, which splits them in two: battle actions
 * go through apply_battle_action, and from there mostly become commands to the simulation, while
 * the rest change the screen, settings, save, level or clock directly. State changes are only
 * requested through NextState, whereas decisions read the current State. Wherever a level is
 * started, its difficulty, challenge and gauntlet fields are settled first and the state request
 * follows.
 */
#include "ui/ui_actions.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <variant>

#include "eng/app/app.hpp"
#include "eng/app/state.hpp"
#include "eng/diagnostics/log.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/input/input_state.hpp"
#include "eng/time/time.hpp"
#include "state/battle_resources.hpp"
#include "state/dev_switches.hpp"
#include "state/game_speed.hpp"
#include "state/game_state.hpp"
#include "state/selection.hpp"
#include "ui/level_select.hpp"
#include "ui/level_start.hpp"
#include "ui/sfx_send.hpp"
#include "ui/theme.hpp"
#include "ui/tower_sale.hpp"

namespace ew {

namespace {

// An id that names no ability is never available.
bool ability_id_available(const sim::GameConfig& config, const std::string& id, std::uint64_t unlocked) {
    const auto it = std::find_if(config.abilities.begin(), config.abilities.end(),
                                 [&](const sim::AbilityConfig& a) { return a.id == id; });
    // The end check must come first, since an unknown id leaves nothing to dereference.
    return it != config.abilities.end() && ability_available(*it, unlocked);
}

} // namespace

// Rounding first brings an off-grid value back to quarters: 0.3 gives round(1.2) = 1, then 2 / 4 =
// 0.5. Full volume gives 5 / 4 = 1.25, which wraps to 0, and so does 0.9, because it rounds up to
// 4 quarters.
float next_volume(float v) {
    const float next = (std::round(4.0f * v) + 1.0f) / 4.0f;
    return next > 1.0f ? 0.0f : next;
}

// Finds the current step by nearness and returns its neighbour, so the order of the table is the
// order of the cycle. The modulo closes the loop: 0.5 sits at index 4, and (4 + 1) % 5 leads back
// to 0. A value such as 0.6 matches no step and falls through to the final return.
float next_render_scale(float current) {
    constexpr float steps[] = {0.0f, 1.0f, 0.85f, 0.7f, 0.5f};
    constexpr int count = sizeof(steps) / sizeof(steps[0]);
    for (int i = 0; i < count; ++i) {
        // Compared with a tolerance because 0.85 and 0.7 have no exact float form; the steps lie
        // much further apart than 0.01, so at most one can match.
        if (std::fabs(current - steps[i]) < 0.01f)
            return steps[(i + 1) % count];
    }
    return 1.0f;
}

// The order of the list matters, as its front is the oldest choice and the first to give way. With
// a, b, c chosen and b locked, adding d gives a, c, d; with all three available it gives b, c, d.
void toggle_loadout(std::vector<std::string>& loadout, const std::string& ability,
                    const sim::GameConfig& config, std::uint64_t unlocked_levels) {
    auto it = std::find(loadout.begin(), loadout.end(), ability);
    if (it != loadout.end()) {
        loadout.erase(it);
        return;
    }
    // One entry at most is dropped per call, so a list that already holds more than three keeps
    // its length instead of shrinking to three.
    if (loadout.size() >= 3) {
        auto drop = std::find_if(loadout.begin(), loadout.end(), [&](const std::string& id) {
            return !ability_id_available(config, id, unlocked_levels);
        });
        loadout.erase(drop != loadout.end() ? drop : loadout.begin());
    }
    loadout.push_back(ability);
}

namespace {

// Does nothing in a world that has no virtual clock.
void set_clock_paused(eng::World& world, bool paused) {
    if (auto* clock = world.get_resource<eng::VirtualTime>())
        paused ? clock->pause() : clock->unpause();
}

// Writes only the request; current_state reads a different resource, so code later in the same
// action must not take this value for the current state.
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

// Closes the settings along with the change, so the new screen does not appear with them still
// open.
void set_screen(eng::World& world, MenuScreen screen) {
    UiScreen& ui = world.resource_mut<UiScreen>().write();
    ui.settings_open = false;
    ui.screen = screen;
}

// Applies the change to a copy and stores the whole struct in one set, so each caller only has to
// describe the field it edits.
template <class F>
void change_settings(eng::World& world, F&& change) {
    GameSettings settings = world.resource<const GameSettings>();
    change(settings);
    world.resource_mut<GameSettings>().set(std::move(settings));
}

} // namespace

// This list decides the route in apply_ui_action, so it must agree with the branches of
// apply_battle_action: an action named here but not handled there would be swallowed silently.
bool is_battle_action(const UiAction& action) {
    return action.is<UiAction::StartWave>() || action.is<UiAction::SelectBuild>() ||
           action.is<UiAction::UpgradeTower>() || action.is<UiAction::ChooseBranch>() ||
           action.is<UiAction::UseAbility>() || action.is<UiAction::SellTower>() ||
           action.is<UiAction::CycleTargeting>();
}

// The default branch closes the cycle from Strongest and also catches any value outside the named
// modes.
sim::TargetMode next_target_mode(sim::TargetMode mode) {
    switch (mode) {
    case sim::TargetMode::First:
        return sim::TargetMode::Nearest;
    case sim::TargetMode::Nearest:
        return sim::TargetMode::Strongest;
    default:
        return sim::TargetMode::First;
    }
}

// Decides in use_ability whether a press fires the ability or only starts aiming it. A new effect
// that needs a point has to be added here, or it would be used at (0, 0).
bool needs_target_point(const sim::AbilityEffect& effect) {
    return std::holds_alternative<sim::AbilityEffect::Meteor>(effect.value) ||
           std::holds_alternative<sim::AbilityEffect::Barricade>(effect.value) ||
           std::holds_alternative<sim::AbilityEffect::TimeRift>(effect.value);
}

namespace {

sim::CommandResult command_battle(eng::World& world, sim::SimCommand command) {
    return world.resource_mut<SimResource>()->apply_command(command);
}

// Anything but a refusal counts as success, which is what allows the upgrade sound to play.
bool done(const sim::CommandResult& result) {
    return result.kind != sim::CommandResult::Kind::Refused;
}

// The range rings are separate from the selection resource, so both have to be cleared together or
// rings would stay on the board with nothing selected.
void deselect(eng::World& world) {
    world.resource_mut<SelectedEntity>().set(SelectedEntity{});
    despawn_range_rings(world);
}

// Building, aiming an ability and having a tower selected exclude one another. Aiming is cancelled
// in either case, but the tower selection is cleared only when a card is picked up, not when it is
// put back.
void select_build(eng::World& world, const std::string& tower) {
    world.resource_mut<AbilityTargeting>().set(AbilityTargeting{});
    eng::Mut<SelectedBuild> build = world.resource_mut<SelectedBuild>();
    // With no card picked the optional is empty and equals no name, so the first press always goes
    // on to pick one.
    if (build.get().tower == tower) {
        build->tower.reset();
        return;
    }
    build->tower = tower;
    deselect(world);
}

// An ability without a target point is used at once. One that needs a point is only armed here,
// without any command to the battle, and a second press on it disarms it.
void use_ability(eng::World& world, std::size_t ability) {
    const sim::Sim& battle = world.resource<const SimResource>();
    const auto& abilities = active_config(world)->abilities;
    // The index is tested against both lists before either is read, because the short circuit is
    // what protects the cooldown lookup at the end. A cooldown of exactly 0 counts as ready.
    if (ability >= abilities.size() || ability >= battle.ability_cooldowns.size() ||
        current_state(world) != GameState::Gameplay || battle.ability_cooldowns[ability] > 0.0f)
        return;
    if (!needs_target_point(abilities[ability].effect)) {
        // The point is a filler, as this branch is reached only by effects that need none.
        command_battle(world, {sim::SimCommand::UseAbility{ability, {0.0f, 0.0f}}});
        return;
    }
    // The mirror of select_build: aiming drops the picked card, so that the two modes are not
    // active together.
    world.resource_mut<SelectedBuild>().set(SelectedBuild{});
    eng::Mut<AbilityTargeting> targeting = world.resource_mut<AbilityTargeting>();
    if (targeting.get().ability == ability)
        targeting->ability.reset();
    else
        targeting->ability = ability;
}

// The actions that act on the battle itself; the autopilot keeps them for itself.
void apply_battle_action(eng::World& world, const UiAction& action) {
    // The order of the branches matters: starting a wave, picking a card, using an ability and
    // selling are tried before a selected tower is asked for. The remaining actions need its id
    // and do nothing without one.
    if (action.is<UiAction::StartWave>()) {
        command_battle(world, {sim::SimCommand::NextWave{}});
    } else if (const auto* b = action.get<UiAction::SelectBuild>()) {
        select_build(world, b->tower);
    } else if (const auto* u = action.get<UiAction::UseAbility>()) {
        use_ability(world, u->ability);
    } else if (action.is<UiAction::SellTower>()) {
        sell_selected(world);
    } else if (const auto tower = selected_tower_id(world)) {
        if (action.is<UiAction::UpgradeTower>()) {
            // The sound depends on the battle's answer, so a refused upgrade stays silent.
            if (done(command_battle(world, {sim::SimCommand::Upgrade{*tower}})))
                send_sfx(world, SfxKind::upgrade);
        } else if (const auto* c = action.get<UiAction::ChooseBranch>()) {
            if (done(command_battle(world, {sim::SimCommand::ChooseBranch{*tower, c->branch}})))
                send_sfx(world, SfxKind::upgrade);
        } else if (action.is<UiAction::CycleTargeting>()) {
            // The next mode is derived from the tower's present one, so the tower is looked up in
            // the battle first; if the id no longer matches a tower, no command is sent.
            const sim::SimTower* standing = world.resource<const SimResource>().tower_by_id(*tower);
            if (standing != nullptr)
                command_battle(
                    world, {sim::SimCommand::SetTargeting{*tower, next_target_mode(standing->targeting)}});
        }
    }
}

// A world without the Autopilot resource counts as having it off.
bool autopilot_on(const eng::World& world) {
    const auto* autopilot = world.get_resource<const Autopilot>();
    return autopilot != nullptr && autopilot->enabled;
}

} // namespace

void apply_ui_action(eng::World& world, const UiAction& action) {
    // Battle actions end here even when the autopilot blocks them, so they never reach the menu
    // branches below.
    if (is_battle_action(action)) {
        if (!autopilot_on(world))
            apply_battle_action(world, action);
        return;
    }
    // Both values are taken before any branch starts a level, so the choice of menu after
    // leave_battle still rests on the situation in which the button was pressed.
    const bool in_run = world.resource<const LevelState>().gauntlet.has_value();
    const GameState state = current_state(world);
    if (action.is<UiAction::LevelSelect>()) {
        // From the main menu state only the screen changes. From a battle the level is left first,
        // but a gauntlet run ignores the action altogether.
        if (state != GameState::MainMenu) {
            if (in_run)
                return;
            leave_battle(world);
        }
        set_screen(world, MenuScreen::LevelSelect);
    } else if (action.is<UiAction::MainMenu>()) {
        if (state != GameState::MainMenu) {
            leave_battle(world);
            // A run that is left returns to the Gauntlet screen, an ordinary level to the main
            // menu.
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
        // Stored twice: LevelState serves the levels started from now on and SaveData keeps the
        // choice. Changing only one would let them drift apart.
        world.resource_mut<LevelState>()->difficulty = d->difficulty;
        world.resource_mut<SaveData>()->difficulty = d->difficulty;
    } else if (const auto* p = action.get<UiAction::PlayLevel>()) {
        // Levels count from 0, so with three open levels 0, 1 and 2 pass and 3 is turned away
        // before anything has been changed.
        if (p->level >= open_level_count(world.resource<const SaveData>()))
            return;
        world.resource_mut<UiScreen>()->screen = MenuScreen::None;
        LevelState& level = world.resource_mut<LevelState>().write();
        // Leftovers of an earlier run or challenge are cleared before start_level, so the level
        // begins as an ordinary one.
        level.gauntlet.reset();
        level.challenge = sim::ChallengeKind::None;
        start_level(world, p->level);
        request_state(world, GameState::Gameplay);
    } else if (const auto* c = action.get<UiAction::PlayChallenge>()) {
        // A challenge asks for more than an open level: the level must have been beaten.
        if (!world.resource<const SaveData>().level_beaten(c->level))
            return;
        world.resource_mut<UiScreen>()->screen = MenuScreen::None;
        LevelState& level = world.resource_mut<LevelState>().write();
        level.gauntlet.reset();
        level.challenge = c->challenge;
        start_level(world, c->level);
        request_state(world, GameState::Gameplay);
    } else if (const auto* t = action.get<UiAction::ToggleLoadout>()) {
        const auto& config = *active_config(world);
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
        // Pausing is accepted only during play, so the clock cannot be stopped from a menu or a
        // result screen.
        if (state != GameState::Gameplay)
            return;
        set_clock_paused(world, true);
        request_state(world, GameState::Paused);
    } else if (action.is<UiAction::Resume>()) {
        // Settings opened during the pause would otherwise stay over the resumed battle.
        world.resource_mut<UiScreen>()->settings_open = false;
        set_clock_paused(world, false);
        request_state(world, GameState::Gameplay);
    } else if (action.is<UiAction::RestartLevel>() || action.is<UiAction::TryOnEasy>()) {
        if (in_run)
            return;
        // Both actions share the restart; this one first sets difficulty 0 in the level and the
        // save, ahead of start_level. The challenge is left as it is in either case.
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
        const auto& config = *active_config(world);
        // The next level must both exist and be open. On the last of five levels, index 4, next is
        // 5 and the action ends here.
        if (next >= config.levels.size() || next >= open_level_count(world.resource<const SaveData>()))
            return;
        // A challenge belongs to the level it was chosen for, so it is not carried into the next
        // one.
        world.resource_mut<LevelState>()->challenge = sim::ChallengeKind::None;
        start_level(world, next);
        request_state(world, GameState::Gameplay);
    } else if (action.is<UiAction::CycleSpeed>()) {
        // Without a clock the stored speed is left alone too, which keeps the two in step.
        if (auto* clock = world.get_resource<eng::VirtualTime>())
            cycle_speed(world.resource_mut<GameSpeed>().write(), *clock);
    } else if (action.is<UiAction::Deselect>()) {
        deselect(world);
    }
}

void button_actions(eng::World& world) {
    // Actions are copied out and applied after the query has finished, because applying one can
    // start a level or despawn entities while the query would still be walking over them.
    std::vector<UiAction> pressed;
    world
        .query<eng::Ref<eng::ui::Interaction>, const UiAction, eng::With<ButtonKind>,
               eng::Without<Disabled>>()
        .each([&](eng::Ref<eng::ui::Interaction> interaction, const UiAction& action) {
            // The change test makes a held button act once: it stays Pressed on later frames but
            // is no longer changed.
            if (interaction.is_changed() && *interaction == eng::ui::Interaction::Pressed)
                pressed.push_back(action);
        });
    for (const UiAction& action : pressed) {
        // The click belongs to the press, so it is heard even if the action then turns out to do
        // nothing.
        send_sfx(world, SfxKind::ui_click);
        apply_ui_action(world, action);
    }
}

} // namespace ew

/*
 * Collects the Gauntlet requests of a frame, applies them to the run, the menu screen and the
 * save, and carries the results on to the battle and back. handle_gauntlet_requests applies them
 * and leaves orders in Flow, which the systems after it consume: install_battle_config swaps the
 * configuration, then start_requested_level starts the level from it. That order matters, because
 * the level number is checked against the configuration installed at that moment. LevelState's
 * gauntlet value marks a battle as part of a run, and the two recorders at a battle's end act only
 * when it is set.
 */
#include "ui/gauntlet/gauntlet_flow.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "eng/app/state.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/input/input_state.hpp"
#include "state/battle_resources.hpp"
#include "ui/level_start.hpp"
#include "ui/menu_overlay.hpp"
#include "ui/theme.hpp"

namespace ew {

using Kind = GauntletAction::Kind;

void finish_run(SaveData& save) {
    if (!save.run)
        return;
    // Moving out of the optional leaves it engaged with a moved-from run, so the reset below is
    // what really ends the run in the save.
    const run::RunState ended = std::move(*save.run);
    save.run.reset();
    const std::uint32_t score = ended.score();
    // With a best of 1200, a run ending on 900 leaves the best at 1200 but still counts as a run
    // played.
    save.gauntlet_best = std::max(save.gauntlet_best, score);
    save.gauntlet_runs += 1;
    // The record keeps the day the run was started for, not today. A daily run of day 20000
    // finished on day 20001 is stored under 20000, so the daily run of 20001 stays open.
    if (ended.daily)
        save.daily = DailyResult{*ended.daily, score};
}

namespace {

void start_run(RequestScope& s, std::uint64_t seed, std::optional<std::uint32_t> daily) {
    s.save.run = run::RunState::create(s.base, seed, daily);
    s.save_touched = true;
}

// A request on the run: the save counts as touched even when there is no run to act on.
template <class F>
void on_run(RequestScope& s, F&& act) {
    s.save_touched = true;
    if (s.save.run)
        act(*s.save.run);
}

// Leaves the battle in Flow as a pair: the generated configuration and the index of the level to
// start in it. When the run yields no battle, neither is set and the overlay stays where it is.
void enter_battle(RequestScope& s, run::RunState& run) {
    if (std::holds_alternative<run::Pending::Battle>(run.pending.value))
        run.battle_started = true;
    // A pending node past the node list (a damaged save) yields no battle.
    if (std::optional<run::RunBattle> battle = run.current_battle(s.base)) {
        s.flow.battle_config = std::move(battle->config);
        s.flow.pending_level = battle->level;
    }
}

} // namespace

// The run requests go through on_run, so a press that arrives without a run does nothing to it.
// Since `rebuild` is set before the switch, the panel is built again even when a request is turned
// down, and its buttons then match the current state.
void apply_gauntlet_request(const GauntletAction& action, RequestScope& s) {
    s.flow.rebuild = true;
    switch (action.kind) {
    case Kind::OpenGauntlet:
        s.screen.settings_open = false;
        s.screen.screen = MenuScreen::Gauntlet;
        s.screen_touched = true;
        break;
    case Kind::Back:
        s.flow.confirm_abandon = false;
        s.screen.screen = MenuScreen::MainMenu;
        s.screen_touched = true;
        // Going back to level 0 is needed only when a run battle's configuration is installed.
        // With the campaign one active, the level behind the menu is left as it is.
        if (!s.active_is_base)
            s.flow.to_campaign = true;
        break;
    case Kind::NewRun:
        if (!s.save.run)
            start_run(s, new_run_seed(s.now), std::nullopt);
        break;
    case Kind::DailyRun: {
        const std::uint32_t day = day_number(s.now);
        // A daily run counts as played only once finish_run has stored it. While it is still under
        // way, the check for an existing run below blocks a second one.
        const bool played = s.save.daily && s.save.daily->first == day;
        if (!s.save.run && !played)
            start_run(s, daily_seed(day), day);
        break;
    }
    case Kind::ChooseNode:
        on_run(s, [&](run::RunState& run) {
            if (action.index)
                run.choose_node(s.base, *action.index);
        });
        break;
    case Kind::EnterBattle:
        on_run(s, [&](run::RunState& run) { enter_battle(s, run); });
        break;
    case Kind::TakeReward:
        on_run(s, [&](run::RunState& run) {
            // Unlike the other choices, a missing index is not ignored here: it reaches the run as
            // an empty choice.
            run.resolve_reward(action.index ? std::optional<std::uint64_t>(*action.index) : std::nullopt);
        });
        break;
    case Kind::BuyOffer:
        on_run(s, [&](run::RunState& run) {
            if (action.index)
                run.buy_offer(*action.index);
        });
        break;
    case Kind::MendWalls:
        on_run(s, [](run::RunState& run) { run.shop_heal(); });
        break;
    case Kind::LeaveShop:
        on_run(s, [](run::RunState& run) { run.leave_shop(); });
        break;
    case Kind::ChooseEvent:
        on_run(s, [&](run::RunState& run) {
            if (action.index)
                run.choose_event_option(s.base, *action.index);
        });
        break;
    case Kind::AskAbandon:
        s.flow.confirm_abandon = true;
        break;
    case Kind::ConfirmAbandon:
        s.flow.confirm_abandon = false;
        on_run(s, [](run::RunState& run) {
            // Abandoning does not remove the run. It becomes a finished defeat, so the run-over
            // panel appears next, and the score is recorded when FinishRun arrives.
            run.pending = run::Pending{run::Pending::Finished{run::RunOutcome::Defeat}};
        });
        break;
    case Kind::KeepGoing:
        s.flow.confirm_abandon = false;
        break;
    case Kind::FinishRun:
        s.save_touched = true;
        finish_run(s.save);
        break;
    case Kind::ReturnToMap:
        s.flow.to_map = true;
        break;
    }
}

// A pending battle must hold this back: its configuration is about to be installed, and a return
// to the campaign in the same frame would replace it.
bool campaign_config_needed(GameState state, const UiScreen& screen, bool battle_pending,
                            bool active_is_base) {
    const bool ordinary_menu = screen.screen == MenuScreen::MainMenu ||
                               screen.screen == MenuScreen::LevelSelect ||
                               screen.screen == MenuScreen::Credits;
    return state == GameState::MainMenu && ordinary_menu && !battle_pending && !active_is_base;
}

// Opening the settings hides the overlay without leaving the Gauntlet screen, so closing them
// brings it back.
bool gauntlet_overlay_shown(GameState state, const UiScreen& screen) {
    return state == GameState::MainMenu && screen.screen == MenuScreen::Gauntlet && !screen.settings_open;
}

namespace {

GameState current_state(const eng::World& world) {
    return world.resource<const eng::State<GameState>>().current;
}

// Only NextState is written, while current_state reads State, so the systems later in the chain
// still see the old state until the engine applies the change.
void request_state(eng::World& world, GameState state) {
    world.resource<eng::NextState<GameState>>().set(state);
}

// Compares the shared pointers, not the contents. An equal copy of the campaign configuration
// would count as a different one, so going back must install the very pointer BaseConfig holds.
bool active_is_base(const eng::World& world) {
    return world.resource<const ConfigResource>().config == world.resource<const BaseConfig>().config;
}

// The Gauntlet requests of the buttons pressed this frame, in query order.
void collect_pressed(eng::World& world, std::vector<GauntletAction>& out) {
    world
        .query<eng::Ref<eng::ui::Interaction>, const UiAction, eng::With<ButtonKind>,
               eng::Without<Disabled>>()
        .each([&](eng::Ref<eng::ui::Interaction> interaction, const UiAction& action) {
            const auto* gauntlet = action.get<UiAction::Gauntlet>();
            // A held button stays Pressed over several frames; the change check lets it make one
            // request per press instead of one each frame.
            if (gauntlet != nullptr && interaction.is_changed() &&
                *interaction == eng::ui::Interaction::Pressed)
                out.push_back(gauntlet->action);
        });
}

bool escape_pressed(const eng::World& world) {
    const auto* input = world.get_resource<const eng::InputState>();
    return input != nullptr && input->keys.just_pressed(eng::KeyCode::Escape);
}

} // namespace

void handle_gauntlet_requests(eng::World& world) {
    std::vector<GauntletAction> requests = std::move(world.resource_mut<GauntletRequests>()->queue);
    // A moved-from vector has no guaranteed content, so it is cleared explicitly to keep old
    // requests from being applied twice.
    world.resource_mut<GauntletRequests>()->queue.clear();
    collect_pressed(world, requests);
    const UiScreen& ui = world.resource<const UiScreen>();
    if (current_state(world) == GameState::MainMenu && ui.screen == MenuScreen::Gauntlet &&
        !ui.settings_open && escape_pressed(world)) {
        // The prompt is read as it stood before this frame's requests. Escape closes an open
        // prompt first, and a second press then leaves the Gauntlet.
        const bool prompt = world.resource<const Flow>().confirm_abandon;
        requests.push_back(GauntletAction{prompt ? Kind::KeepGoing : Kind::Back, {}});
    }
    if (requests.empty())
        return;

    eng::Mut<SaveData> save = world.resource_mut<SaveData>();
    eng::Mut<Flow> flow = world.resource_mut<Flow>();
    eng::Mut<UiScreen> screen = world.resource_mut<UiScreen>();
    // The save and the screen are handed out without being marked as changed; the touched flags
    // below decide that, so a frame that leaves them alone does not set off the systems watching
    // them. The clock and the active configuration are read once, so all requests of a frame see
    // the same day.
    RequestScope scope{save.silent(),         flow.write(),
                       screen.silent(),       *world.resource<const BaseConfig>().config,
                       active_is_base(world), wall_time_now()};
    for (const GauntletAction& request : requests)
        apply_gauntlet_request(request, scope);
    if (scope.save_touched)
        save.mark_changed();
    if (scope.screen_touched)
        screen.mark_changed();
}

// Covers the ways to an ordinary menu that do not pass through the Back request, which sets the
// same flag itself.
void guard_campaign_config(eng::World& world) {
    const bool pending = world.resource<const Flow>().pending_level.has_value();
    if (campaign_config_needed(current_state(world), world.resource<const UiScreen>(), pending,
                               active_is_base(world)))
        world.resource_mut<Flow>()->to_campaign = true;
}

void install_battle_config(eng::World& world) {
    eng::Mut<Flow> flow = world.resource_mut<Flow>();
    if (flow.get().battle_config) {
        auto block = std::make_shared<const sim::GameConfig>(std::move(*flow->battle_config));
        // The optional is still engaged after the move; without the reset the emptied
        // configuration would be installed again on the next frame.
        flow->battle_config.reset();
        world.resource_mut<ConfigResource>().set(ConfigResource{std::move(block)});
    }
    // Comes after the battle's configuration, so when both are asked for in one frame the campaign
    // one ends up installed.
    if (flow.get().to_campaign && !active_is_base(world))
        world.resource_mut<ConfigResource>().set(ConfigResource{world.resource<const BaseConfig>().config});
}

void start_requested_level(eng::World& world) {
    eng::Mut<Flow> flow = world.resource_mut<Flow>();
    // Each order is taken and cleared in one step, so it is carried out at most once, even when
    // the level index turns out to be invalid.
    const std::optional<std::uint64_t> pending = std::exchange(flow->pending_level, std::nullopt);
    const bool to_campaign = std::exchange(flow->to_campaign, false);
    const bool to_map = std::exchange(flow->to_map, false);
    if (to_map)
        flow->rebuild = true;

    // The index must exist in the configuration now installed: with one level only 0 passes. A
    // larger index is dropped and the menu stays.
    if (pending && *pending < active_config(world)->levels.size()) {
        world.resource_mut<UiScreen>()->screen = MenuScreen::None;
        LevelState& level = world.resource_mut<LevelState>().write();
        level.challenge = sim::ChallengeKind::None;
        level.gauntlet.reset();
        // The run's lives are copied into the level, which also marks the battle as part of the
        // run. Clearing the value first keeps a level started without a run from inheriting an
        // earlier one's lives.
        if (const auto& run = world.resource<const SaveData>().run)
            level.gauntlet = GauntletLives{run->lives, run->max_lives};
        start_level(world, *pending);
        request_state(world, GameState::Gameplay);
    }
    if (to_campaign) {
        LevelState& level = world.resource_mut<LevelState>().write();
        // Were this left set, a later campaign victory or defeat would be recorded in the saved
        // run.
        level.gauntlet.reset();
        level.level = 0;
        start_level(world, 0);
        request_state(world, GameState::MainMenu);
    }
    if (to_map) {
        // Starts the current level afresh behind the overlay. This block comes last, so the
        // Gauntlet screen also replaces the None set by a battle start in the same frame.
        start_level(world, world.resource<const LevelState>().level);
        request_state(world, GameState::MainMenu);
        UiScreen& ui = world.resource_mut<UiScreen>().write();
        ui.settings_open = false;
        ui.screen = MenuScreen::Gauntlet;
    }
}

void update_gauntlet_visibility(eng::World& world) {
    if (!world.resource_changed<UiScreen>() && !world.resource_changed<eng::State<GameState>>())
        return;
    const eng::ui::Display want =
        gauntlet_overlay_shown(current_state(world), world.resource<const UiScreen>())
            ? eng::ui::Display::Flex
            : eng::ui::Display::None;
    std::vector<eng::Entity> roots = world.query<eng::Entity, eng::With<GauntletRoot>>().entities();
    if (roots.size() != 1)
        return;
    eng::ui::Node* node = world.get<eng::ui::Node>(roots.front());
    if (node == nullptr || node->display == want)
        return;
    node->display = want;
    // Set on hiding as well as on showing. The flag is cleared only while the Gauntlet screen is
    // current, so one set on the way out waits until the screen is opened again.
    world.resource_mut<Flow>()->rebuild = true;
}

// Nodes marked NotInRun disappear while the level belongs to a run and come back as Flex, whatever
// display they had before.
void hide_not_in_run(eng::World& world) {
    if (!world.resource_changed<LevelState>())
        return;
    const eng::ui::Display want =
        world.resource<const LevelState>().gauntlet ? eng::ui::Display::None : eng::ui::Display::Flex;
    world.query<eng::Mut<eng::ui::Node>, eng::With<NotInRun>>().each([&](eng::Mut<eng::ui::Node> node) {
        if (node.get().display != want)
            node->display = want;
    });
}

namespace {

template <class F>
void record_battle(eng::World& world, F&& record) {
    // A run can sit in the save while a campaign level is played; this check keeps that level's
    // result out of the run.
    if (!world.resource<const LevelState>().gauntlet)
        return;
    eng::Mut<SaveData> save = world.resource_mut<SaveData>();
    if (save.write().run)
        record(*save->run);
    world.resource_mut<Flow>()->rebuild = true;
}

} // namespace

void record_gauntlet_victory(eng::World& world) {
    const std::int32_t lives = world.resource<const BattleCounters>().lives;
    // The run is advanced with the campaign configuration, because the active one was generated
    // for the battle just won. Holding the shared pointer keeps it alive during the call.
    const std::shared_ptr<const sim::GameConfig> base = world.resource<const BaseConfig>().config;
    record_battle(world, [&](run::RunState& run) { run.finish_battle(*base, lives); });
}

void record_gauntlet_defeat(eng::World& world) {
    record_battle(world, [](run::RunState& run) { run.lose_battle(); });
}

} // namespace ew

/*
 * Runs the first battle's tutorial from the Tutorial resource, which holds the step, its timer and
 * the camera snapshot. On each run tutorial_driver checks the gate, spawns the panel if none is
 * active, advances the timer and asks next_tutorial_step where to go. A change of step rewrites
 * the text and moves the highlight, while the end removes the panel and marks the tutorial as done
 * in the save. pulse_tutorial_highlight follows in the chain and colours whatever is marked.
 */
#include "ui/tutorial_driver.hpp"

#include <vector>

#include "battle/main_camera.hpp"
#include "battle/tower_entity.hpp"
#include "eng/app/app.hpp"
#include "eng/app/state.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/time/time.hpp"
#include "save/save_data.hpp"
#include "startup/env_text.hpp"
#include "state/battle_resources.hpp"
#include "state/cinematics.hpp"
#include "state/dev_switches.hpp"
#include "state/field_guide.hpp"
#include "state/game_state.hpp"
#include "state/level_loading.hpp"
#include "state/selection.hpp"
#include "ui/hud/hud_components.hpp"
#include "ui/theme.hpp"
#include "ui/tutorial_panel.hpp"

namespace ew {

namespace {

constexpr eng::ui::Color kHighlight{0.95f, 0.76f, 0.36f, 1.0f};

// Each missing resource leaves its field at the default. Without a game state in_battle stays
// false and the gate stays shut, while missing save data reads as a new player: tutorial not done,
// one level unlocked.
TutorialGate read_gate(const eng::World& world) {
    TutorialGate gate;
    if (const auto* save = world.get_resource<const SaveData>()) {
        gate.tutorial_done = save->tutorial_done;
        gate.unlocked_levels = save->unlocked_levels;
    }
    if (const auto* level = world.get_resource<const LevelState>())
        gate.level = level->level;
    if (const auto* state = world.get_resource<const eng::State<GameState>>())
        gate.in_battle = state->current == GameState::Gameplay || state->current == GameState::Paused;
    // A recorded load failure counts as loading too, so the tutorial stays away while it is set.
    if (const auto* loading = world.get_resource<const LevelLoading>())
        gate.loading = loading->active || loading->failure.has_value();
    if (const auto* cinematics = world.get_resource<const Cinematics>())
        gate.cinematic = cinematic_running(*cinematics);
    if (const auto* autopilot = world.get_resource<const Autopilot>())
        gate.autopilot = autopilot->enabled;
    gate.capture = env_flag("EW_CAPTURE_DIR");
    gate.capture_tutorial = env_flag("EW_CAPTURE_TUTORIAL");
    return gate;
}

std::optional<CameraReference> camera_reference(eng::World& world) {
    std::vector<CameraReference> found;
    world.query<const MainCamera>().each([&](const MainCamera& camera) {
        found.push_back({camera.focus, camera.distance});
    });
    // Only a single main camera gives a usable reference. With none or several the driver waits.
    if (found.size() != 1)
        return std::nullopt;
    return found.front();
}

TutorialProgress read_progress(eng::World& world, const Tutorial& tutorial, const CameraReference& camera) {
    TutorialProgress p;
    p.timer = tutorial.timer;
    // Without a snapshot there is nothing to compare with, and the camera counts as not moved.
    p.camera_moved = tutorial.snapshot.has_value() && camera_moved(camera, *tutorial.snapshot);
    if (const auto* battle = world.get_resource<const SimResource>()) {
        p.has_tower = !battle->towers.empty();
        p.first_wave_started = battle->wave_started;
        p.wave = battle->wave;
    }
    if (const auto* build = world.get_resource<const SelectedBuild>())
        p.build_chosen = build->tower.has_value();
    world.query<const Tower>().each([&](const Tower& tower) { p.tower_upgraded |= tower.stage > 1; });
    if (const auto* selected = world.get_resource<const SelectedEntity>())
        p.tower_selected = selected->entity && world.get<Tower>(*selected->entity) != nullptr;
    if (const auto* guide = world.get_resource<const FieldGuide>())
        p.guide_open = guide->open;
    return p;
}

// Null is accepted so that a lookup's result can be passed in unchecked. An outline left
// transparent by an earlier clear is reused, and the pulse gives it its colour back.
void highlight(eng::World& world, eng::Entity e) {
    if (e.is_null())
        return;
    world.insert(e, TutorialHighlight{});
    // An element with an outline of its own keeps it; that is the outline that throbs.
    if (world.get<eng::ui::Outline>(e) == nullptr)
        world.insert(e, eng::ui::Outline{eng::ui::px(3.0f), eng::ui::px(3.0f), kHighlight});
}

eng::Entity first_start_wave_button(eng::World& world) {
    const auto all = world.query<eng::Entity, eng::With<StartWaveButton>>().entities();
    return all.empty() ? eng::Entity::null() : all.front();
}

// Old highlights are cleared before new ones are set, so marks from two steps never mix. The timer
// restarts because the step rules measure time within a step. The panel itself stays; only its
// text is replaced.
void change_step(eng::World& world, Tutorial& tutorial, std::uint8_t step) {
    clear_tutorial_highlights(world);
    tutorial.step = step;
    tutorial.timer = 0.0f;
    world.query<eng::ui::Text, eng::With<TutorialText>>().each(
        [&](eng::ui::Text& text) { text.value = tutorial_step_text(step); });
    if (step == 1) {
        const auto* battle = world.get_resource<const SimResource>();
        // The highlighted card is that of the first tower in the configuration. Without a
        // configuration or towers, the step has no highlight.
        if (battle != nullptr && battle->config && !battle->config->towers.empty())
            highlight(world, find_build_card(world, battle->config->towers.front().id));
    } else if (step == 3) {
        highlight(world, first_start_wave_button(world));
    }
}

bool any_panel(eng::World& world) {
    return !world.query<eng::Entity, eng::With<TutorialPanel>>().entities().empty();
}

} // namespace

void clear_tutorial_highlights(eng::World& world) {
    for (eng::Entity e : world.query<eng::Entity, eng::With<TutorialHighlight>>().entities()) {
        world.remove<TutorialHighlight>(e);
        // The outline stays on the element and only its colour is cleared, whether it was added by
        // highlight or was there before.
        if (auto* outline = world.get<eng::ui::Outline>(e))
            outline->color = eng::ui::Color{0.0f, 0.0f, 0.0f, 0.0f};
    }
}

void remove_tutorial_panel(eng::World& world) {
    clear_tutorial_highlights(world);
    for (eng::Entity e : world.query<eng::Entity, eng::With<TutorialPanel>>().entities())
        eng::despawn_recursive(world, e);
}

eng::Entity find_build_card(eng::World& world, std::string_view tower_id) {
    eng::Entity found = eng::Entity::null();
    world.query<eng::Entity, const BuildCard>().each([&](eng::Entity e, const BuildCard& card) {
        // The null test keeps the first match; later cards of the same type do not replace it.
        if (found.is_null() && card.id == tower_id)
            found = e;
    });
    return found;
}

void tutorial_driver(eng::World& world) {
    auto* tutorial = world.get_resource<Tutorial>();
    if (tutorial == nullptr)
        return;
    if (!tutorial_may_show(read_gate(world))) {
        // Looking for a panel as well catches one left behind after the Tutorial value was reset.
        // When neither is present, nothing is touched.
        if (tutorial->step != tutorial_hidden || any_panel(world)) {
            remove_tutorial_panel(world);
            *tutorial = Tutorial{};
        }
        return;
    }
    const auto* assets = world.get_resource<const UiAssets>();
    const std::optional<CameraReference> camera = camera_reference(world);
    // Nothing is changed here, so a tutorial in progress resumes at its step once the assets and
    // the camera are available.
    if (assets == nullptr || !camera)
        return;

    if (tutorial->step == tutorial_hidden) {
        const auto* battle = world.get_resource<const SimResource>();
        // The start follows the battle, not the step shown before. If a cinematic hides the
        // tutorial and the first wave has begun by the time it ends, the panel returns at step 4.
        // Without a battle resource both answers are false and it starts at 0.
        const std::uint8_t start = tutorial_start_step(battle != nullptr && battle->wave_started,
                                                       battle != nullptr && !battle->towers.empty());
        *tutorial = Tutorial{camera, 0.0f, start};
        spawn_tutorial_panel(world, start, *assets);
    }
    if (const auto* clock = world.get_resource<const eng::VirtualTime>())
        tutorial->timer += clock->delta_secs();
    // The camera may still be settling on the board as the battle starts.
    if (tutorial->step == 0 && tutorial->timer < 0.6f)
        tutorial->snapshot = camera;

    // While the snapshot is still being refreshed it equals the current camera, so no movement
    // registers. A drag at 0.3 s is absorbed; only movement away from the last refreshed position
    // counts.
    const std::uint8_t next = next_tutorial_step(tutorial->step, read_progress(world, *tutorial, *camera));
    if (next == tutorial->step)
        return;
    if (next == tutorial_hidden) {
        remove_tutorial_panel(world);
        // This closes the gate from the next run on. With only the step hidden, the driver would
        // take the tutorial as not yet started and spawn it again.
        world.resource_mut<SaveData>()->tutorial_done = true;
        tutorial->step = tutorial_hidden;
        return;
    }
    change_step(world, *tutorial, next);
}

// The real clock drives the throb, so it does not depend on the game clock that times the steps.
// The whole colour is written, which also brings back an outline that had been cleared.
void pulse_tutorial_highlight(eng::World& world) {
    const auto* real = world.get_resource<const eng::RealTime>();
    const float alpha = tutorial_pulse_alpha(real != nullptr ? real->elapsed_secs_f64() : 0.0);
    world.query<eng::ui::Outline, eng::With<TutorialHighlight>>().each([&](eng::ui::Outline& outline) {
        outline.color = eng::ui::Color{kHighlight.r, kHighlight.g, kHighlight.b, alpha};
    });
}

void add_tutorial(eng::App& app) {
    // The driver comes first in the chain, so an element it has just marked gets its pulsing alpha
    // in the same update.
    app.add_systems(eng::Update, ENG_SYSTEM(tutorial_driver), ENG_SYSTEM(pulse_tutorial_highlight)).chain();
}

} // namespace ew

/*
 * Collects Codex button presses and Escape as requests, runs them through apply_codex_request on
 * copies of the screen state and the save, and writes back what changed. The ranks in the save are
 * the source, and the level state holds a copy for sync_codex_ranks to refresh. The four chained
 * update systems depend on their order: requests, then copy, then visibility, then rebuild.
 */
#include "ui/codex/codex_plugin.hpp"

#include <vector>

#include "eng/app/app.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/input/input_state.hpp"
#include "eng/ui/ui_components.hpp"
#include "state/battle_resources.hpp"
#include "ui/codex/codex_panel.hpp"
#include "ui/codex/codex_rules.hpp"
#include "ui/theme_systems.hpp"

namespace ew {

void handle_codex_requests(eng::World& world) {
    std::vector<CodexAction> requests;
    world
        .query<eng::Ref<eng::ui::Interaction>, const UiAction, eng::With<ButtonKind>,
               eng::Without<Disabled>>()
        .each([&](eng::Ref<eng::ui::Interaction> interaction, const UiAction& action) {
            // A press counts on the frame the interaction turns to Pressed, so holding the button
            // down does not buy rank after rank.
            if (!interaction.is_changed() || *interaction != eng::ui::Interaction::Pressed)
                return;
            if (const auto* codex = action.get<UiAction::Codex>())
                requests.push_back(codex->request);
        });
    const auto* screen_now = world.get_resource<const UiScreen>();
    const auto* input = world.get_resource<const eng::InputState>();
    if (screen_now != nullptr && screen_now->codex_open && input != nullptr &&
        input->keys.just_pressed(eng::KeyCode::Escape))
        requests.push_back(CodexAction{CodexAction::Kind::Close});
    const auto* config = world.get_resource<const ConfigResource>();
    if (requests.empty() || screen_now == nullptr || config == nullptr || !config->config ||
        !world.has_resource<SaveData>())
        return;
    // Working on copies lets a second Buy in the same frame see the ranks left by the first, while
    // a refused request leaves both resources unwritten.
    UiScreen screen = *screen_now;
    SaveData save = world.resource<const SaveData>();
    CodexChange changed;
    for (const CodexAction& request : requests) {
        const CodexChange one = apply_codex_request(request, *config->config, screen, save);
        changed.screen = changed.screen || one.screen;
        changed.save = changed.save || one.save;
    }
    if (changed.screen)
        world.resource<UiScreen>() = screen;
    if (changed.save)
        world.resource<SaveData>() = std::move(save);
}

void sync_codex_ranks(eng::World& world) {
    if (!world.resource_changed<SaveData>())
        return;
    const auto* save = world.get_resource<const SaveData>();
    const auto* level = world.get_resource<const LevelState>();
    // The lists are compared as they stand, so an emptied list after a refund differs from one
    // filled with zeros and is copied too.
    if (save == nullptr || level == nullptr || level->codex == save->codex)
        return;
    world.resource<LevelState>().codex = save->codex;
}

void CodexPlugin::build(eng::App& app) {
    app.add_systems(eng::Startup, ENG_SYSTEM(spawn_codex_panel)).after(load_ui_assets);
    app.add_systems(eng::Update, ENG_SYSTEM(handle_codex_requests), ENG_SYSTEM(sync_codex_ranks),
                    ENG_SYSTEM(update_codex_visibility), ENG_SYSTEM(rebuild_codex_panel))
        .chain();
    // Outside the chain, so nothing here orders scrolling against the rebuild.
    app.add_systems(eng::Update, ENG_SYSTEM(scroll_codex_branches));
}

} // namespace ew

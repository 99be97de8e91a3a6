/*
 * Chooses the panel that fits the save and the flow flags, and builds it under the overlay's
 * content node. The backdrop and that node are spawned once, hidden; rebuild_gauntlet_panel later
 * replaces only what lies beneath the content node. The choice is made by gauntlet_panel_kind
 * alone, and build_gauntlet_panel relies on it when it reads the run and its pending step.
 */
#include "ui/gauntlet/gauntlet_overlay.hpp"

#include <variant>
#include <vector>

#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "state/battle_resources.hpp"
#include "ui/gauntlet/decision_panels.hpp"
#include "ui/gauntlet/gauntlet_calendar.hpp"
#include "ui/gauntlet/gauntlet_kit.hpp"
#include "ui/gauntlet/road_map.hpp"
#include "ui/gauntlet/run_over_panel.hpp"
#include "ui/gauntlet/start_panel.hpp"

namespace ew {

using eng::ui::px;

// The missing run is tested first, so every kind but Start guarantees that save.run holds a value,
// even if the abandon flag is still set. The prompt then takes precedence over whatever step is
// pending.
GauntletPanelKind gauntlet_panel_kind(const SaveData& save, const Flow& flow) {
    if (!save.run)
        return GauntletPanelKind::Start;
    if (flow.confirm_abandon)
        return GauntletPanelKind::AbandonPrompt;
    // These numbers must stay in step with the alternatives build_gauntlet_panel takes out of the
    // pending value: std::get throws when the kind and the alternative held disagree. Any other
    // tag shows the road map.
    switch (save.run->pending.tag()) {
    case 2:
        return GauntletPanelKind::Reward;
    case 3:
        return GauntletPanelKind::Merchant;
    case 4:
        return GauntletPanelKind::Event;
    case 5:
        return GauntletPanelKind::RunOver;
    default:
        return GauntletPanelKind::RoadMap;
    }
}

void spawn_gauntlet_root(eng::World& world) {
    eng::ui::Node backdrop = full_screen_node();
    // Starts hidden; update_gauntlet_visibility switches it to Flex once the Gauntlet screen is
    // shown on the main menu.
    backdrop.display = eng::ui::Display::None;
    backdrop.justify_content = eng::ui::JustifyContent::Center;
    backdrop.align_items = eng::ui::AlignItems::Center;
    const eng::Entity root = world.spawn(backdrop, eng::ui::BackgroundColor{{0.02f, 0.015f, 0.01f, 0.86f}},
                                         eng::ui::GlobalZIndex{12}, eng::ui::Interaction::None,
                                         BlocksWorldInput{}, GauntletRoot{});
    // A node of its own under the backdrop, so the content can be emptied without touching the
    // backdrop or its display.
    eng::ui::Node content = column_node(0.0f);
    content.width = content.height = eng::ui::percent(100.0f);
    content.padding = eng::ui::UiRect::all(px(24.0f));
    content.align_items = eng::ui::AlignItems::Center;
    content.justify_content = eng::ui::JustifyContent::Center;
    world.insert(spawn_node(world, root, content), GauntletPanel{});
}

void build_gauntlet_panel(eng::World& world, eng::Entity content, const SaveData& save,
                          const UiAssets& assets, const Flow& flow, const sim::GameConfig& config,
                          std::uint32_t today) {
    const GauntletPanelKind kind = gauntlet_panel_kind(save, flow);
    // Handled before the run is dereferenced below, since this is the one kind that occurs without
    // a run.
    if (kind == GauntletPanelKind::Start) {
        build_start_panel(world, content, save, assets, today);
        return;
    }
    const run::RunState& run = *save.run;
    const run::Pending::Value& pending = run.pending.value;
    switch (kind) {
    case GauntletPanelKind::AbandonPrompt: {
        eng::ui::Node n = column_node(14.0f);
        n.padding = eng::ui::UiRect::all(px(28.0f));
        n.align_items = eng::ui::AlignItems::Center;
        fill_abandon_prompt(world, spawn_panel(world, content, n), assets);
        break;
    }
    case GauntletPanelKind::Reward:
        build_reward_panel(world, content, run, std::get<run::Pending::Reward>(pending).cards, assets);
        break;
    case GauntletPanelKind::Merchant:
        build_merchant_panel(world, content, run, std::get<run::Pending::Shop>(pending), assets);
        break;
    case GauntletPanelKind::Event:
        build_event_panel(world, content, run, std::get<run::Pending::Event>(pending).event, assets);
        break;
    case GauntletPanelKind::RunOver:
        build_run_over_panel(world, content, run, std::get<run::Pending::Finished>(pending).outcome, save,
                             assets);
        break;
    default:
        build_road_map_panel(world, content, run, config, assets);
        break;
    }
}

void rebuild_gauntlet_panel(eng::World& world) {
    // Leaves before the flag is cleared, so a rebuild asked for on another screen, such as after a
    // battle, is still due when the Gauntlet opens.
    if (world.resource<const UiScreen>().screen != MenuScreen::Gauntlet)
        return;
    if (!world.resource<const Flow>().rebuild && !world.resource_changed<SaveData>())
        return;
    world.resource_mut<Flow>()->rebuild = false;
    const std::vector<eng::Entity> contents = world.query<eng::Entity, eng::With<GauntletPanel>>().entities();
    const auto* assets = world.get_resource<const UiAssets>();
    const auto* base = world.get_resource<const BaseConfig>();
    if (contents.size() != 1 || assets == nullptr || base == nullptr || !base->config)
        return;
    // The old children must go first, or the new panel would be added beside the previous one.
    eng::despawn_descendants(world, contents.front());
    // The panels get the campaign configuration, as the active one may still be that of a run
    // battle.
    build_gauntlet_panel(world, contents.front(), world.resource<const SaveData>(), *assets,
                         world.resource<const Flow>(), *base->config, day_number(wall_time_now()));
}

} // namespace ew

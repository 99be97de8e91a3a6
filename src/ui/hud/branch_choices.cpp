/*
 * Keeps the specialization part of the tower panel in step with the selected tower and the gold.
 * update_branch_choices first shows or hides the container, then re-prices the buttons already
 * there, and only then asks BranchChoiceMemo whether the content has to be cleared and built again
 * by build_branch_choices. Affordability is therefore decided in two places: at build time for new
 * buttons, and on each update for existing ones.
 */
#include "ui/hud/branch_choices.hpp"

#include "battle/tower_entity.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "state/battle_resources.hpp"
#include "state/selection.hpp"
#include "ui/hud/hud_components.hpp"
#include "ui/hud/hud_writes.hpp"
#include "ui/hud/spawn_hud.hpp"
#include "ui/theme.hpp"

namespace ew {

namespace hc = hud_colors;
using eng::ui::Node;
using eng::ui::px;

std::int32_t branch_price(const sim::TowerConfig* tower, std::size_t branch) {
    if (tower == nullptr || branch >= tower->branches.size())
        return std::numeric_limits<std::int32_t>::max();
    return tower->branches[branch].cost;
}

void build_branch_choices(eng::World& world, eng::Entity container, const UiAssets& a,
                          const sim::TowerConfig& tower, std::int32_t gold) {
    spawn_text(world, container, "Choose a specialization", {a.heading_font, 14.0f, hc::muted});
    for (std::size_t i = 0; i < tower.branches.size(); ++i) {
        const sim::BranchConfig& branch = tower.branches[i];
        Node n;
        n.padding = eng::ui::UiRect{px(12.0f), px(12.0f), px(8.0f), px(8.0f)};
        n.flex_direction = eng::ui::FlexDirection::Column;
        n.row_gap = px(2.0f);
        n.align_items = eng::ui::AlignItems::Start;
        const eng::Entity button =
            spawn_button(world, container, button_bundle(UiAction::ChooseBranch{i}, ButtonKind::Primary, n));
        Node top;
        top.width = eng::ui::percent(100.0f);
        top.align_items = eng::ui::AlignItems::Center;
        top.justify_content = eng::ui::JustifyContent::SpaceBetween;
        const eng::Entity line = spawn_node(world, button, top);
        spawn_text(world, line, branch.name, {a.heading_font, 16.0f, hc::gold});
        Node price;
        price.column_gap = px(4.0f);
        price.align_items = eng::ui::AlignItems::Center;
        const eng::Entity group = spawn_node(world, line, price);
        spawn_icon(world, group, a, "gold", 14.0f, hc::gold);
        spawn_text(world, group, std::to_string(branch.cost), {a.bold_font, 14.0f, hc::light});
        spawn_text(world, button, branch.description, {a.body_font, 12.0f, hc::muted});
        // New buttons are spawned after update_branch_choices has gone through the existing ones,
        // so they need their first state here. Gold equal to the cost is enough: at cost 100, 100
        // gold leaves the button enabled and 99 disables it.
        if (gold < branch.cost)
            world.insert(button, Disabled{});
    }
}

void update_branch_choices(eng::World& world) {
    const auto containers =
        world.query<eng::Entity, eng::With<BranchChoice>, eng::Without<UpgradeRow>>().entities();
    if (containers.size() != 1)
        return;
    const eng::Entity container = containers.front();
    const auto* selected = world.get_resource<const SelectedEntity>();
    const std::optional<eng::Entity> entity = selected != nullptr ? selected->entity : std::nullopt;
    const Tower* tower = entity ? std::as_const(world).get<Tower>(*entity) : nullptr;
    const bool choosing = tower != nullptr && tower->can_branch;
    set_shown(world, container, choosing);
    // The row stays shown even while a branch is being chosen; update_upgrade_button decides
    // separately whether the upgrade button is visible.
    if (const auto rows =
            world.query<eng::Entity, eng::With<UpgradeRow>, eng::Without<BranchChoice>>().entities();
        rows.size() == 1)
        set_shown(world, rows.front(), true);

    const auto* battle = world.get_resource<const SimResource>();
    const sim::GameConfig* config = battle != nullptr && battle->config ? battle->config.get() : nullptr;
    // Stays null without a tower, a configuration or a matching type. branch_price then answers
    // with its maximum, which disables the existing buttons.
    const sim::TowerConfig* record =
        tower != nullptr && config != nullptr ? config->tower(tower->id) : nullptr;
    const auto* counters = world.get_resource<const BattleCounters>();
    const std::int32_t gold = counters != nullptr ? counters->gold : 0;
    // The buttons are gathered first and changed afterwards, so that no component is written while
    // the query is still being walked.
    std::vector<std::pair<eng::Entity, std::size_t>> buttons;
    world.query<eng::Entity, const UiAction>().each([&](eng::Entity e, const UiAction& action) {
        if (const auto* choose = action.get<UiAction::ChooseBranch>())
            buttons.emplace_back(e, choose->branch);
    });
    for (const auto& [e, branch] : buttons)
        set_disabled(world, e, gold < branch_price(record, branch));

    if (!choosing)
        return;
    BranchChoiceMemo& memo = world.init_resource<BranchChoiceMemo>();
    // The memo is kept when the choices are hidden, so coming back to the same tower at the same
    // stage reuses its buttons. A change of gold needs no rebuild because the loop above has
    // already handled it.
    if (memo.tower == entity && memo.stage == tower->stage)
        return;
    memo = BranchChoiceMemo{entity, tower->stage};
    if (record == nullptr)
        return;
    const sim::TowerConfig copy = *record; // spawning may move the world's storage
    // build_branch_choices only appends, so the old heading and buttons must go first or they
    // would appear twice.
    eng::despawn_descendants(world, container);
    build_branch_choices(world, container, world.resource<const UiAssets>(), copy, gold);
}

} // namespace ew

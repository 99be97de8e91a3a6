/*
 * Carries out a press of the sell button in two stages, with SellConfirm as the state kept between
 * presses. sell_selected finds the tower through selected_tower_id and asks sell_armed_for whether
 * this press confirms. The simulation decides first; the entities, range rings and selection
 * change only after it has accepted the sale.
 */
#include "ui/tower_sale.hpp"

#include <vector>

#include "battle/grid_input.hpp"
#include "battle/sfx_request.hpp"
#include "battle/sim_bridge.hpp"
#include "battle/tower_entity.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "state/battle_resources.hpp"
#include "state/selection.hpp"
#include "ui/sfx_send.hpp"

namespace ew {

bool sell_armed_for(const SellConfirm& confirm, std::uint32_t tower, MonotonicInstant now) {
    if (!confirm.armed_at || confirm.tower != tower)
        return false;
    const auto passed =
        now > *confirm.armed_at ? now - *confirm.armed_at : MonotonicInstant::duration::zero();
    // The comparison is strict: a press 2499 ms after the first confirms, one at exactly 2500 ms
    // arms again.
    return passed < sell_confirm_window;
}

std::optional<std::uint32_t> selected_tower_id(const eng::World& world) {
    const auto* selected = world.get_resource<const SelectedEntity>();
    if (selected == nullptr || !selected->entity || !world.contains(*selected->entity))
        return std::nullopt;
    const Tower* tower = world.get<const Tower>(*selected->entity);
    if (tower == nullptr)
        return std::nullopt;
    return tower->sim_id;
}

void despawn_range_rings(eng::World& world) {
    // The rings are listed before the first despawn. Removing one with its children could take a
    // later ring along, hence the check.
    for (eng::Entity ring : world.query<eng::Entity, eng::With<RangeRing>>().entities())
        if (world.contains(ring))
            eng::despawn_recursive(world, ring);
}

void sell_selected(eng::World& world) {
    const std::optional<std::uint32_t> id = selected_tower_id(world);
    if (!id)
        return;
    const MonotonicInstant now = world.get_resource<const SellClock>() != nullptr
                                     ? world.resource<const SellClock>().now()
                                     : std::chrono::steady_clock::now();
    eng::Mut<SellConfirm> confirm = world.resource_mut<SellConfirm>();
    // A late press, or one on another tower, overwrites the old arming with this tower and this
    // instant, so at most one tower is armed.
    if (!sell_armed_for(confirm.get(), *id, now)) {
        confirm.set(SellConfirm{*id, now});
        return;
    }
    // Disarming comes before the command, so a refused sale needs two new presses.
    confirm->armed_at.reset();
    const sim::CommandResult sold =
        world.resource_mut<SimResource>()->apply_command({sim::SimCommand::Sell{*id}});
    if (sold.kind == sim::CommandResult::Kind::Refused)
        return;
    send_sfx(world, SfxKind::sell);

    auto& towers = world.resource_mut<SimEntities>()->towers;
    if (auto it = towers.find(*id); it != towers.end()) {
        const eng::Entity tower = it->second;
        // The map entry goes first, so SimEntities no longer names the entity when it is
        // despawned.
        towers.erase(it);
        if (world.contains(tower))
            eng::despawn_recursive(world, tower);
    }
    despawn_range_rings(world);
    world.resource_mut<SelectedEntity>().set(SelectedEntity{});
}

} // namespace ew

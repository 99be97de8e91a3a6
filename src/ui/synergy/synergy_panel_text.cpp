/*
 * Copies the selected tower's synergy lines into the one marked text node each frame and hides the
 * node when there are none. The selection is followed from entity to tower component to the
 * battle's own tower, and a break anywhere in that chain gives an empty list. Text and visibility
 * are then compared separately and written only where they differ.
 */
#include "ui/synergy/synergy_panel_text.hpp"

#include <string>
#include <vector>

#include "battle/tower_entity.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/ui/ui_components.hpp"
#include "state/battle_resources.hpp"
#include "state/selection.hpp"
#include "ui/hud/hud_components.hpp"
#include "ui/synergy/synergy_texts.hpp"

namespace ew {

namespace {

std::vector<std::string> selected_lines(const eng::World& world) {
    const auto* selected = world.get_resource<const SelectedEntity>();
    const auto* battle = world.get_resource<const SimResource>();
    if (selected == nullptr || battle == nullptr || !selected->entity || !world.contains(*selected->entity))
        return {};
    // The entity carries only the battle's id for the tower; the links themselves live in the
    // battle, where the lookup may find nothing.
    const Tower* tower = world.get<const Tower>(*selected->entity);
    const sim::SimTower* placed = tower != nullptr ? battle->tower_by_id(tower->sim_id) : nullptr;
    return placed != nullptr ? synergy_panel_lines(*battle, *placed) : std::vector<std::string>{};
}

} // namespace

void update_synergy_panel_text(eng::World& world) {
    const auto nodes = world.query<eng::Entity, eng::With<SynergyPanelText>>().entities();
    if (nodes.size() != 1)
        return;
    const eng::Entity e = nodes.front();
    const std::vector<std::string> lines = selected_lines(world);
    const std::string text = joined_lines(lines);
    if (const auto* shown = world.get<const eng::ui::Text>(e); shown != nullptr && shown->value != text)
        world.get<eng::ui::Text>(e)->value = text;
    // Hiding goes by the list rather than the text, and None also takes the node out of the
    // panel's layout.
    const auto display = lines.empty() ? eng::ui::Display::None : eng::ui::Display::Flex;
    if (const auto* node = world.get<const eng::ui::Node>(e); node != nullptr && node->display != display)
        world.get<eng::ui::Node>(e)->display = display;
}

} // namespace ew

/*
 * Keeps one floating text entity that names the synergies the chosen build card would form on the
 * hovered cell. The first call with the fonts loaded creates it hidden and ends there; later calls
 * find it by its marker, gather the lines from the battle and project the cell's centre into the
 * window. Both a set of lines and a window position are needed to show it, otherwise it is hidden.
 * No state is kept outside the entity, so each call works everything out anew from the world's
 * resources.
 */
#include "ui/synergy/synergy_hint.hpp"

#include <string>
#include <vector>

#include "battle/board_geometry.hpp"
#include "eng/app/state.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/ui/picking.hpp"
#include "eng/ui/ui_components.hpp"
#include "eng/ui/ui_text.hpp"
#include "save/save_data.hpp"
#include "state/battle_resources.hpp"
#include "state/game_state.hpp"
#include "state/selection.hpp"
#include "ui/synergy/synergy_discovery.hpp"
#include "ui/synergy/synergy_texts.hpp"
#include "ui/theme.hpp"
#include "visuals/board_feedback/scene_projection.hpp"

namespace ew {

using eng::ui::px;
using eng::ui::UiRect;

// The scale divides only the point, while the 34 and 12 offsets are already UI pixels: at scale 2
// the point (680, 400) gives (374, 188). A zero, negative or NaN scale counts as 1, which keeps
// the division defined.
glm::vec2 synergy_hint_offset(glm::vec2 window_point, float ui_scale) {
    const float s = ui_scale > 0.0f ? ui_scale : 1.0f;
    return {window_point.x / s + 34.0f, window_point.y / s - 12.0f};
}

namespace {

void spawn_synergy_hint(eng::World& world, const UiAssets& fonts) {
    eng::ui::Node node;
    node.position_type = eng::ui::PositionType::Absolute;
    // Starts hidden because it has neither text nor a position until a later update fills both in.
    node.display = eng::ui::Display::None;
    node.padding = UiRect::axes(px(10.0f), px(5.0f));
    node.border = UiRect::all(px(1.0f));
    world.spawn(std::move(node), eng::ui::Text{}, eng::ui::TextFont{fonts.bold_font, 15.0f, {}},
                eng::ui::TextColor{synergy_violet}, eng::ui::TextBlock{}, eng::ui::TextShadow{},
                eng::ui::BorderColor::all({0.8f, 0.62f, 1.0f, 0.55f}), eng::ui::BorderRadius::all(px(6.0f)),
                eng::ui::BackgroundColor{{0.06f, 0.04f, 0.09f, 0.82f}}, eng::ui::GlobalZIndex{30},
                eng::ui::Pickable::pass_through(), SynergyHint{});
}

// The hint's lines for this frame: none unless a chosen card's tower would stand on a free,
// hovered cell of the battle.
std::vector<std::string> hint_lines(const eng::World& world, const sim::Sim& battle) {
    const auto* state = world.get_resource<const eng::State<GameState>>();
    const auto* build = world.get_resource<const SelectedBuild>();
    const auto* hover = world.get_resource<const HoverCell>();
    const auto* save = world.get_resource<const SaveData>();
    // Each pointer and optional is tested before the lines below dereference it, so leaving
    // Gameplay, clearing the card or moving off the board all end in an empty list, which the
    // caller takes as hide.
    if (state == nullptr || state->current != GameState::Gameplay || build == nullptr || !build->tower ||
        hover == nullptr || !hover->cell || save == nullptr || !battle.config)
        return {};
    const auto type = battle.config->tower_index(*build->tower);
    if (!type || !battle.grid.is_buildable(*hover->cell))
        return {};
    return synergy_hint_lines(battle.synergy_partners(*type, *hover->cell, false, 0), *battle.config,
                              save->discovered_synergies);
}

// Where the hovered cell's centre, 0.9 above the board, shows in the window.
std::optional<glm::vec2> hint_anchor(eng::World& world) {
    const auto* hover = world.get_resource<const HoverCell>();
    const auto* board = world.get_resource<const MapGrid>();
    const auto camera = main_scene_camera(world);
    const auto window = primary_window_metrics(world);
    if (hover == nullptr || !hover->cell || board == nullptr || !camera || !window)
        return std::nullopt;
    const glm::vec2 centre = cell_centre(*board, *hover->cell);
    // The board lies in the x/z plane, so the second coordinate of the 2D centre becomes the world
    // z.
    return world_to_window(*camera, *window, {centre.x, 0.9f, centre.y});
}

} // namespace

void update_synergy_hint(eng::World& world) {
    const auto hints = world.query<eng::Entity, eng::With<SynergyHint>>().entities();
    if (hints.empty()) {
        if (const auto* fonts = world.get_resource<const UiAssets>())
            spawn_synergy_hint(world, *fonts);
        return;
    }
    // With several marked entities there is no telling which one to place, so none is touched.
    if (hints.size() != 1)
        return;
    const auto* battle = world.get_resource<const SimResource>();
    const std::vector<std::string> lines =
        battle != nullptr ? hint_lines(world, *battle) : std::vector<std::string>{};
    const auto anchor = hint_anchor(world);
    const eng::Entity hint = hints.front();
    const eng::ui::Node* node = world.get<const eng::ui::Node>(hint);
    if (node == nullptr)
        return;
    if (!anchor || lines.empty()) {
        // Written only on the change to hidden, so an already hidden hint stays untouched.
        if (node->display != eng::ui::Display::None)
            world.get<eng::ui::Node>(hint)->display = eng::ui::Display::None;
        return;
    }
    const auto* scale = world.get_resource<const eng::ui::UiScale>();
    const glm::vec2 at = synergy_hint_offset(*anchor, scale != nullptr ? scale->value : 1.0f);
    eng::ui::Node& placed = *world.get<eng::ui::Node>(hint);
    placed.display = eng::ui::Display::Flex;
    placed.left = px(at.x);
    placed.top = px(at.y);
    const std::string text = joined_lines(lines);
    // The text is compared through const access first and replaced only when it differs; hovering
    // along cells with the same synergies rewrites the position but not the string.
    if (const auto* shown = world.get<const eng::ui::Text>(hint); shown != nullptr && shown->value != text)
        world.get<eng::ui::Text>(hint)->value = text;
}

} // namespace ew

/*
 * Turns the cursor into a board cell by sending it back through the display: window pixels to
 * picture pixels, picture to a ray, ray to a point on the board plane, point to a cell. The answer
 * replaces the HoverCell resource as a whole, so point, cell and placeability come from the same
 * pass. The small helpers work from their arguments alone, while update_hover_cell gathers those
 * arguments from the world.
 */
#include "visuals/board_feedback/hover_cell.hpp"

#include "battle/board_geometry.hpp"
#include "eng/app/app.hpp"
#include "eng/app/state.hpp"
#include "eng/ecs/world.hpp"
#include "eng/input/input_state.hpp"
#include "state/battle_resources.hpp"
#include "state/frame_events.hpp"
#include "state/game_state.hpp"
#include "visuals/board_feedback/scene_projection.hpp"

namespace ew {

std::optional<sim::Cell> world_to_cell(const MapGrid& board, float x, float z) {
    return cell_from_world(board, {x, board_height, z});
}

bool hover_placeable(std::optional<sim::Cell> cell, const sim::Grid& grid, const sim::GameConfig& config,
                     const std::optional<std::string>& chosen_tower, std::int32_t gold) {
    if (!cell || !grid.is_buildable(*cell))
        return false;
    // With no card chosen only the ground is judged, so an empty purse still passes.
    if (!chosen_tower)
        return true;
    // A name the configuration does not know gives null and counts as not placeable. Exact change
    // is enough: 100 gold covers a cost of 100.
    const sim::TowerConfig* tower = config.tower(*chosen_tower);
    return tower != nullptr && gold >= tower->cost;
}

// The far edges are exclusive: in a window 800 wide, x = 799.5 is inside and x = 800 is not.
bool pointer_in_window(glm::vec2 pointer, glm::vec2 size) {
    return pointer.x >= 0.0f && pointer.y >= 0.0f && pointer.x < size.x && pointer.y < size.y;
}

void update_hover_cell(eng::World& world) {
    const auto window = primary_window_metrics(world);
    const auto camera = main_scene_camera(world);
    auto* hover = world.get_resource<HoverCell>();
    if (!window || !camera || hover == nullptr)
        return;
    const auto* input = world.get_resource<const eng::InputState>();
    const auto* over_ui = world.get_resource<const PointerOverUi>();
    const auto* state = world.get_resource<const eng::State<GameState>>();
    const std::optional<glm::vec2> pointer = input != nullptr ? input->cursor_position : std::nullopt;
    if (!pointer || !pointer_in_window(*pointer, window->physical_size) || (over_ui && over_ui->over) ||
        state == nullptr || state->current != GameState::Gameplay) {
        // Resets only when something is set, so an already empty hover is not rewritten on every
        // idle frame.
        if (hover->cell || hover->point || hover->placeable)
            *hover = HoverCell{};
        return;
    }
    // The cursor is in physical pixels but window_to_picture takes logical ones: at scale 2, (800,
    // 600) becomes (400, 300). A scale of zero or less counts as 1, which keeps the division
    // valid.
    const float scale = window->scale_factor > 0.0f ? window->scale_factor : 1.0f;
    const glm::vec2 in_picture = window_to_picture(*camera, *window, *pointer / scale);
    const auto ray = eng::viewport_to_world(camera->view, camera->target.physical_size, in_picture);
    if (!ray)
        return;
    const auto point = board_point_on_ray(ray->origin, ray->direction);
    if (!point)
        return;
    // Starts from defaults so nothing from the last frame leaks in. Without a MapGrid the cell
    // stays empty, and hover_placeable then answers false.
    HoverCell next;
    next.point = point;
    if (const auto* board = world.get_resource<const MapGrid>())
        next.cell = world_to_cell(*board, point->x, point->z);
    if (const auto* battle = world.get_resource<const SimResource>(); battle && battle->config) {
        // A missing selection counts as no card chosen, and missing counters as no gold.
        const auto* build = world.get_resource<const SelectedBuild>();
        const auto* counters = world.get_resource<const BattleCounters>();
        next.placeable = hover_placeable(next.cell, battle->grid, *battle->config,
                                         build ? build->tower : std::nullopt, counters ? counters->gold : 0);
    }
    *hover = next;
}

void add_hover_cell(eng::App& app) {
    // Before the battle visuals, so the link previews and hints of this frame see this frame's cell.
    app.add_systems(eng::Update, ENG_SYSTEM(update_hover_cell)).before(SimVisualsSet{});
}

} // namespace ew

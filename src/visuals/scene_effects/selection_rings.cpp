/*
 * Draws the ground marks for the selected tower, an aimed ability and a tower about to be placed.
 * A per-frame system gathers what it needs from the world into one plain view, and the drawing
 * works from that view alone, pushing decals into the effects resource. The tower's marks can
 * appear beside either of the other two, but aiming at a point shuts out the placement marks. The
 * system runs after the hover cell is updated, so the marks follow the current pointer.
 */
#include "visuals/scene_effects/selection_rings.hpp"

#include <cmath>
#include <variant>

#include "battle/board_geometry.hpp"
#include "battle/tower_entity.hpp"
#include "eng/app/app.hpp"
#include "eng/app/state.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/color.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/transform.hpp"
#include "ew/core/hex_color.hpp"
#include "save/save_data.hpp"
#include "state/battle_resources.hpp"
#include "state/frame_events.hpp"
#include "state/game_state.hpp"
#include "visuals/board_feedback/hover_cell.hpp"
#include "visuals/vfx/vfx_state.hpp"

namespace ew {

namespace {

// One height for all the marks: the y of the tower or pointer position is dropped, so the rings
// lie in a single flat plane.
constexpr float board_y = 0.3f;
constexpr std::uint8_t disc_sprite = 0;
constexpr std::uint8_t inner_ring_sprite = 9;
constexpr std::uint8_t tile_sprite = 16;
constexpr std::uint8_t outer_ring_sprite = 17;
constexpr std::uint8_t cross_sprite = 18;

// The second component of a ground position is the world's z, not its height.
glm::vec3 at_board(glm::vec2 ground) {
    return {ground.x, board_y, ground.y};
}

} // namespace

glm::vec3 ok_colour(bool colour_blind) {
    return colour_blind ? glm::vec3(0.35f, 0.7f, 1.0f) : glm::vec3(0.35f, 1.0f, 0.55f);
}

glm::vec3 not_ok_colour(bool colour_blind) {
    return colour_blind ? glm::vec3(1.0f, 0.5f, 0.0f) : glm::vec3(1.0f, 0.18f, 0.12f);
}

// Swings between 0.64 and 1.0, one beat lasting 2 pi / 4, about 1.57 seconds.
float selection_pulse(float t) {
    return 0.82f + 0.18f * std::sin(4.0f * t);
}

void push_ring_pair(Vfx& vfx, glm::vec3 centre, float r, glm::vec3 rgb, float k, float f, float t) {
    // Sizes are passed as diameters: r = 3 gives 6 for the outer ring and 5.82 for the inner. k
    // scales the alpha along with the colour, so both weaken together.
    vfx.push_decal(centre, outer_ring_sprite, 2.0f * r, glm::vec4(1.6f * k * rgb, 0.9f * k), 0.05f * f * t);
    vfx.push_decal(centre, inner_ring_sprite, 0.97f * (2.0f * r), glm::vec4(0.6f * k * rgb, 0.22f * k),
                   -0.12f * f * t);
}

float ability_ring_radius(const sim::GameConfig& config, std::uint64_t ability) {
    if (ability >= config.abilities.size())
        return 1.0f;
    const auto& effect = config.abilities[ability].effect.value;
    if (const auto* rift = std::get_if<sim::AbilityEffect::TimeRift>(&effect))
        return rift->radius;
    if (const auto* meteor = std::get_if<sim::AbilityEffect::Meteor>(&effect))
        return meteor->radius;
    if (std::holds_alternative<sim::AbilityEffect::Barricade>(effect))
        return 0.7f;
    return 1.0f;
}

glm::vec3 ability_ring_colour(const sim::GameConfig& config, std::uint64_t ability) {
    Srgba c{1.0f, 0.45f, 0.15f, 1.0f};
    if (ability < config.abilities.size() && config.abilities[ability].color_hex)
        c = parse_hex_color(*config.abilities[ability].color_hex);
    // The hex colour and the default orange are both sRGB and go through the same conversion to
    // linear.
    const eng::Color linear = eng::Color::srgb(c.r, c.g, c.b);
    return {linear.r, linear.g, linear.b};
}

std::vector<FanTile> build_fan(const MapGrid& board, const sim::Grid& grid, sim::Cell hovered) {
    std::vector<FanTile> tiles;
    // Signed copies, because stepping left from column 0 in the cell's unsigned type would wrap
    // round to a huge number.
    const auto c = static_cast<std::int64_t>(hovered.x);
    const auto w = static_cast<std::int64_t>(hovered.y);
    // An offset of 5 is already beyond the 4.5 limit, so this square encloses the whole circle and
    // the distance test trims the corners: offset (3, 3) is 4.24 away and stays, (4, 3) is 5 away
    // and goes.
    for (std::int64_t j = -5; j <= 5; ++j) {
        for (std::int64_t i = -5; i <= 5; ++i) {
            if (i == 0 && j == 0)
                continue;
            const std::int64_t x = c + i;
            const std::int64_t y = w + j;
            // The negative tests come first, so the casts to unsigned only see values that survive
            // them.
            if (x < 0 || y < 0 || static_cast<std::uint64_t>(x) >= board.width ||
                static_cast<std::uint64_t>(y) >= board.depth)
                continue;
            const float d = std::sqrt(static_cast<float>(i * i + j * j));
            const sim::Cell cell{static_cast<std::uint64_t>(x), static_cast<std::uint64_t>(y)};
            if (d <= 4.5f && grid.is_buildable(cell))
                tiles.push_back(FanTile{cell, d});
        }
    }
    return tiles;
}

float fan_alpha(float distance) {
    // One cell away gives about 0.39, and 4.5 cells gives 0. Past 4.5 the base turns negative and
    // the fractional power is not a number, so callers must keep to the distances build_fan
    // produces.
    return 0.55f * std::pow(1.0f - distance / 4.5f, 1.4f);
}

void draw_selection(Vfx& vfx, const SelectionView& view) {
    const float t = view.t;
    const float p = selection_pulse(t);
    // Without a board the tile under the selected tower shrinks to size 0, while its range ring is
    // still drawn.
    const float cell = view.board != nullptr ? view.board->cell_size : 0.0f;
    if (view.selected_at) {
        const glm::vec3 at(view.selected_at->x, board_y, view.selected_at->z);
        push_ring_pair(vfx, at, view.selected_range, {1.0f, 0.76f, 0.32f}, 1.0f, 1.0f, t);
        vfx.push_decal(at, tile_sprite, 1.02f * cell, {2.0f * p, 1.52f * p, 0.64f * p, 0.9f}, 0.0f);
    }
    // The selected tower's marks above need no config; the ability and placement marks below look
    // their figures up in it.
    if (view.battle == nullptr || view.battle->config == nullptr)
        return;
    const sim::GameConfig& config = *view.battle->config;
    // An aimed ability with no point under the pointer does not return here, so a chosen build
    // card can still draw its marks.
    if (view.aiming && view.hover.point) {
        const float radius = ability_ring_radius(config, *view.aiming);
        const glm::vec3 rgb = ability_ring_colour(config, *view.aiming);
        const glm::vec3 at(view.hover.point->x, board_y, view.hover.point->z);
        // With f = 3 the rings turn three times as fast as a tower's, 0.15 and 0.36 rad/s, and
        // their strength beats between about 0.77 and 1.2.
        push_ring_pair(vfx, at, radius, rgb, 1.2f * p, 3.0f, t);
        vfx.push_decal(at, disc_sprite, 1.6f * radius, glm::vec4(0.5f * rgb, 0.35f * p), 0.0f);
        return;
    }
    if (!view.build_card || view.board == nullptr || !view.hover.cell)
        return;
    const sim::TowerConfig* tower = config.tower(*view.build_card);
    if (tower == nullptr)
        return;
    const sim::Cell hovered = *view.hover.cell;
    // The fan comes before the placeable test, so it surrounds the hovered cell in both the ok and
    // the not-ok case.
    for (const FanTile& tile : build_fan(*view.board, view.battle->grid, hovered))
        vfx.push_decal(at_board(cell_centre(*view.board, tile.cell)), tile_sprite, 0.96f * cell,
                       {0.9f, 0.837f, 0.72f, fan_alpha(tile.distance)}, 0.0f);
    const glm::vec3 q = at_board(cell_centre(*view.board, hovered));
    if (view.hover.placeable) {
        const glm::vec3 ok = ok_colour(view.colour_blind);
        vfx.push_decal(q, tile_sprite, cell, glm::vec4(3.0f * p * ok, 1.0f), 0.0f);
        vfx.push_decal(q, disc_sprite, 1.5f * cell, glm::vec4(0.8f * ok, 0.35f * p), 0.0f);
        push_ring_pair(vfx, q, tower->range, ok, 1.0f, 1.0f, t);
        return;
    }
    const glm::vec3 bad = not_ok_colour(view.colour_blind);
    vfx.push_decal(q, tile_sprite, cell, glm::vec4(2.6f * p * bad, 1.0f), 0.0f);
    vfx.push_decal(q, cross_sprite, 0.62f * cell, glm::vec4(2.4f * bad, 0.95f), 0.0f);
    // A free cell the player merely cannot afford still shows what the tower would reach.
    if (view.battle->grid.is_buildable(hovered))
        push_ring_pair(vfx, q, tower->range, bad, 0.45f, 1.0f, t);
}

void draw_selection_and_preview(eng::World& world) {
    const auto* state = world.get_resource<const eng::State<GameState>>();
    auto* vfx = world.get_resource<Vfx>();
    if (state == nullptr || state->current != GameState::Gameplay || vfx == nullptr)
        return;
    // A resource that is absent leaves the view's default in place: time 0, the normal palette, or
    // no mark of that kind.
    SelectionView view;
    if (const auto* real = world.get_resource<const eng::RealTime>())
        view.t = real->elapsed_secs();
    if (const auto* settings = world.get_resource<const GameSettings>())
        view.colour_blind = settings->color_blind;
    view.board = world.get_resource<const MapGrid>();
    view.battle = world.get_resource<const SimResource>();
    if (const auto* selected = world.get_resource<const SelectedEntity>(); selected && selected->entity) {
        const auto* tower = world.get<const Tower>(*selected->entity);
        const auto* at = world.get<const eng::Transform>(*selected->entity);
        // A selected entity lacking either component leaves the position unset, and no tower marks
        // are drawn.
        if (tower != nullptr && at != nullptr) {
            view.selected_at = at->translation;
            // The running battle's range takes precedence; the component's own figure serves only
            // when the battle has no tower with that id.
            const sim::SimTower* live = view.battle ? view.battle->tower_by_id(tower->sim_id) : nullptr;
            view.selected_range = live != nullptr ? live->range : tower->range;
        }
    }
    if (const auto* aiming = world.get_resource<const AbilityTargeting>())
        view.aiming = aiming->ability;
    if (const auto* card = world.get_resource<const SelectedBuild>())
        view.build_card = card->tower;
    if (const auto* hover = world.get_resource<const HoverCell>())
        view.hover = *hover;
    draw_selection(*vfx, view);
}

void add_selection_drawing(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(draw_selection_and_preview))
        .after(SimVisualsSet{})
        .after(update_hover_cell);
}

} // namespace ew

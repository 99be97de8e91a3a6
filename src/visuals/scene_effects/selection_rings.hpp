#pragma once
// The ground marks of play, drawn anew every frame as one-frame glow quads: the range rings and
// a pulsing tile under the selected tower, the area ring of an ability being aimed, and while a
// build card is chosen a fan of faint tiles over the free cells around the pointer, the hovered
// cell in an ok or a not-ok colour and the range the new tower would have. Pulses run on the
// real-time clock, so they breathe on while the game is paused.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/map_layout.hpp"
#include "ew/sim/config/cell.hpp"
#include "ew/sim/config/game_config.hpp"
#include "ew/sim/sim/sim.hpp"
#include "state/selection.hpp"

namespace eng {
class App;
class World;
} // namespace eng

namespace ew {

struct Vfx;

// Linear colours of a placement that works and one that does not, in the normal and the
// colour-blind palette.
glm::vec3 ok_colour(bool colour_blind);
glm::vec3 not_ok_colour(bool colour_blind);

// 0.82 + 0.18 sin(4 t).
float selection_pulse(float t);

// Two ground rings about `centre` of radius r: an outer bright one turning at 0.05 f rad/s and a
// faint inner one turning back at 0.12 f rad/s; k scales their strength. With f = 1 it is the
// board's plain pulse ring.
void push_ring_pair(Vfx& vfx, glm::vec3 centre, float r, glm::vec3 rgb, float k, float f, float t);

// The radius an ability's ring shows: its area for a time rift or a meteor, 0.7 for a barricade,
// 1.0 for everything else and for an index outside the list.
float ability_ring_radius(const sim::GameConfig& config, std::uint64_t ability);
// Its colour, linear: its hex colour, or a fiery orange without one.
glm::vec3 ability_ring_colour(const sim::GameConfig& config, std::uint64_t ability);

// A faint tile of the build fan: its cell and its distance in cells from the hovered one.
struct FanTile {
    sim::Cell cell;
    float distance = 0.0f;
};
// The buildable cells within 4.5 cells of `hovered` (never `hovered` itself), rows outer and
// columns inner, both ascending; cut at the grid's edges.
std::vector<FanTile> build_fan(const MapGrid& board, const sim::Grid& grid, sim::Cell hovered);
// 0.55 (1 - d / 4.5)^1.4.
float fan_alpha(float distance);

// What one frame's marks are drawn from.
struct SelectionView {
    float t = 0.0f; // real-time seconds
    bool colour_blind = false;
    const MapGrid* board = nullptr;
    const sim::Sim* battle = nullptr;
    // The selected tower: its world position and the range to ring.
    std::optional<glm::vec3> selected_at;
    float selected_range = 0.0f;
    std::optional<std::uint64_t> aiming; // the ability being aimed
    std::optional<std::string> build_card;
    HoverCell hover;
};

// Pushes the marks of one frame into the one-frame glow list.
void draw_selection(Vfx& vfx, const SelectionView& view);

// Per frame in Gameplay, after the battle's visuals and the hover cell.
void draw_selection_and_preview(eng::World& world);

void add_selection_drawing(eng::App& app);

} // namespace ew

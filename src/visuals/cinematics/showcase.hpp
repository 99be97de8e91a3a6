#pragma once
// The towers shown behind the main menu: up to six, free of charge, on free cells beside the
// main path near the keep, each upgraded and given a branch, with the camera easing in on the
// keep end of the path.

#include <cstdint>
#include <optional>
#include <vector>

#include "battle/camera_orbit.hpp"
#include "ew/sim/grid/grid.hpp"
#include "ew/sim/grid/vec2.hpp"
#include "ew/sim/sim/sim.hpp"

namespace eng {
class World;
}

namespace ew {

inline constexpr std::size_t showcase_tower_count = 6;
inline constexpr std::int32_t showcase_gold = 1'000'000;

// A free cell near the path: its column, row and ground distance to the keep end of the path.
struct ShowcaseCell {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    float d = 0.0f;
    friend bool operator==(const ShowcaseCell&, const ShowcaseCell&) = default;
};

// The cell as a candidate when it is free and its centre lies within 1.6 cells of the path.
std::optional<ShowcaseCell> path_distance(const sim::Grid& grid, const std::vector<sim::Vec2>& path,
                                          sim::Vec2 keep, std::uint64_t x, std::uint64_t y);

// Every candidate, columns ascending and rows ascending within a column.
std::vector<ShowcaseCell> collect_free_cells(const sim::Grid& grid, const std::vector<sim::Vec2>& path,
                                             sim::Vec2 keep);

// The cells the towers go on, in the order they are tried: the candidates nearest the keep
// first (ties in scan order), every second one from the second.
std::vector<ShowcaseCell> showcase_sites(std::vector<ShowcaseCell> candidates);

// Raises the battle's gold and builds on the sites, rotating through the `kinds` tower kinds
// with one counter over every attempt; each built tower gets an upgrade and branch 0 or 1 by
// turns. Returns the built towers' ids in build order.
std::vector<std::uint32_t> build_showcase(sim::Sim& battle, const std::vector<ShowcaseCell>& sites,
                                          std::uint64_t kinds);

// Drops the synergy links among the events from index `from` on: towers placed for show behind
// the menu must not count as the player's discoveries (nor announce them over the menu).
void forget_synergy_links(std::vector<sim::SimEvent>& events, std::size_t from);

// One frame of the camera's easing towards a close view of the keep end `keep` of the path;
// the yaw is left alone.
MainCamera showcase_camera_step(MainCamera camera, glm::vec3 keep, float dt);

// In the main menu, once the level behind it stands: builds the display when a level build
// asked for it and the battle has no towers, keeps the intro from claiming the level, and eases
// the camera.
void showcase_build(eng::World& world);

} // namespace ew

#pragma once
// The road map of a run: the eight floors of nodes with the roads between them, the road taken,
// the nodes open now and a legend; beside it the run's status and, for a chosen battle, a
// preview of its battlefield with "Enter Battle". Node and road placement are plain functions.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "eng/ecs/entity.hpp"
#include "ew/run/run_state.hpp"
#include "ew/sim/config/game_config.hpp"
#include "ui/theme.hpp"

namespace ew {

// A node's centre inside the 520 x 620 map area, floor 0 at the bottom.
struct MapPoint {
    float x = 0.0f;
    float y = 0.0f;
};
MapPoint node_point(const run::MapNode& node);
// 64 for the boss, 46 for every other node.
float node_size(run::NodeKind kind);

// What decides a node's look: among the chosen nodes, the current one, choosable now.
struct NodeFacts {
    bool visited = false;
    bool current = false;
    bool open = false;
    friend bool operator==(const NodeFacts&, const NodeFacts&) = default;
};
NodeFacts node_facts(const run::RunState& run, std::uint64_t node,
                     const std::vector<std::uint64_t>& reachable);

// One road drawn as a bar: placed absolutely, rotated about its centre by `angle` (radians,
// clockwise on screen).
struct RoadLook {
    eng::ui::Color color;
    float thickness = 2.0f;
    float left = 0.0f;
    float top = 0.0f;
    float length = 0.0f;
    float angle = 0.0f;
};
// The road from node a to node b; none when either index lies past the node list (a damaged save).
std::optional<RoadLook> road_look(const run::RunState& run, std::uint64_t a, std::uint64_t b,
                                  const std::vector<std::uint64_t>& reachable);

// The ring around a visited, current or open node.
struct RingLook {
    float left = 0.0f;
    float top = 0.0f;
    float size = 0.0f;
    float border = 2.0f;
    float border_alpha = 1.0f;
    float glow_alpha = 0.0f;
};
std::optional<RingLook> ring_look(const run::MapNode& node, const NodeFacts& facts);
// The icon's alpha: dimmed for a node neither visited, current nor open.
float node_icon_alpha(const NodeFacts& facts);

// The battle panel's lines below its heading, in order (the twist line is absent without a
// modifier, the curse line without a curse).
struct BattlePreview {
    std::string region_line;
    std::optional<std::string> twist_line;
    std::optional<std::string> curse_line;
    std::string reward_line;
};
BattlePreview battle_preview(const run::RunState& run, run::NodeKind kind, const sim::LevelConfig& level);

void build_road_map_panel(eng::World& world, eng::Entity content, const run::RunState& run,
                          const sim::GameConfig& config, const UiAssets& assets);
void build_road_map(eng::World& world, eng::Entity row, const UiAssets& assets, const run::RunState& run,
                    const std::vector<std::uint64_t>& reachable, const sim::GameConfig& config);
// The preview of the pending battle's node; nothing (false) for a node past the node list or a
// battlefield that cannot be generated.
bool build_battle_panel(eng::World& world, eng::Entity parent, const run::RunState& run, std::uint64_t node,
                        const sim::GameConfig& config, const UiAssets& assets);

} // namespace ew

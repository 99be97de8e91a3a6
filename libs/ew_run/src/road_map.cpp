// A new run: its eight-floor road map and the starting loadout, all drawn from the map stream.

#include <algorithm>
#include <cmath>

#include "ew/core/arith.hpp"
#include "ew/run/run_state.hpp"

namespace ew::run {

namespace {

constexpr std::uint64_t floor_count = 8;
constexpr std::uint64_t boss_floor = floor_count - 1;
constexpr std::uint64_t merchant_floor = boss_floor - 1; // only Shop and Event nodes
constexpr std::int32_t starting_lives = 20;

// Nodes are stored floor by floor, so a start and a count describe a floor, and positions in the
// list serve as node ids.
struct FloorSpan {
    std::size_t first = 0;
    std::size_t count = 0;
};

std::uint64_t node_count(RunRng& rng, std::uint64_t floor) {
    if (floor == 0)
        return 3;
    if (floor == boss_floor)
        return 1;
    // below(3) gives 0 to 2, hence 2 to 4 nodes. The first and the boss floor are fixed and use up
    // no draw.
    return 2 + rng.below(3);
}

NodeKind node_kind(RunRng& rng, std::uint64_t floor) {
    if (floor == 0)
        return NodeKind::Battle;
    if (floor == boss_floor)
        return NodeKind::Boss;
    if (floor == merchant_floor)
        return rng.coin() ? NodeKind::Event : NodeKind::Shop;
    // One draw is cut into bands. From floor 2 on, Elite has 18%, Shop 18%, Event 19% and Battle
    // the remaining 45%. On floor 1 the Elite band falls through to Shop, which then has 36%.
    float u = rng.unit_f32();
    if (floor >= 2 && u < 0.18f)
        return NodeKind::Elite;
    if (u < 0.36f)
        return NodeKind::Shop;
    if (u < 0.55f)
        return NodeKind::Event;
    return NodeKind::Battle;
}

// Spreads the nodes evenly from 0.12 to 0.88: three nodes stand at 0.12, 0.5 and 0.88. A lone node
// is handled first, as n - 1 would be zero.
float node_x(std::uint64_t i, std::uint64_t n) {
    if (n == 1)
        return 0.5f;
    return (static_cast<float>(i) * 0.76f) / static_cast<float>(n - 1) + 0.12f;
}

float distance(float a, float b) {
    return std::fabs(a - b);
}

// Floor 6 is left as drawn: a run's last stop before the boss is always a merchant or an event.
void repair_floors(std::vector<MapNode>& nodes, const std::vector<FloorSpan>& floors, RunRng& rng) {
    for (std::uint64_t f = 1; f < merchant_floor; ++f) {
        FloorSpan span = floors[f];
        // An Elite counts as a battle here, so a floor with one is left alone. The extra draw
        // happens only on a repaired floor.
        bool no_battle = std::all_of(
            nodes.begin() + span.first, nodes.begin() + span.first + span.count,
            [](const MapNode& n) { return n.kind == NodeKind::Shop || n.kind == NodeKind::Event; });
        if (no_battle)
            nodes[span.first + rng.below(span.count)].kind = NodeKind::Battle;
    }
}

// Works in two passes. Each lower node first takes roads to its one or two nearest upper nodes;
// then each upper node still without a road gets one from its nearest lower node. So no lower node
// is a dead end and no upper node is out of reach.
void link_floor(std::vector<MapNode>& nodes, FloorSpan lower, FloorSpan upper, RunRng& rng) {
    std::vector<bool> reached(upper.count, false);
    for (std::size_t a = lower.first; a < lower.first + lower.count; ++a) {
        std::vector<std::uint64_t> candidates(upper.count);
        for (std::size_t j = 0; j < upper.count; ++j)
            candidates[j] = upper.first + j;
        float xa = nodes[a].x;
        // A stable sort keeps the lower index first when two nodes are equally far, so the same
        // seed gives the same roads.
        std::stable_sort(candidates.begin(), candidates.end(), [&](std::uint64_t l, std::uint64_t r) {
            return ew::total_less(distance(nodes[l].x, xa), distance(nodes[r].x, xa));
        });
        // Drawn even when the upper floor has a single node, so the number of draws here does not
        // depend on that floor's size.
        float u = rng.unit_f32();
        std::size_t links = (u < 0.5f && upper.count >= 2) ? 2 : 1;
        nodes[a].next.assign(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(links));
        for (std::uint64_t b : nodes[a].next)
            reached[b - upper.first] = true;
    }

    for (std::size_t j = 0; j < upper.count; ++j) {
        if (reached[j])
            continue;
        std::uint64_t b = upper.first + j;
        std::size_t best = lower.first;
        for (std::size_t a = lower.first + 1; a < lower.first + lower.count; ++a)
            if (ew::total_less(distance(nodes[a].x, nodes[b].x), distance(nodes[best].x, nodes[b].x)))
                best = a;
        // This can give a lower node more than two roads.
        nodes[best].next.push_back(b);
    }

    // The roads so far are in order of nearness, with late additions at the end; this puts them
    // from left to right.
    for (std::size_t a = lower.first; a < lower.first + lower.count; ++a)
        std::stable_sort(nodes[a].next.begin(), nodes[a].next.end(), [&](std::uint64_t l, std::uint64_t r) {
            return ew::total_less(nodes[l].x, nodes[r].x);
        });
}

} // namespace

// Nodes, repairs, roads and loadout share one random stream in this order. Adding, removing or
// moving a draw changes everything drawn after it for the same seed.
RunState RunState::create(const sim::GameConfig& config, std::uint64_t seed,
                          std::optional<std::uint32_t> daily) {
    RunState run;
    run.seed = seed;
    run.daily = daily;
    RunRng rng = map_stream(seed);

    std::vector<FloorSpan> floors;
    for (std::uint64_t f = 0; f < floor_count; ++f) {
        std::uint64_t n = node_count(rng, f);
        floors.push_back({run.nodes.size(), static_cast<std::size_t>(n)});
        for (std::uint64_t i = 0; i < n; ++i) {
            MapNode node;
            node.floor = f;
            node.kind = node_kind(rng, f);
            node.x = node_x(i, n);
            // Taken before the node is added, so the list's size is this node's own index. It uses
            // no draw from the stream.
            node.seed = node_seed(seed, run.nodes.size());
            run.nodes.push_back(std::move(node));
        }
    }
    repair_floors(run.nodes, floors, rng);
    for (std::uint64_t f = 0; f + 1 < floor_count; ++f)
        link_floor(run.nodes, floors[f], floors[f + 1], rng);

    const char* third_tower = rng.below(2) == 0 ? "frost_obelisk" : "plague_mortar";
    static constexpr const char* powers[] = {"meteor", "blizzard", "barricade"};
    const char* power = powers[rng.below(3)];

    // Ids unknown to the configuration are skipped, so a run may start with fewer than three
    // towers.
    for (const char* id : {"arbalest", "catapult", third_tower})
        if (config.tower(id))
            run.towers.emplace_back(id);
    for (const sim::AbilityConfig& ability : config.abilities)
        if (ability.id == power)
            run.abilities.push_back(ability.id);

    run.lives = starting_lives;
    run.max_lives = starting_lives;
    // With no current node set, reachable_nodes answers this state with the first floor.
    run.pending = Pending{Pending::Map{}};
    return run;
}

} // namespace ew::run

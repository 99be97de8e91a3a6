/*
 * Turns a run's node graph into map geometry and text, then spawns interface entities from the
 * results. The calculating functions read the run and return plain values, and the spawn functions
 * copy those values into nodes, so placement can be checked without a world.
 * `build_road_map_panel` asks the run for its reachable nodes once and hands that list down, which
 * keeps roads, rings and buttons in agreement about what is open. A node is identified by its
 * index in `run.nodes`, also inside button actions. The run is read as const here; a click is
 * expressed as a `GauntletAction` carried by the button.
 */
#include "ui/gauntlet/road_map.hpp"
#include "ui/hud/twist_texts.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "eng/ecs/world.hpp"
#include "ew/run/battle_level.hpp"
#include "ui/gauntlet/gauntlet_kit.hpp"
#include "ui/gauntlet/run_status_panel.hpp"

namespace ew {

using eng::ui::px;
using Kind = GauntletAction::Kind;
namespace colors = gauntlet_colors;

// Screen y grows downward, so higher floors subtract from 580. Floor 0 gives y = 580 and floor 7
// gives 580 - 540 = 40, one floor being about 77 apart. An x of 0.5 gives 40 + 220 = 260, the
// middle of the 520 wide area. The float cast comes before the division, so floors do not collapse
// to 0 through integer division.
MapPoint node_point(const run::MapNode& node) {
    return {40.0f + 440.0f * node.x, 580.0f - 540.0f * static_cast<float>(node.floor) / 7.0f};
}

// The button and its ring both take their size from here, so a change moves them together and the
// gap between them stays the same.
float node_size(run::NodeKind kind) {
    return kind == run::NodeKind::Boss ? 64.0f : 46.0f;
}

// The three flags are tested independently and may overlap: a node can be both visited and
// current. Code that reads them has to decide which one wins.
NodeFacts node_facts(const run::RunState& run, std::uint64_t node,
                     const std::vector<std::uint64_t>& reachable) {
    return {std::find(run.path.begin(), run.path.end(), node) != run.path.end(), run.at == node,
            std::find(reachable.begin(), reachable.end(), node) != reachable.end()};
}

namespace {

// A road counts as taken when b directly follows a in the path; having visited both ends is not
// enough. With the path 0, 3, 7 the roads 0-3 and 3-7 are taken, but 0-7 is not, nor is 3-0.
// Starting at 1 lets an empty or one-node path fall through to false without reading before its
// start.
bool road_taken(const run::RunState& run, std::uint64_t a, std::uint64_t b) {
    for (std::size_t i = 1; i < run.path.size(); ++i) {
        if (run.path[i - 1] == a && run.path[i] == b)
            return true;
    }
    return false;
}

} // namespace

std::optional<RoadLook> road_look(const run::RunState& run, std::uint64_t a, std::uint64_t b,
                                  const std::vector<std::uint64_t>& reachable) {
    const run::MapNode* from = run.node(a);
    const run::MapNode* to = run.node(b);
    if (from == nullptr || to == nullptr)
        return std::nullopt;
    // A taken road wins over an open one, so it keeps the stronger alpha of 0.9 even when it also
    // leads to a reachable node. An open road must start at the current node as well as end at a
    // reachable one; otherwise other roads into the same target would light up too.
    const bool taken = road_taken(run, a, b);
    const bool from_current =
        run.at == a && std::find(reachable.begin(), reachable.end(), b) != reachable.end();
    const float alpha = taken ? 0.9f : from_current ? 0.6f : 0.35f;
    const eng::ui::Color hue = taken || from_current ? colors::gold : colors::bronze;
    const MapPoint p = node_point(*from);
    const MapPoint q = node_point(*to);
    const float dx = q.x - p.x;
    const float dy = q.y - p.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // The bar is laid out flat around the midpoint of the road, then turned. Straight up from
    // (260, 580) to (260, 502.9), the length is 77.1 and the midpoint y 541.4, so left is 260 -
    // 38.6 = 221.4 and the angle is atan2(-77.1, 0), a quarter turn. This works because the
    // rotation is about the bar's centre; with another pivot the ends would miss both nodes.
    RoadLook look;
    look.color = ui_colors::with_alpha(hue, alpha);
    look.thickness = taken || from_current ? 3.0f : 2.0f;
    look.left = (p.x + q.x) / 2.0f - length / 2.0f;
    // The 1.5 is half the thickness of a gold road and centres the bar on the line between the two
    // nodes.
    look.top = (p.y + q.y) / 2.0f - 1.5f;
    look.length = length;
    look.angle = std::atan2(dy, dx);
    return look;
}

std::optional<RingLook> ring_look(const run::MapNode& node, const NodeFacts& facts) {
    if (!facts.visited && !facts.current && !facts.open)
        return std::nullopt;
    // The ring is 12 larger than its node, which leaves 6 on each side: a 46 node gets a 58 ring
    // that starts 29 left of the centre, the boss a 76 ring that starts 38 left of it.
    const float s = node_size(node.kind);
    const MapPoint p = node_point(node);
    // Current and open nodes get full border alpha and a glow, and the current one also the
    // thicker border. A node that is just visited gets the faint 0.45 border and a glow alpha of
    // 0.
    const bool lit = facts.current || facts.open;
    return RingLook{p.x - (s + 12.0f) / 2.0f,    p.y - (s + 12.0f) / 2.0f, s + 12.0f,
                    facts.current ? 3.0f : 2.0f, lit ? 1.0f : 0.45f,       lit ? 0.5f : 0.0f};
}

// This tests the same three flags as `ring_look`, so a dimmed icon is exactly one without a ring.
// Keep both conditions in step.
float node_icon_alpha(const NodeFacts& facts) {
    return facts.visited || facts.current || facts.open ? 1.0f : 0.4f;
}

BattlePreview battle_preview(const run::RunState& run, run::NodeKind kind, const sim::LevelConfig& level) {
    BattlePreview out;
    // The escaped bytes are a middle dot in UTF-8. The space after them matters: a hex escape
    // swallows as many hex digits as follow it.
    out.region_line = std::string(region_name(level.map.theme)) + "  \xC2\xB7  " +
                      std::to_string(level.waves.size()) + " waves";
    // One twist line is shown, taken from the first modifier; the emptiness check has to come
    // first because `front()` on an empty list is undefined.
    if (!level.modifiers.empty())
        out.twist_line = "Twist: " + level_twist_text(level.modifiers.front().kind, level.map.theme);
    // A curse is a factor where 1 means none, so 1.25 becomes (1.25 - 1) * 100 and reads "25%
    // tougher". A factor of 1 or below leaves the line absent.
    if (run.curse > 1.0f) {
        const float percent = (run.curse - 1.0f) * 100.0f;
        char buf[64];
        std::snprintf(buf, sizeof buf, "Cursed: enemies %.0f%% tougher", static_cast<double>(percent));
        out.curse_line = buf;
    }
    // The reward amounts are literal text, read neither from the run nor from the configuration,
    // so changing them elsewhere does not change this preview. A plain battle takes the default
    // branch.
    switch (kind) {
    case run::NodeKind::Elite:
        out.reward_line = "Reward: 45 renown and a relic among the cards";
        break;
    case run::NodeKind::Boss:
        out.reward_line = "Defeat the grimarch to win the run";
        break;
    default:
        out.reward_line = "Reward: 25 renown and a card";
        break;
    }
    return out;
}

namespace {

// Left and top are in map coordinates, which works because the callers spawn these boxes as direct
// children of the map area.
eng::ui::Node absolute_box(float left, float top, float width, float height) {
    eng::ui::Node n;
    n.position_type = eng::ui::PositionType::Absolute;
    n.left = px(left);
    n.top = px(top);
    n.width = px(width);
    n.height = px(height);
    return n;
}

void spawn_road(eng::World& world, eng::Entity area, const RoadLook& road) {
    const eng::Entity e =
        spawn_node(world, area, absolute_box(road.left, road.top, road.length, road.thickness));
    // Translation and scale stay neutral and just the angle is set, since the box already has its
    // midpoint in the right place.
    world.insert(e, eng::ui::BackgroundColor{road.color},
                 eng::ui::UiTransform{{0.0f, 0.0f}, {1.0f, 1.0f}, road.angle});
}

void spawn_ring(eng::World& world, eng::Entity area, const RingLook& ring) {
    // The maximum border radius turns this square box into a circle, so width and height must stay
    // equal.
    eng::ui::Node n = absolute_box(ring.left, ring.top, ring.size, ring.size);
    n.border = eng::ui::UiRect::all(px(ring.border));
    const eng::Entity e = spawn_node(world, area, n);
    eng::ui::BoxShadow glow;
    glow.shadows = {
        {ui_colors::with_alpha(colors::gold, ring.glow_alpha), px(0.0f), px(0.0f), px(2.0f), px(14.0f)}};
    world.insert(e, eng::ui::BorderColor::all(ui_colors::with_alpha(colors::gold, ring.border_alpha)),
                 eng::ui::BorderRadius::max(), std::move(glow));
}

void spawn_map_node(eng::World& world, eng::Entity area, const UiAssets& assets, std::uint64_t index,
                    const run::MapNode& node, const NodeFacts& facts) {
    // The ring is spawned before the button so that the button is drawn over it.
    if (const std::optional<RingLook> ring = ring_look(node, facts))
        spawn_ring(world, area, *ring);
    const float s = node_size(node.kind);
    const MapPoint p = node_point(node);
    // `node_point` gives a centre while a box needs its corner, hence the shift by half the size;
    // a boss node goes 32 left and 32 up.
    eng::ui::Node n = absolute_box(p.x - s / 2.0f, p.y - s / 2.0f, s, s);
    n.border = eng::ui::UiRect::all(px(1.5f));
    n.justify_content = eng::ui::JustifyContent::Center;
    n.align_items = eng::ui::AlignItems::Center;
    // The action carries the node's index, which is how a click says which node was chosen.
    ButtonBundle bundle = button_bundle(UiAction::Gauntlet{GauntletAction{Kind::ChooseNode, index}},
                                        facts.open ? ButtonKind::Primary : ButtonKind::Secondary, n);
    bundle.radius = eng::ui::BorderRadius::max();
    const eng::Entity button = spawn_button(world, area, std::move(bundle));
    const NodeKindLook look = node_kind_look(node.kind);
    // The icon scales with the node: 46 * 0.56 is about 26, and about 36 for the boss.
    spawn_icon(world, button, assets, look.icon, s * 0.56f,
               ui_colors::with_alpha(look.color, node_icon_alpha(facts)));
    // Nodes that are not open still get a button with a ChooseNode action, so this marker is what
    // distinguishes them from the choosable ones.
    if (!facts.open)
        world.insert(button, Disabled{});
}

void spawn_legend(eng::World& world, eng::Entity parent, const UiAssets& assets) {
    const eng::Entity legend = spawn_node(world, parent, row_node(14.0f));
    // The kinds are listed by hand, so a new node kind appears in the legend when it is added
    // here.
    for (run::NodeKind kind : {run::NodeKind::Battle, run::NodeKind::Elite, run::NodeKind::Shop,
                               run::NodeKind::Event, run::NodeKind::Boss}) {
        eng::ui::Node item = row_node(4.0f);
        item.align_items = eng::ui::AlignItems::Center;
        const eng::Entity e = spawn_node(world, legend, item);
        const NodeKindLook look = node_kind_look(kind);
        spawn_icon(world, e, assets, look.icon, 14.0f, look.color);
        spawn_text(world, e, look.label, {assets.body_font, 11.0f, colors::muted});
    }
}

void spawn_map_panel(eng::World& world, eng::Entity row, const UiAssets& assets, const run::RunState& run,
                     const std::vector<std::uint64_t>& reachable) {
    eng::ui::Node n = column_node(6.0f);
    n.padding = eng::ui::UiRect::all(px(14.0f));
    n.align_items = eng::ui::AlignItems::Center;
    const eng::Entity panel = spawn_panel(world, row, n);
    spawn_text(world, panel, "THE GAUNTLET", {assets.title_font, 22.0f, colors::gold});
    eng::ui::Node area;
    area.width = px(520.0f);
    area.height = px(620.0f);
    // Node positions are calculated for exactly 520 x 620, so the area must not be shrunk by the
    // layout; otherwise nodes would lie outside it.
    area.flex_shrink = 0.0f;
    const eng::Entity map = spawn_node(world, panel, area);
    // Roads first, so the nodes are drawn over their ends. A road to a node past the list (a
    // damaged save) is left out.
    for (std::uint64_t a = 0; a < run.nodes.size(); ++a) {
        for (std::uint64_t b : run.nodes[a].next) {
            if (const std::optional<RoadLook> road = road_look(run, a, b, reachable))
                spawn_road(world, map, *road);
        }
    }
    for (std::uint64_t i = 0; i < run.nodes.size(); ++i)
        spawn_map_node(world, map, assets, i, run.nodes[i], node_facts(run, i, reachable));
    spawn_legend(world, panel, assets);
}

void fill_node_panel(eng::World& world, eng::Entity panel, const UiAssets& assets, const run::RunState& run,
                     run::NodeKind kind, const sim::LevelConfig& level) {
    const NodeKindLook look = node_kind_look(kind);
    eng::ui::Node head = row_node(10.0f);
    head.align_items = eng::ui::AlignItems::Center;
    const eng::Entity h = spawn_node(world, panel, head);
    spawn_icon(world, h, assets, look.icon, 30.0f, look.color);
    spawn_text(world, h, look.label, {assets.title_font, 22.0f, look.color});
    // Each line is moved out of the preview when it is spawned, so none of them can be read again
    // further down.
    BattlePreview preview = battle_preview(run, kind, level);
    spawn_text(world, panel, std::move(preview.region_line), {assets.bold_font, 14.0f, colors::light});
    if (preview.twist_line)
        spawn_text(world, panel, std::move(*preview.twist_line), {assets.body_font, 13.0f, colors::gold});
    if (preview.curse_line)
        spawn_text(world, panel, std::move(*preview.curse_line), {assets.body_font, 13.0f, colors::red});
    spawn_text(world, panel, std::move(preview.reward_line), {assets.body_font, 13.0f, colors::muted});
    spawn_gauntlet_button(world, panel,
                          gauntlet_button(GauntletAction{Kind::EnterBattle, {}}, ButtonKind::Primary,
                                          "Enter Battle", assets, 290.0f));
    // The hint to pick another road is dropped once the battle has started.
    if (!run.battle_started)
        spawn_text(world, panel, "Or pick another glowing road on the map.",
                   {assets.body_font, 12.0f, colors::muted});
}

} // namespace

// Both failure checks run before anything is spawned, so a false result leaves the parent
// untouched and `build_road_map` can put its hint there instead. The floor is passed both as it is
// and as a share of the top floor: floor 0 gives 0 and floor 7 gives 1.
bool build_battle_panel(eng::World& world, eng::Entity parent, const run::RunState& run, std::uint64_t node,
                        const sim::GameConfig& config, const UiAssets& assets) {
    const run::MapNode* n = run.node(node);
    if (n == nullptr)
        return false;
    // Generated exactly as the battle will be, so the preview tells the truth.
    const std::optional<sim::LevelConfig> level =
        run::generate_battle_level(config, n->kind, static_cast<float>(n->floor) / 7.0f, n->floor, n->seed);
    if (!level)
        return false;
    eng::ui::Node frame = column_node(8.0f);
    frame.width = px(330.0f);
    frame.padding = eng::ui::UiRect::all(px(18.0f));
    const eng::Entity panel = spawn_panel(world, parent, frame);
    world.insert(panel,
                 eng::ui::BorderColor::all(ui_colors::with_alpha(node_kind_look(n->kind).color, 0.8f)));
    fill_node_panel(world, panel, assets, run, n->kind, *level);
    return true;
}

void build_road_map(eng::World& world, eng::Entity row, const UiAssets& assets, const run::RunState& run,
                    const std::vector<std::uint64_t>& reachable, const sim::GameConfig& config) {
    spawn_map_panel(world, row, assets, run, reachable);
    const eng::Entity side = spawn_node(world, row, column_node(14.0f));
    build_run_status_panel(world, side, run, config, assets);
    // `get_if` gives null when something other than a battle is pending, and the check below then
    // short-circuits before `battle->node` is read.
    const auto* battle = std::get_if<run::Pending::Battle>(&run.pending.value);
    // A pending battle whose node cannot be shown counts as none: the player picks a road again.
    if (battle == nullptr || !build_battle_panel(world, side, run, battle->node, config, assets))
        spawn_text(world, side, "Choose your road: a glowing node above your last one.",
                   {assets.body_font, 14.0f, colors::muted});
    const eng::Entity buttons = spawn_node(world, side, row_node(10.0f));
    spawn_gauntlet_button(
        world, buttons,
        gauntlet_button(GauntletAction{Kind::Back, {}}, ButtonKind::Secondary, "Main Menu", assets, 160.0f));
    spawn_gauntlet_button(world, buttons,
                          gauntlet_button(GauntletAction{Kind::AskAbandon, {}}, ButtonKind::Secondary,
                                          "Abandon", assets, 160.0f));
}

void build_road_map_panel(eng::World& world, eng::Entity content, const run::RunState& run,
                          const sim::GameConfig& config, const UiAssets& assets) {
    const std::vector<std::uint64_t> reachable = run.reachable_nodes();
    eng::ui::Node row = row_node(22.0f);
    // Aligning to the start keeps the map and the shorter or taller side column level at their
    // tops.
    row.align_items = eng::ui::AlignItems::Start;
    build_road_map(world, spawn_node(world, content, row), assets, run, reachable, config);
}

} // namespace ew

/*
 * Builds the battle HUD's entity tree under a hidden full-screen root. spawn_hud makes the root
 * and picks the configuration, and build_hud then spawns the panels one after another beneath it.
 * The entities whose content changes during play get marker components, some carrying a text kind,
 * an index or a tower id, and these markers are how the HUD systems find them again. Texts spawned
 * empty and nodes spawned with Display::None wait for those systems to fill or show them.
 */
#include "ui/hud/spawn_hud.hpp"

#include <string>

#include "eng/ecs/world.hpp"
#include "ew/core/hex_color.hpp"
#include "state/battle_resources.hpp"
#include "ui/hud/hud_components.hpp"
#include "ui/hud_root.hpp"

namespace ew {

using eng::ui::Node;
using eng::ui::percent;
using eng::ui::px;
using eng::ui::UiRect;
namespace hc = hud_colors;

eng::ui::Color hud_hex_color(const std::string& text) {
    const Srgba c = parse_hex_color(text);
    return {c.r, c.g, c.b, c.a};
}

namespace {

constexpr eng::ui::Color kTransparent{0.0f, 0.0f, 0.0f, 0.0f};

// The HudText marker ties the entity to its wording; a text spawned without it would keep its
// initial string.
eng::Entity hud_text(eng::World& world, eng::Entity parent, HudTextKind kind,
                     const eng::Handle<eng::FontData>& font, float size, eng::ui::Color color,
                     std::string initial = {}) {
    const eng::Entity e = spawn_text(world, parent, std::move(initial), {font, size, color});
    world.insert(e, HudText{kind});
    return e;
}

// The direction stays at the Node default, so the space between children is the column gap;
// column() sets its direction and uses the row gap instead.
Node row(float gap) {
    Node n;
    n.column_gap = px(gap);
    n.align_items = eng::ui::AlignItems::Center;
    return n;
}

Node column(float gap) {
    Node n;
    n.flex_direction = eng::ui::FlexDirection::Column;
    n.row_gap = px(gap);
    n.align_items = eng::ui::AlignItems::Center;
    return n;
}

// Absolute nodes take no room among their siblings. Only left and top are pinned here; callers add
// the bottom edge or a size as they need.
Node absolute_at(eng::ui::Val left, eng::ui::Val top) {
    Node n;
    n.position_type = eng::ui::PositionType::Absolute;
    n.left = left;
    n.top = top;
    return n;
}

// Lets the pointer reach what lies beneath. Layout nodes that cover more of the screen than their
// visible children need this, or their empty parts would catch clicks.
void pass_through(eng::World& world, eng::Entity e) {
    world.insert(e, eng::ui::Pickable::pass_through());
}

// The number starts as "0" and is replaced through its kind.
void stat_chip(eng::World& world, eng::Entity parent, const UiAssets& a, const char* icon_name,
               eng::ui::Color tint, HudTextKind kind) {
    const eng::Entity chip = spawn_node(world, parent, row(8.0f));
    spawn_icon(world, chip, a, icon_name, 24.0f, tint);
    hud_text(world, chip, kind, a.bold_font, 20.0f, hc::light, "0");
}

void spawn_stats_panel(eng::World& world, eng::Entity root, const UiAssets& a) {
    Node n = absolute_at(px(16.0f), px(14.0f));
    n.padding = UiRect::axes(px(18.0f), px(10.0f));
    n.column_gap = px(22.0f);
    n.align_items = eng::ui::AlignItems::Center;
    const eng::Entity panel = spawn_panel(world, root, n);
    stat_chip(world, panel, a, "lives", hc::lives_red, HudTextKind::Lives);
    stat_chip(world, panel, a, "gold", hc::gold, HudTextKind::Gold);
    stat_chip(world, panel, a, "score", hc::sky_blue, HudTextKind::Score);
}

// Starts hidden. The fill, shield and markers are children of the track, so their percentages are
// shares of its 420 px width: a fill of 50 percent is about 210 px long.
void spawn_boss_bar(eng::World& world, eng::Entity parent, const UiAssets& a) {
    Node n = column(6.0f);
    n.padding = UiRect::axes(px(18.0f), px(8.0f));
    n.display = eng::ui::Display::None;
    const eng::Entity bar = spawn_panel(world, parent, n);
    world.insert(bar, BossBar{});
    const eng::Entity title = spawn_node(world, bar, row(8.0f));
    spawn_icon(world, title, a, "trait_boss", 20.0f, hc::gold);
    world.insert(spawn_text(world, title, "", {a.title_font, 18.0f, hc::boss_title}), BossBarTitle{});
    spawn_icon(world, title, a, "trait_boss", 20.0f, hc::gold);

    Node track;
    track.width = px(420.0f);
    track.height = px(14.0f);
    track.border = UiRect::all(px(1.0f));
    const eng::Entity t = spawn_node(world, bar, track);
    world.insert(t, eng::ui::BackgroundColor{{0.05f, 0.03f, 0.03f, 0.9f}},
                 eng::ui::BorderColor::all({0.5f, 0.4f, 0.25f, 1.0f}), eng::ui::BorderRadius::all(px(4.0f)));
    // Pinning left, top and bottom leaves the height to the track, so only the width needs writing
    // later.
    Node fill = absolute_at(px(0.0f), px(0.0f));
    fill.bottom = px(0.0f);
    fill.width = percent(100.0f);
    world.insert(spawn_node(world, t, fill), eng::ui::BorderRadius::all(px(3.0f)),
                 vertical_gradient({0.95f, 0.3f, 0.2f, 1.0f}, {0.5f, 0.08f, 0.05f, 1.0f}), BossBarFill{});
    // A 4 px strip along the track's top edge, spawned after the fill so that it lies over it, and
    // of no width until one is written.
    Node shield = absolute_at(px(0.0f), px(0.0f));
    shield.width = percent(0.0f);
    shield.height = px(4.0f);
    world.insert(spawn_node(world, t, shield), eng::ui::BackgroundColor{{0.55f, 0.8f, 1.0f, 1.0f}},
                 BossBarShield{});
    // A fixed set of four ticks is made in advance, hidden and told apart by index, so showing one
    // needs no spawning, and no more than four can be shown. The negative top and bottom make each
    // stick out 3 px beyond the track on both sides.
    for (std::size_t i = 0; i < 4; ++i) {
        Node m = absolute_at(percent(0.0f), px(-3.0f));
        m.bottom = px(-3.0f);
        m.width = px(2.0f);
        m.display = eng::ui::Display::None;
        world.insert(spawn_node(world, t, m), eng::ui::BackgroundColor{hc::gold}, BossBarMarker{i});
    }
}

void spawn_top_centre(eng::World& world, eng::Entity root, const UiAssets& a) {
    Node n;
    n.position_type = eng::ui::PositionType::Absolute;
    // Zero on both sides stretches the column across the whole root, which is what lets the
    // centred items sit in the middle of the screen.
    n.left = n.right = px(0.0f);
    n.top = px(14.0f);
    n.flex_direction = eng::ui::FlexDirection::Column;
    n.row_gap = px(8.0f);
    n.align_items = eng::ui::AlignItems::Center;
    const eng::Entity col = spawn_node(world, root, n);
    // The column spans the full width, so without this the empty space beside the wave panel would
    // block clicks on the battlefield.
    pass_through(world, col);

    Node wave = column(2.0f);
    // The minimum width keeps the panel from narrowing whenever the status line gets shorter.
    wave.min_width = px(300.0f);
    wave.padding = UiRect::axes(px(22.0f), px(8.0f));
    const eng::Entity panel = spawn_panel(world, col, wave);
    hud_text(world, panel, HudTextKind::LevelTitle, a.heading_font, 13.0f, hc::muted);
    hud_text(world, panel, HudTextKind::WaveCounter, a.title_font, 22.0f, hc::gold);
    hud_text(world, panel, HudTextKind::StatusLine, a.body_font, 13.0f, hc::muted);
    const eng::Entity twist =
        spawn_text(world, panel, "", {a.bold_font, 12.0f, hc::muted, false, eng::text::Justify::Center});
    // Wraps a long list of twists instead of letting it widen the panel. The result is
    // dereferenced unchecked, so spawn_text has to give its entity a Node.
    world.get<Node>(twist)->max_width = px(520.0f);
    world.insert(twist, TwistText{});
    Node preview = row(10.0f);
    preview.margin.top = px(4.0f);
    world.insert(spawn_node(world, panel, preview), WavePreviewRow{});

    // Spawned last so that it sits below the wave panel; while hidden it takes no space in the
    // column.
    spawn_boss_bar(world, col, a);
}

void spawn_right_column(eng::World& world, eng::Entity root, const UiAssets& a) {
    Node n;
    n.position_type = eng::ui::PositionType::Absolute;
    // Only the right edge is pinned, so the column is as wide as its content, and End alignment
    // keeps the buttons and the frame-rate line against that edge.
    n.right = px(16.0f);
    n.top = px(14.0f);
    n.flex_direction = eng::ui::FlexDirection::Column;
    n.row_gap = px(6.0f);
    n.align_items = eng::ui::AlignItems::End;
    const eng::Entity col = spawn_node(world, root, n);
    pass_through(world, col);

    Node buttons;
    buttons.column_gap = px(8.0f);
    const eng::Entity r = spawn_node(world, col, buttons);
    // The width follows the text, while the height matches the 44 px square of the pause button
    // beside it.
    Node speed;
    speed.height = px(44.0f);
    speed.padding = UiRect::axes(px(14.0f), px(0.0f));
    speed.column_gap = px(8.0f);
    const eng::Entity s =
        spawn_button(world, r, button_bundle(UiAction::CycleSpeed{}, ButtonKind::Secondary, speed));
    spawn_icon(world, s, a, "speed", 22.0f, hc::light);
    // The initial text equals what the default speed of 1.0 produces, so the first update at that
    // speed has nothing to write.
    hud_text(world, s, HudTextKind::Speed, a.bold_font, 17.0f, hc::light, "1x");
    Node pause;
    pause.width = pause.height = px(44.0f);
    const eng::Entity p =
        spawn_button(world, r, button_bundle(UiAction::Pause{}, ButtonKind::Secondary, pause));
    spawn_icon(world, p, a, "pause", 22.0f, hc::light);
    // A child of the column, not of the button row, so it stands below the buttons.
    hud_text(world, col, HudTextKind::Fps, a.body_font, 13.0f, hc::muted);
}

Node icon_button_node(float gap) {
    Node n;
    n.padding = UiRect::all(px(8.0f));
    n.column_gap = px(gap);
    return n;
}

void spawn_tower_panel(eng::World& world, eng::Entity root, const UiAssets& a) {
    Node n;
    n.position_type = eng::ui::PositionType::Absolute;
    n.right = px(16.0f);
    // Leaves room for the right column above, which shares this right edge: its buttons end at 14
    // + 44 = 58 px and the frame-rate line starts 6 px lower, at 64.
    n.top = px(110.0f);
    n.width = px(300.0f);
    n.padding = UiRect::all(px(18.0f));
    n.flex_direction = eng::ui::FlexDirection::Column;
    n.row_gap = px(12.0f);
    n.display = eng::ui::Display::None;
    const eng::Entity panel = spawn_panel(world, root, n);
    world.insert(panel, TowerPanel{});

    const eng::Entity header = spawn_node(world, panel, row(12.0f));
    Node icon_node;
    icon_node.width = icon_node.height = px(42.0f);
    // Keeps the icon at 42 px when a long tower name presses on the header.
    icon_node.flex_shrink = 0.0f;
    world.insert(spawn_node(world, header, icon_node), eng::ui::UiImage{a.fallback_icon, hc::gold},
                 TowerPanelIcon{});
    Node titles;
    // The titles take the spare width, which pushes the close button to the panel's right edge.
    titles.flex_grow = 1.0f;
    titles.flex_direction = eng::ui::FlexDirection::Column;
    const eng::Entity title_col = spawn_node(world, header, titles);
    hud_text(world, title_col, HudTextKind::TowerName, a.heading_font, 20.0f, hc::gold);
    hud_text(world, title_col, HudTextKind::TowerLevel, a.body_font, 13.0f, hc::muted);
    Node close;
    close.width = close.height = px(28.0f);
    const eng::Entity c =
        spawn_button(world, header, button_bundle(UiAction::Deselect{}, ButtonKind::Plain, close));
    spawn_icon(world, c, a, "close", 16.0f, hc::muted);

    Node stats;
    stats.column_gap = px(14.0f);
    const eng::Entity s = spawn_node(world, panel, stats);
    hud_text(world, s, HudTextKind::TowerStats, a.body_font, 14.0f, hc::light);
    hud_text(world, s, HudTextKind::UpgradePreview, a.bold_font, 14.0f, hc::upgrade_green);

    const eng::Entity syn = spawn_text(world, panel, "", {a.bold_font, 13.0f, hc::synergy_violet});
    world.get<Node>(syn)->max_width = px(300.0f);
    // Hidden while empty, because a shown node would still add one more 12 px row gap to the
    // panel.
    world.get<Node>(syn)->display = eng::ui::Display::None;
    world.insert(syn, SynergyPanelText{});

    const eng::Entity target = spawn_button(
        world, panel,
        button_bundle(UiAction::CycleTargeting{}, ButtonKind::Secondary, icon_button_node(8.0f)));
    spawn_icon(world, target, a, "target", 18.0f, hc::light);
    hud_text(world, target, HudTextKind::Targeting, a.bold_font, 14.0f, hc::light);

    Node branches = column(8.0f);
    // Undoes the centring that column() sets. The node starts hidden and without children.
    branches.align_items = eng::ui::AlignItems::Default;
    branches.display = eng::ui::Display::None;
    world.insert(spawn_node(world, panel, branches), BranchChoice{});

    Node upgrade_row;
    upgrade_row.column_gap = px(8.0f);
    const eng::Entity ur = spawn_node(world, panel, upgrade_row);
    // The row and the upgrade button carry separate markers, so the button can be hidden alone and
    // leave the sell button in place.
    world.insert(ur, UpgradeRow{});
    Node grow = icon_button_node(6.0f);
    // Both buttons use this node and share the spare width; when the upgrade button is hidden, the
    // sell button grows across the row.
    grow.flex_grow = 1.0f;
    const eng::Entity up =
        spawn_button(world, ur, button_bundle(UiAction::UpgradeTower{}, ButtonKind::Primary, grow));
    world.insert(up, UpgradeButton{});
    spawn_icon(world, up, a, "upgrade", 18.0f, hc::light);
    hud_text(world, up, HudTextKind::UpgradeCost, a.bold_font, 14.0f, hc::light);
    const eng::Entity sell =
        spawn_button(world, ur, button_bundle(UiAction::SellTower{}, ButtonKind::Secondary, grow));
    spawn_icon(world, sell, a, "sell", 18.0f, hc::gold);
    hud_text(world, sell, HudTextKind::SellLabel, a.bold_font, 14.0f, hc::light);
}

// Present from the start but invisible, since set_outline changes only an outline that already
// exists; a card without one could never be highlighted.
eng::ui::Outline card_outline() {
    return eng::ui::Outline{px(2.0f), px(2.0f), kTransparent};
}

// Spawns one button for each configured ability. The index into config.abilities goes into the
// button's action and all its markers, so it is the key that holds them together, and the list
// must keep its order while this tree lives.
void spawn_ability_bar(eng::World& world, eng::Entity bottom, const UiAssets& a,
                       const sim::GameConfig& config) {
    Node n;
    n.padding = UiRect::all(px(10.0f));
    n.column_gap = px(10.0f);
    const eng::Entity bar = spawn_panel(world, bottom, n);
    world.insert(bar, AbilityBarPanel{});
    for (std::size_t i = 0; i < config.abilities.size(); ++i) {
        const sim::AbilityConfig& ability = config.abilities[i];
        // An ability without a colour of its own gets sky blue.
        const eng::ui::Color colour = ability.color_hex ? hud_hex_color(*ability.color_hex) : hc::sky_blue;
        Node b = column(4.0f);
        b.width = px(84.0f);
        b.height = px(112.0f);
        // Cuts off whatever would reach past the button, such as a long ability name.
        b.overflow = eng::ui::Overflow{eng::ui::OverflowAxis::Clip, eng::ui::OverflowAxis::Clip};
        const eng::Entity button =
            spawn_button(world, bar, button_bundle(UiAction::UseAbility{i}, ButtonKind::Secondary, b));
        world.insert(button, card_outline(), AbilityButton{i});
        // The absolute badge holds the key letter in the corner without pushing the icon and name
        // down the column.
        const eng::Entity badge = spawn_node(world, button, absolute_at(px(7.0f), px(5.0f)));
        world.insert(spawn_text(world, badge, "", {a.bold_font, 12.0f, hc::muted}), AbilityHotkey{i});
        // The icon name is built from the id: an ability "frost" asks for "ability_frost".
        spawn_icon(world, button, a, "ability_" + ability.id, 42.0f, colour);
        spawn_text(world, button, ability.name,
                   {a.heading_font, 12.0f, hc::light, false, eng::text::Justify::Center});
        // Pinned at the bottom and both sides with no height, so it rises from the bottom edge as
        // the height grows: 50 percent darkens the lower 56 of the button's 112 px. It is spawned
        // after the icon and the name so that it covers them.
        Node overlay;
        overlay.position_type = eng::ui::PositionType::Absolute;
        overlay.left = overlay.right = overlay.bottom = px(0.0f);
        overlay.height = percent(0.0f);
        const eng::Entity o = spawn_node(world, button, overlay);
        world.insert(o, eng::ui::BackgroundColor{{0.0f, 0.0f, 0.0f, 0.62f}}, AbilityCooldown{i});
        // The overlay lies on top of the button and would otherwise take the clicks meant for it.
        pass_through(world, o);
        // Comes after the overlay so that the number is not dimmed by it. No left or right is set,
        // so its sideways place comes from the column's centring.
        Node number;
        number.position_type = eng::ui::PositionType::Absolute;
        number.top = px(38.0f);
        const eng::Entity num = spawn_node(world, button, number);
        pass_through(world, num);
        world.insert(spawn_text(world, num, "", {a.title_font, 22.0f, hc::light}), AbilityCooldownText{i});
    }
}

// Works like the ability bar, except that the cards and their markers are keyed by tower id, so
// finding a card's tower does not depend on the order of the list.
void spawn_build_bar(eng::World& world, eng::Entity bottom, const UiAssets& a,
                     const sim::GameConfig& config) {
    Node n;
    n.padding = UiRect::all(px(10.0f));
    n.column_gap = px(10.0f);
    const eng::Entity bar = spawn_panel(world, bottom, n);
    for (std::size_t k = 0; k < config.towers.size(); ++k) {
        const sim::TowerConfig& tower = config.towers[k];
        Node c = column(4.0f);
        c.width = px(100.0f);
        c.height = px(108.0f);
        const eng::Entity card = spawn_button(
            world, bar, button_bundle(UiAction::SelectBuild{tower.id}, ButtonKind::Secondary, c));
        world.insert(card, card_outline(), BuildCard{tower.id});
        const eng::Entity badge = spawn_node(world, card, absolute_at(px(7.0f), px(5.0f)));
        // Numbered by position from one, so the first card starts with "1".
        world.insert(spawn_text(world, badge, std::to_string(k + 1), {a.bold_font, 12.0f, hc::muted}),
                     BuildCardHotkey{tower.id});
        // An unset flag counts as no, and the card then gets no flying icon.
        if (tower.can_target_flying.value_or(false)) {
            Node f;
            f.position_type = eng::ui::PositionType::Absolute;
            f.right = px(6.0f);
            f.top = px(5.0f);
            spawn_icon(world, spawn_node(world, card, f), a, "flying", 16.0f, hc::sky_blue);
        }
        spawn_icon(world, card, a, "tower_" + tower.id, 40.0f, hud_hex_color(tower.color_hex));
        spawn_text(world, card, tower.name,
                   {a.heading_font, 11.0f, hc::light, false, eng::text::Justify::Center});
        const eng::Entity price = spawn_node(world, card, row(4.0f));
        spawn_icon(world, price, a, "gold", 14.0f, hc::gold);
        // The marker sits on the price text alone, so its colour can change without touching the
        // name or the icon.
        world.insert(spawn_text(world, price, std::to_string(tower.cost), {a.bold_font, 14.0f, hc::gold}),
                     BuildCardCost{tower.id});
    }
}

void spawn_bottom_bar(eng::World& world, eng::Entity root, const UiAssets& a, const sim::GameConfig& config) {
    Node n;
    n.position_type = eng::ui::PositionType::Absolute;
    n.left = n.right = px(0.0f);
    n.bottom = px(14.0f);
    n.column_gap = px(14.0f);
    // Panels of unequal height share one bottom line: with 10 px padding above and below, the
    // ability panel needs about 132 px and the build panel about 128.
    n.align_items = eng::ui::AlignItems::End;
    n.justify_content = eng::ui::JustifyContent::Center;
    const eng::Entity bottom = spawn_node(world, root, n);
    // This row also spans the full width, so the gaps beside and between the panels must let
    // clicks through.
    pass_through(world, bottom);
    spawn_ability_bar(world, bottom, a, config);
    spawn_build_bar(world, bottom, a, config);
    Node start;
    start.width = px(210.0f);
    start.height = px(62.0f);
    // Equal to the panels' padding, which raises the button's lower edge about level with the
    // cards inside them.
    start.margin.bottom = px(10.0f);
    start.column_gap = px(10.0f);
    const eng::Entity s =
        spawn_button(world, bottom, button_bundle(UiAction::StartWave{}, ButtonKind::Primary, start));
    world.insert(s, StartWaveButton{});
    spawn_icon(world, s, a, "wave", 24.0f, hc::light);
    hud_text(world, s, HudTextKind::StartWaveLabel, a.heading_font, 16.0f, hc::light);
}

void spawn_tooltip(eng::World& world, eng::Entity root, const UiAssets& a) {
    Node n;
    n.position_type = eng::ui::PositionType::Absolute;
    // Half the screen less half the tooltip's own width centres it: on a 1280 px wide root it
    // starts at 640 - 170 = 470 and ends at 810. A new width needs a new margin.
    n.left = percent(50.0f);
    // Clears the bottom bar, whose tallest panel reaches about 14 + 132 = 146 px up.
    n.bottom = px(160.0f);
    n.width = px(340.0f);
    n.margin.left = px(-170.0f);
    n.padding = UiRect::all(px(14.0f));
    n.display = eng::ui::Display::None;
    const eng::Entity tip = spawn_panel(world, root, n);
    world.insert(tip, Tooltip{});
    // Keeps the tooltip from catching the pointer when it appears over something else.
    pass_through(world, tip);
    world.insert(spawn_text(world, tip, "", {a.body_font, 14.0f, hc::light}), TooltipText{});
}

} // namespace

// The panels are siblings under the root, so the spawn order is also their stacking order; the
// tooltip comes last to lie above the others.
void build_hud(eng::World& world, eng::Entity root, const UiAssets& assets, const sim::GameConfig& config) {
    spawn_stats_panel(world, root, assets);
    spawn_top_centre(world, root, assets);
    spawn_right_column(world, root, assets);
    spawn_tower_panel(world, root, assets);
    spawn_bottom_bar(world, root, assets, config);
    spawn_tooltip(world, root, assets);
}

// Needs the UiAssets resource to be in the world already, as it is taken by reference with no
// fallback.
void spawn_hud(eng::World& world) {
    const UiAssets& assets = world.resource<const UiAssets>();
    Node n = full_screen_node();
    // Hiding the root hides the whole tree, whatever display its children have.
    n.display = eng::ui::Display::None;
    // The root covers the screen and must pass the pointer on, or no click would get to the
    // battlefield.
    const eng::Entity root = world.spawn(n, eng::ui::Pickable::pass_through(), HudRoot{});
    // Used when the config resource is absent or holds nothing yet. The ability and build bars
    // then get buttons only for what a default config lists, and nothing here adds more later, so
    // the configuration should be loaded before this call.
    static const sim::GameConfig empty;
    const auto* config = world.get_resource<const ConfigResource>();
    build_hud(world, root, assets, config != nullptr && config->config ? *config->config : empty);
}

} // namespace ew

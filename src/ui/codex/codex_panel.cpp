/*
 * Builds and shows the codex, the menu panel where stars buy lasting upgrades. spawn_codex_panel
 * makes only a hidden backdrop with an empty panel inside. update_codex_visibility switches the
 * backdrop on and off, and rebuild_codex_panel refills the panel from the configuration and the
 * save whenever the screen state or the save changes while the codex is open. The buttons merely
 * carry actions and nothing here alters the save, so a purchase appears through the rebuild that
 * follows the save's change.
 */
#include "ui/codex/codex_panel.hpp"

#include <string>

#include "eng/app/state.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "state/battle_resources.hpp"
#include "state/game_state.hpp"
#include "ui/hud/hud_writes.hpp"
#include "ui/theme_colors.hpp"
#include "ui/wheel_scroll.hpp"

namespace ew {

using eng::ui::Color;
using eng::ui::Node;
using eng::ui::percent;
using eng::ui::px;
using eng::ui::UiRect;
using ui_colors::with_alpha;

namespace {

constexpr Color bone = ui_colors::cream;

Node row_node(float gap) {
    Node n;
    n.flex_direction = eng::ui::FlexDirection::Row;
    n.align_items = eng::ui::AlignItems::Center;
    n.column_gap = px(gap);
    return n;
}

Node column_node() {
    Node n;
    n.flex_direction = eng::ui::FlexDirection::Column;
    return n;
}

// A round badge's node: `size` px square with a 2 px border and its content centred (its corner
// radius makes it round).
Node circle_node(float size) {
    Node n;
    n.width = n.height = px(size);
    n.border = UiRect::all(px(2.0f));
    n.justify_content = eng::ui::JustifyContent::Center;
    n.align_items = eng::ui::AlignItems::Center;
    // Without this a narrow row could squeeze the badge's width below its height and the circle
    // would turn oval.
    n.flex_shrink = 0.0f;
    return n;
}

eng::ui::BoxShadow glow(Color c) {
    eng::ui::ShadowStyle s;
    s.color = c;
    s.blur = px(12.0f);
    return eng::ui::BoxShadow{{s}};
}

void spawn_header(eng::World& world, eng::Entity panel, const UiAssets& assets, const CodexStars& stars) {
    const eng::Entity header = spawn_node(world, panel, row_node(16.0f));
    spawn_icon(world, header, assets, "codex", 40.0f, ui_colors::gold);

    Node title = column_node();
    // The title column takes all the free width, which pushes the star count and the two buttons
    // to the right end of the header.
    title.flex_grow = 1.0f;
    const eng::Entity titles = spawn_node(world, header, title);
    spawn_text(world, titles, "THE CODEX", {assets.title_font, 30.0f, ui_colors::gold, true});
    spawn_text(world, titles,
               "Lasting upgrades for every battle. Stars come from victories and from challenges; take them "
               "back at any time.",
               {assets.body_font, 14.0f, ui_colors::muted});

    Node pill = row_node(10.0f);
    pill.padding = UiRect::axes(px(16.0f), px(8.0f));
    pill.border = UiRect::all(px(1.5f));
    pill.flex_shrink = 0.0f;
    const eng::Entity star_pill = spawn_node(world, header, pill);
    world.insert(star_pill, eng::ui::BorderColor::all(with_alpha(ui_colors::gold, 0.7f)),
                 eng::ui::BorderRadius::all(px(8.0f)),
                 eng::ui::BackgroundColor{with_alpha(ui_colors::gold, 0.1f)},
                 glow(with_alpha(ui_colors::gold, 0.25f)));
    spawn_icon(world, star_pill, assets, "star", 30.0f, ui_colors::gold);
    const eng::Entity counts = spawn_node(world, star_pill, column_node());
    spawn_text(world, counts, std::to_string(stars.to_spend) + " to spend", {assets.title_font, 20.0f, bone});
    const eng::Entity tally = spawn_text(world, counts,
                                         std::to_string(stars.earned) + " earned  \u00b7  " +
                                             std::to_string(stars.spent) + " in the codex",
                                         {assets.body_font, 12.0f, ui_colors::muted});
    // Keeps the tally on one line; the pill does not shrink, so it stays as wide as this text
    // needs.
    world.insert(tally, eng::ui::TextBlock{eng::text::Justify::Left, eng::text::LineBreak::NoWrap});

    Node refund;
    refund.padding = UiRect::axes(px(14.0f), px(9.0f));
    refund.flex_shrink = 0.0f;
    const eng::Entity refund_button =
        spawn_button(world, header,
                     button_bundle(UiAction::Codex{CodexAction{CodexAction::Kind::RefundAll}},
                                   ButtonKind::Secondary, refund));
    spawn_text(world, refund_button, "Refund all", {assets.bold_font, 14.0f, bone});
    // With no stars spent there is nothing to give back, so the button stays in place but is
    // marked Disabled.
    if (stars.spent == 0)
        world.insert(refund_button, Disabled{});

    // Copies the refund button's padding and fixed width so the two match, and adds a gap between
    // the icon and the label.
    Node close = refund;
    close.column_gap = px(8.0f);
    const eng::Entity close_button = spawn_button(
        world, header,
        button_bundle(UiAction::Codex{CodexAction{CodexAction::Kind::Close}}, ButtonKind::Secondary, close));
    spawn_icon(world, close_button, assets, "close", 14.0f, bone);
    spawn_text(world, close_button, "Close", {assets.bold_font, 14.0f, bone});
}

// One branch's card: a head with badge, name and description, then one row per rank with a
// connector between neighbours. b is the branch's index in the configuration; it goes into the buy
// action, so it must be the same index the save's ranks are looked up by.
void spawn_branch_card(eng::World& world, eng::Entity branch_row, const UiAssets& assets, std::size_t b,
                       const sim::CodexBranch& branch, std::uint8_t owned, std::uint32_t to_spend) {
    const Color colour = branch_color(branch.color_hex);
    Node card = column_node();
    // Five cards a line, the rest on the next: the branches are too many to share one line and
    // still leave their rank texts room to read.
    card.width = percent(18.9f);
    // Lets the card keep its share of the row even when its texts would ask for more width.
    card.min_width = px(0.0f);
    card.padding = UiRect::all(px(14.0f));
    card.border = UiRect::all(px(1.0f));
    card.row_gap = px(6.0f);
    const eng::Entity e = spawn_node(world, branch_row, card);
    world.insert(e, vertical_gradient(with_alpha(colour, 0.13f), {0.0f, 0.0f, 0.0f, 0.2f}),
                 eng::ui::BorderColor::all(with_alpha(colour, 0.35f)), eng::ui::BorderRadius::all(px(8.0f)));

    Node head = row_node(12.0f);
    head.margin.bottom = px(8.0f);
    const eng::Entity header = spawn_node(world, e, head);
    const eng::Entity badge = spawn_node(world, header, circle_node(52.0f));
    world.insert(badge, eng::ui::BorderColor::all(colour), eng::ui::BorderRadius::max(),
                 eng::ui::BackgroundColor{with_alpha(colour, 0.15f)}, glow(with_alpha(colour, 0.4f)));
    spawn_icon(world, badge, assets, branch.icon, 30.0f, colour);
    Node words = column_node();
    // Growing from a basis of 0 gives the words the width the badge leaves over, rather than the
    // width of their longest unwrapped text, so a long description wraps inside the card.
    words.flex_grow = 1.0f;
    words.flex_basis = px(0.0f);
    const eng::Entity names = spawn_node(world, header, words);
    spawn_text(world, names, branch.name, {assets.title_font, 20.0f, colour});
    spawn_text(world, names, branch.description, {assets.body_font, 12.0f, ui_colors::muted});

    for (std::size_t i = 0; i < branch.ranks.size(); ++i) {
        const sim::CodexRank& rank = branch.ranks[i];
        if (i > 0) {
            Node connector;
            connector.width = px(3.0f);
            connector.height = px(12.0f);
            // Lines the connector up with the badges: the row's 1 px border, 8 px padding and half
            // of the 40 px circle put a badge's centre at 29 px, and this 3 px bar is centred at
            // 28.5 px.
            connector.margin.left = px(27.0f);
            const eng::Entity line = spawn_node(world, e, connector);
            // A connector belongs to the rank below it and is coloured once that rank is owned.
            // With 2 ranks owned, the bar above index 1 is coloured and the one above index 2
            // stays faint.
            world.insert(line, eng::ui::BackgroundColor{i < owned ? colour : Color{1.0f, 1.0f, 1.0f, 0.1f}});
        }
        const RankStanding standing = rank_standing(i, owned, to_spend, rank.cost);
        RankRow shown;
        shown.owned = standing == RankStanding::Owned;
        // The next rank counts as next whether or not the stars suffice; affordable then tells the
        // two cases apart.
        shown.next = standing == RankStanding::Affordable || standing == RankStanding::Unaffordable;
        shown.affordable = standing == RankStanding::Affordable;
        shown.branch = colour;
        shown.rank = i;

        Node row = row_node(12.0f);
        row.padding = UiRect{px(8.0f), px(8.0f), px(7.0f), px(7.0f)};
        row.border = UiRect::all(px(1.0f));
        row.justify_content = eng::ui::JustifyContent::Start;
        eng::Entity row_entity;
        // Just the next rank becomes a button. Its action names the branch and not the rank, so
        // owned and later ranks must stay plain nodes, or pressing one would ask for the same
        // purchase as the next rank's button.
        if (shown.next) {
            row_entity = spawn_button(
                world, e,
                button_bundle(UiAction::Codex{CodexAction{CodexAction::Kind::Buy, b}},
                              shown.affordable ? ButtonKind::Primary : ButtonKind::Secondary, row));
            // The outline is there in both cases and turns transparent when the stars do not
            // suffice, so only its colour differs.
            world.insert(row_entity, eng::ui::Outline{px(1.5f), px(2.0f),
                                                      shown.affordable ? with_alpha(colour, 0.8f)
                                                                       : eng::ui::kTransparent});
            if (!shown.affordable)
                world.insert(row_entity, Disabled{});
        } else {
            row_entity = spawn_node(world, e, row);
            world.insert(row_entity, eng::ui::BorderRadius::all(px(8.0f)),
                         eng::ui::BorderColor::all(shown.owned ? with_alpha(colour, 0.45f)
                                                               : Color{1.0f, 1.0f, 1.0f, 0.06f}),
                         eng::ui::BackgroundColor{shown.owned ? with_alpha(colour, 0.1f)
                                                              : Color{0.0f, 0.0f, 0.0f, 0.18f}});
        }
        spawn_codex_rank_row(world, row_entity, shown, assets, rank);
    }
}

} // namespace

// Fills a row that the caller has already spawned, as a button or as a plain node, with the badge,
// the name and description, and at the end either "Owned" or the price.
void spawn_codex_rank_row(eng::World& world, eng::Entity row, const RankRow& shown, const UiAssets& assets,
                          const sim::CodexRank& rank) {
    // The order of the tests matters: an affordable rank also has next set, so testing next first
    // would show it as unaffordable. A rank with no flag set falls through to Later.
    const RankStanding standing = shown.owned        ? RankStanding::Owned
                                  : shown.affordable ? RankStanding::Affordable
                                  : shown.next       ? RankStanding::Unaffordable
                                                     : RankStanding::Later;
    const RankLook look = rank_look(standing, shown.branch);
    const eng::Entity circle = spawn_node(world, row, circle_node(40.0f));
    world.insert(circle, eng::ui::BorderColor::all(look.badge_border), eng::ui::BorderRadius::max(),
                 eng::ui::BackgroundColor{look.badge_fill});
    spawn_text(world, circle, rank_numeral(shown.rank), {assets.title_font, 15.0f, look.numeral});

    Node words = column_node();
    // Takes the space between the badge and the price, so the prices line up at the right edge of
    // the rows.
    words.flex_grow = 1.0f;
    words.flex_basis = px(0.0f);
    const eng::Entity texts = spawn_node(world, row, words);
    spawn_text(world, texts, rank.name, {assets.bold_font, 14.0f, look.name});
    spawn_text(world, texts, rank.description, {assets.body_font, 12.0f, look.description});

    // An owned rank no longer needs a price, so the row ends here without the star and the cost.
    if (shown.owned) {
        spawn_text(world, row, "Owned", {assets.bold_font, 11.0f, shown.branch});
        return;
    }
    const eng::Entity cost = spawn_node(world, row, row_node(4.0f));
    spawn_icon(world, cost, assets, "star", 14.0f, look.cost);
    spawn_text(world, cost, std::to_string(rank.cost), {assets.bold_font, 14.0f, look.cost});
}

// Fills an empty panel from top to bottom: header, divider, scrolling cards, footer. The panel is
// a column, so this spawn order is also the order on screen, and the caller has to clear old
// contents first.
void build_codex_contents(eng::World& world, eng::Entity panel, const UiAssets& assets,
                          const CodexStars& stars, const sim::GameConfig& config, const SaveData& save) {
    spawn_header(world, panel, assets, stars);

    Node divider;
    divider.width = percent(100.0f);
    divider.height = px(1.0f);
    const eng::Entity line = spawn_node(world, panel, divider);
    world.insert(line, eng::ui::BackgroundColor{with_alpha(ui_colors::bronze, 0.6f)});

    // The two lines of cards are taller than most windows: they scroll between the fixed header
    // and footer.
    Node scroll = column_node();
    scroll.flex_grow = 1.0f;
    scroll.flex_shrink = 1.0f;
    // A flex item is by default no smaller than its content. The zero minimum lets the scroller
    // shrink to the height left in the panel; otherwise the cards would push the footer out.
    scroll.min_height = px(0.0f);
    scroll.overflow = eng::ui::Overflow::scroll_y();
    const eng::Entity scroller = spawn_node(world, panel, scroll);
    world.insert(scroller, eng::ui::ScrollPosition{}, eng::ui::Interaction::None, CodexScroll{});
    Node branches;
    branches.flex_direction = eng::ui::FlexDirection::Row;
    branches.flex_wrap = eng::ui::FlexWrap::Wrap;
    // The cards keep their full height and overflow the scroller, which is what gives it something
    // to scroll.
    branches.flex_shrink = 0.0f;
    // Four of these gaps make 64 px, which must fit in the 5.5 percent of the row that five cards
    // of 18.9 percent leave free. That takes a row of about 1164 px; on a narrower one the fifth
    // card wraps.
    branches.column_gap = px(16.0f);
    branches.row_gap = px(16.0f);
    const eng::Entity row = spawn_node(world, scroller, branches);
    // The index b pairs a configured branch with the ranks saved for it. Every card gets the same
    // star total, since all branches spend from one pool.
    for (std::size_t b = 0; b < config.codex.size(); ++b)
        spawn_branch_card(world, row, assets, b, config.codex[b], owned_ranks(save.codex, b), stars.to_spend);

    spawn_text(
        world, panel,
        "Beat a level to open its challenges: Iron Will, Heroic and Old Guard. Each one won adds a star.",
        {assets.body_font, 13.0f, ui_colors::muted});
}

// Spawns only the shell, hidden from the start. The CodexBackdrop and CodexPanel markers are how
// the other functions find the two entities again, so there should be one of each.
void spawn_codex_panel(eng::World& world) {
    Node backdrop = full_screen_node();
    backdrop.display = eng::ui::Display::None;
    backdrop.align_items = eng::ui::AlignItems::Center;
    backdrop.justify_content = eng::ui::JustifyContent::Center;
    const eng::Entity back = world.spawn(
        std::move(backdrop), eng::ui::BackgroundColor{ui_colors::overlay_dim}, eng::ui::Interaction::None,
        BlocksWorldInput{}, eng::ui::GlobalZIndex{15}, CodexBackdrop{});
    Node panel = column_node();
    panel.width = px(1280.0f);
    panel.max_width = percent(98.0f);
    // This cap, together with the shrinking scroller, keeps the panel inside the window; without
    // it the panel would grow to the height of all its cards. The width cap takes over from the
    // fixed 1280 px in windows narrower than about 1306 px.
    panel.max_height = percent(96.0f);
    panel.padding = UiRect::axes(px(26.0f), px(20.0f));
    panel.row_gap = px(16.0f);
    const eng::Entity inside = spawn_panel(world, back, panel);
    world.insert(inside, CodexPanel{});
}

void update_codex_visibility(eng::World& world) {
    if (!world.resource_changed<UiScreen>() && !world.resource_changed<eng::State<GameState>>())
        return;
    const eng::Entity backdrop = the_one<CodexBackdrop>(world);
    const auto* screen = world.get_resource<const UiScreen>();
    const auto* state = world.get_resource<const eng::State<GameState>>();
    if (backdrop.is_null() || screen == nullptr || state == nullptr)
        return;
    // codex_open alone is not enough: it may still be set when the settings open or the game
    // leaves the level selection. The other tests hide the panel then without clearing the flag,
    // so it shows again once they hold.
    const bool shown = screen->codex_open && state->current == GameState::MainMenu &&
                       screen->screen == MenuScreen::LevelSelect && !screen->settings_open;
    const auto display = shown ? eng::ui::Display::Flex : eng::ui::Display::None;
    // The node is read first and written only when the value differs, because the screen state
    // also changes for reasons that have nothing to do with the codex.
    if (const auto* node = world.get<const Node>(backdrop); node != nullptr && node->display != display)
        world.get<Node>(backdrop)->display = display;
}

void rebuild_codex_panel(eng::World& world) {
    // A save that changes while the codex is closed builds nothing. That leaves no stale panel
    // behind, as opening the codex changes UiScreen and so rebuilds it from the current save.
    if (!world.resource_changed<UiScreen>() && !world.resource_changed<SaveData>())
        return;
    const auto* screen = world.get_resource<const UiScreen>();
    const auto* assets = world.get_resource<const UiAssets>();
    const auto* config = world.get_resource<const ConfigResource>();
    const auto* save = world.get_resource<const SaveData>();
    if (screen == nullptr || !screen->codex_open || assets == nullptr || config == nullptr ||
        !config->config || save == nullptr)
        return;
    const eng::Entity panel = the_one<CodexPanel>(world);
    if (panel.is_null())
        return;
    // Removes the old contents but keeps the panel entity, so its marker, size and place under the
    // backdrop survive. Without this each rebuild would add a second set of contents below the
    // first.
    eng::despawn_descendants(world, panel);
    build_codex_contents(world, panel, *assets, codex_stars(*config->config, *save), *config->config, *save);
}

void scroll_codex_branches(eng::World& world) {
    // The tag selects the scroller that build_codex_contents marks, so the header and footer,
    // which lie outside it, stay where they are.
    scroll_on_wheel<CodexScroll>(world);
}

} // namespace ew

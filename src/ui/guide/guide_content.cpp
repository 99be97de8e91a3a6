/*
 * Fills the empty guide panel with a header, a scrolling list of entries on the left and the
 * chosen page on the right. Buttons here change nothing themselves: each carries a GuideRequest,
 * which guide_input picks up when it is pressed, and a later rebuild calls spawn_guide_content
 * again with the new page. The tree is therefore always built from scratch out of the arguments,
 * and the highlighted row and the page shown both follow from the same page value.
 */
#include "ui/guide/guide_content.hpp"

#include "eng/ecs/world.hpp"
#include "save/save_data.hpp"
#include "ui/guide/guide_look.hpp"
#include "ui/guide/guide_pages.hpp"
#include "ui/hud/hud_numbers.hpp"
#include "ui/theme.hpp"

namespace ew {

namespace gc = guide_colors;
using eng::ui::Node;
using eng::ui::px;

namespace {

UiAction show(GuidePage page) {
    return UiAction::OpenFieldGuide{GuideRequest{GuideRequest::Show{std::move(page)}}};
}

ButtonKind tab_kind(bool current) {
    return current ? ButtonKind::Primary : ButtonKind::Plain;
}

Node entry_node(float vertical_padding) {
    Node n = guide_row(10.0f);
    n.padding = eng::ui::UiRect::axes(px(10.0f), px(vertical_padding));
    // In a scrolling list the rows must keep their height; if they could shrink, they would be
    // squeezed to fit instead of overflowing.
    n.flex_shrink = 0.0f;
    n.justify_content = eng::ui::JustifyContent::Start;
    return n;
}

// The entries argument is only the count shown as foes. The line reads level name, foes, waves and
// difficulty, in the order of the placeholders.
void spawn_header(eng::World& world, eng::Entity panel, const UiAssets& a, const sim::LevelConfig& level,
                  std::size_t entries, const sim::DifficultyConfig& difficulty) {
    const eng::Entity header = spawn_node(world, panel, guide_row(14.0f));
    spawn_icon(world, header, a, "codex", 34.0f, gc::gold);
    Node titles = guide_column(0.0f);
    // The title column takes up the free width, which pushes the Close button to the right edge.
    titles.flex_grow = 1.0f;
    const eng::Entity col = spawn_node(world, header, titles);
    spawn_text(world, col, "FIELD GUIDE", {a.title_font, 26.0f, gc::gold});
    spawn_text(
        world, col,
        filled("{}  \u00b7  {} foes  \u00b7  {} waves  \u00b7  {}",
               {level.name, std::to_string(entries), std::to_string(level.waves.size()), difficulty.name}),
        {a.body_font, 14.0f, gc::muted});
    Node close = guide_row(8.0f);
    close.padding = eng::ui::UiRect::axes(px(16.0f), px(8.0f));
    close.flex_shrink = 0.0f;
    const eng::Entity button =
        spawn_button(world, header,
                     button_bundle(UiAction::OpenFieldGuide{GuideRequest{GuideRequest::Close{}}},
                                   ButtonKind::Secondary, close));
    spawn_icon(world, button, a, "close", 14.0f, gc::bone);
    const eng::Entity label = spawn_text(world, button, "Close  \u00b7  B", {a.bold_font, 14.0f, gc::bone});
    world.get<Node>(label)->flex_shrink = 0.0f;
}

// Lists the enemies in the order of entries, then below a divider the two fixed rows for symbols
// and synergies. The two fixed rows are present even when there are no entries.
void spawn_entry_list(eng::World& world, eng::Entity body, const UiAssets& a, const sim::GameConfig& config,
                      const std::vector<GuideEntry>& entries, const std::optional<GuidePage>& page,
                      const SaveData& save) {
    Node n = guide_column(4.0f);
    n.width = px(320.0f);
    n.padding.right = px(6.0f);
    // Keeps the list at its 320 px, so that the page beside it is what gives way on a narrow
    // panel.
    n.flex_shrink = 0.0f;
    n.overflow.y = eng::ui::OverflowAxis::Scroll;
    const eng::Entity list = spawn_node(world, body, n);
    // scroll_guide finds the list by these components; without any one of them the wheel would not
    // move it. They are fresh on each build, so a rebuilt list starts from the default scroll
    // position.
    world.insert(list, eng::ui::ScrollPosition{}, eng::ui::RelativeCursorPosition{}, GuideScroll{});
    for (const GuideEntry& entry : entries) {
        const sim::EnemyConfig& enemy = config.enemies[entry.enemy];
        // A page is identified by the enemy's index in the config, not by its row in this list, so
        // it still means the same enemy if the entries change.
        const GuidePage mine{GuidePage::Enemy{entry.enemy}};
        const eng::Entity b = spawn_button(
            world, list, button_bundle(show(mine), tab_kind(page && *page == mine), entry_node(5.0f)));
        spawn_icon(world, b, a, "enemy_" + enemy.id, 30.0f,
                   enemy.is_flying.value_or(false) ? gc::sky : gc::bone);
        Node c = guide_column(0.0f);
        c.flex_grow = 1.0f;
        const eng::Entity col = spawn_node(world, b, c);
        spawn_text(world, col, enemy.name, {a.bold_font, 14.0f, enemy.boss ? gc::gold : gc::bone});
        // An enemy that appears in no wave is explained by who releases it, so the second line has
        // something to say in both cases.
        const std::string second = !entry.appearances.empty()
                                       ? "Waves " + collect_wave_numbers(entry)
                                       : "Released by " + collect_enemy_names(config, entry.released_by);
        spawn_text(world, col, second, {a.body_font, 11.0f, gc::muted});
        if (entry.is_new)
            new_badge(world, b, a);
    }
    Node divider;
    divider.height = px(1.0f);
    divider.margin.top = divider.margin.bottom = px(6.0f);
    // A one-pixel line would be among the first things lost if the full list were allowed to
    // shrink it.
    divider.flex_shrink = 0.0f;
    world.insert(spawn_node(world, list, divider), eng::ui::BackgroundColor{with_alpha(gc::bronze, 0.4f)});

    const GuidePage symbols{GuidePage::Symbols{}};
    const eng::Entity s = spawn_button(
        world, list, button_bundle(show(symbols), tab_kind(page && *page == symbols), entry_node(8.0f)));
    spawn_icon(world, s, a, "info", 26.0f, gc::gold);
    spawn_text(world, s, "What the symbols mean", {a.bold_font, 14.0f, gc::gold});

    const GuidePage synergies{GuidePage::Synergies{}};
    std::size_t found = 0;
    // Goes through the configured synergies rather than the saved ones, so a saved id that the
    // config lacks is not counted and the first number cannot exceed the second. Two saved out of
    // nine configured read "2/9".
    for (const sim::SynergyConfig& syn : config.synergies)
        found += save.discovered_synergies.contains(syn.id) ? 1 : 0;
    const eng::Entity y = spawn_button(
        world, list, button_bundle(show(synergies), tab_kind(page && *page == synergies), entry_node(8.0f)));
    spawn_icon(world, y, a, "upgrade", 26.0f, gc::violet);
    spawn_text(
        world, y,
        filled("Tower synergies  {}/{}", {std::to_string(found), std::to_string(config.synergies.size())}),
        {a.bold_font, 14.0f, gc::violet});
}

} // namespace

// Appends to the panel, so the old children must be gone first, as rebuild_guide ensures. level
// must be a valid index, and entries must come from the same config.
void spawn_guide_content(eng::World& world, eng::Entity panel, const UiAssets& a,
                         const sim::GameConfig& config, std::uint64_t level,
                         const std::vector<GuideEntry>& entries, const sim::DifficultyConfig& difficulty,
                         const std::optional<GuidePage>& page, const SaveData& save, float health_mult) {
    spawn_header(world, panel, a, config.levels[level], entries.size(), difficulty);
    Node divider;
    divider.height = px(1.0f);
    world.insert(spawn_node(world, panel, divider), eng::ui::BackgroundColor{with_alpha(gc::bronze, 0.6f)});
    Node b;
    // Allows the body to be shorter than the list inside it. Otherwise the list would stretch the
    // body past the panel and never have anything to scroll.
    b.min_height = px(0.0f);
    b.column_gap = px(20.0f);
    b.flex_grow = 1.0f;
    const eng::Entity body = spawn_node(world, panel, b);
    spawn_entry_list(world, body, a, config, entries, page, save);
    Node rule;
    rule.width = px(1.0f);
    world.insert(spawn_node(world, body, rule), eng::ui::BackgroundColor{with_alpha(gc::bronze, 0.4f)});
    Node p = guide_column(14.0f);
    // With zero minimum and zero basis the page gets exactly the width left beside the list, and
    // long texts wrap instead of widening it.
    p.min_width = px(0.0f);
    p.flex_basis = px(0.0f);
    p.flex_grow = 1.0f;
    const eng::Entity container = spawn_node(world, body, p);
    // With no page chosen yet, the explanation of the symbols serves as the start page.
    if (!page || std::holds_alternative<GuidePage::Symbols>(page->value)) {
        spawn_symbols_page(world, container, a);
    } else if (std::holds_alternative<GuidePage::Synergies>(page->value)) {
        spawn_synergy_page(world, container, config, save, a);
    } else {
        // Reached only when the two other kinds are ruled out. A new kind of page needs its own
        // branch above, because std::get throws if the variant holds something else.
        const std::uint64_t index = std::get<GuidePage::Enemy>(page->value).index;
        // The index is looked up among this level's entries. If the enemy has none here, nothing
        // is spawned and the page area stays blank.
        for (const GuideEntry& entry : entries)
            if (entry.enemy == index) {
                spawn_enemy_page(world, container, config, level, difficulty, health_mult, entry, a);
                break;
            }
    }
}

} // namespace ew

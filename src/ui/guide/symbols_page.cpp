/*
 * Builds the help page that explains the trait symbols. symbol_rows holds icon names, texts and
 * colours as one fixed table, and spawn_symbols_page turns it into a heading, an introduction and
 * a wrapping grid. Each grid cell pairs an icon box with a column of title and description, in
 * table order, so changing the table is enough to change the page.
 */
#include "ui/guide/guide_look.hpp"
#include "ui/guide/guide_pages.hpp"
#include "ui/theme.hpp"

namespace ew {

namespace gc = guide_colors;
using eng::ui::px;

const std::array<SymbolRow, 18>& symbol_rows() {
    // Each row gives icon, title, colour and description. The size is part of the type: an extra
    // row does not compile, while a missing one leaves a row with empty texts at the end, so the
    // 18 here and in the header must change together with the table. Being static, the table
    // outlives the call and can be returned by reference.
    static constexpr std::array<SymbolRow, 18> rows{{
        {"flying",
         "Flying",
         {0.47f, 0.73f, 0.93f, 1.0f},
         "Flies over the path: only towers that can aim at the sky hit it. Its icon shows blue."},
        {"trait_plated",
         "Plated",
         {0.85f, 0.8f, 0.7f, 1.0f},
         "Resists physical damage (arrows, stones). Use magic."},
        {"trait_armor",
         "Armoured",
         {0.8f, 0.8f, 0.85f, 1.0f},
         "Every physical hit loses a flat amount: weak, rapid hits struggle."},
        {"trait_warded",
         "Warded",
         {0.75f, 0.55f, 1.0f, 1.0f},
         "Resists magic damage, or is immune to it. Use physical towers."},
        {"trait_evasive",
         "Evasive",
         {0.6f, 0.95f, 0.6f, 1.0f},
         "Dodges single shots. Splash, beams, pools and chains always hit."},
        {"trait_shield",
         "Shielded",
         {0.47f, 0.73f, 0.93f, 1.0f},
         "A barrier soaks damage before its health."},
        {"trait_regen",
         "Regenerates",
         {0.52f, 0.8f, 0.43f, 1.0f},
         "Heals itself over time. Needs steady damage."},
        {"trait_heal", "Healer", {0.52f, 0.8f, 0.43f, 1.0f}, "Heals the enemies around it. Kill it first."},
        {"trait_ward", "Shield caster", {0.52f, 0.8f, 0.43f, 1.0f}, "Wraps nearby enemies in shields."},
        {"trait_brood",
         "Brood",
         {0.9f, 0.36f, 0.32f, 1.0f},
         "Spawns more enemies while alive or when it dies."},
        {"trait_rage", "Enrages", {0.9f, 0.36f, 0.32f, 1.0f}, "Runs faster once wounded."},
        {"trait_ghost",
         "Ethereal",
         {0.47f, 0.73f, 0.93f, 1.0f},
         "Fades out now and then: physical damage passes through it."},
        {"trait_burrow", "Burrows", {0.75f, 0.6f, 0.4f, 1.0f}, "Travels underground for part of the path."},
        {"trait_disable",
         "Silences towers",
         {0.4f, 0.85f, 0.95f, 1.0f},
         "Shuts down the towers near it for a while."},
        {"trait_freeze", "Frost death", {0.47f, 0.73f, 0.93f, 1.0f}, "Freezes nearby towers when it dies."},
        {"trait_embers",
         "Choking embers",
         {1.0f, 0.55f, 0.2f, 1.0f},
         "Slows the fire of nearby towers when it dies."},
        {"lock", "Immune", {0.66f, 0.61f, 0.53f, 1.0f}, "Ignores burning, slowing or stuns."},
        {"trait_boss",
         "Boss",
         {0.95f, 0.77f, 0.36f, 1.0f},
         "A champion with its own health bar and changing tactics."},
    }};
    return rows;
}

void spawn_symbols_page(eng::World& world, eng::Entity container, const UiAssets& a) {
    spawn_text(world, container, "What the symbols mean", {a.title_font, 26.0f, gc::gold});
    spawn_text(world, container,
               "The next-wave preview at the top shows each coming enemy with small symbols for its traits. "
               "Click an enemy there to open its page here.",
               {a.body_font, 14.0f, gc::bone});
    eng::ui::Node grid;
    grid.flex_wrap = eng::ui::FlexWrap::Wrap;
    grid.row_gap = px(12.0f);
    grid.column_gap = px(20.0f);
    const eng::Entity g = spawn_node(world, container, grid);
    for (const SymbolRow& row : symbol_rows()) {
        eng::ui::Node r = guide_row(12.0f);
        // Two cells share a line: together they take 96 percent, and the remaining 4 percent must
        // hold the 20 px column gap, which it does from a grid width of 500 px. At 50 percent
        // each, the gap would push the second cell onto the next line.
        r.width = eng::ui::percent(48.0f);
        const eng::Entity line = spawn_node(world, g, r);
        spawn_icon_box(world, line, a, row.icon, row.colour, 34.0f, 20.0f);
        eng::ui::Node text = guide_column(0.0f);
        // A zero basis with growth gives the text the width the icon box leaves, so long
        // descriptions wrap instead of widening the cell.
        text.flex_basis = px(0.0f);
        text.flex_grow = 1.0f;
        const eng::Entity col = spawn_node(world, line, text);
        spawn_text(world, col, std::string(row.title), {a.bold_font, 14.0f, row.colour});
        spawn_text(world, col, std::string(row.description), {a.body_font, 12.0f, gc::bone});
    }
}

} // namespace ew

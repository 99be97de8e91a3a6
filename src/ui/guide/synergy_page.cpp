/*
 * Builds the guide page that lists the configured synergies in configuration order. Each becomes a
 * framed card with the first tower's picture and a plus sign, followed by either the partner's
 * picture and the synergy's text or muted placeholders, depending on whether the save holds its
 * id. The save is only read here.
 */
#include "save/save_data.hpp"
#include "ui/guide/guide_look.hpp"
#include "ui/guide/guide_pages.hpp"
#include "ui/hud/hud_numbers.hpp"
#include "ui/hud/tower_badge.hpp"
#include "ui/theme.hpp"

namespace ew {

namespace gc = guide_colors;
using eng::ui::px;

void spawn_synergy_page(eng::World& world, eng::Entity container, const sim::GameConfig& config,
                        const SaveData& save, const UiAssets& a) {
    spawn_text(world, container, "Tower synergies", {a.title_font, 26.0f, gc::violet});
    spawn_text(world, container,
               "Some towers work together when they stand close (within two cells, diagonals too). Build "
               "them side by side to discover what they do.",
               {a.body_font, 14.0f, gc::bone});
    const eng::Entity list = spawn_node(world, container, guide_column(12.0f));
    for (const sim::SynergyConfig& s : config.synergies) {
        const bool discovered = save.discovered_synergies.contains(s.id);
        const TowerBadge first = tower_badge(config, a, s.tower);
        eng::ui::Node n = guide_row(14.0f);
        n.padding = eng::ui::UiRect::axes(px(14.0f), px(10.0f));
        // Undiscovered cards keep the violet frame but fainter: 0.2 instead of 0.5 for the border,
        // 0.03 instead of 0.08 for the fill.
        const eng::Entity card =
            spawn_framed(world, list, n, with_alpha(gc::violet, discovered ? 0.5f : 0.2f),
                         with_alpha(gc::violet, discovered ? 0.08f : 0.03f), 8.0f);
        spawn_image(world, card, first.image, 34.0f, first.tint);
        spawn_text(world, card, "+", {a.title_font, 20.0f, gc::violet});
        if (discovered) {
            // The partner is looked up only inside the discovered branches, so its picture and
            // name cannot reach a card that must hide it.
            const TowerBadge second = tower_badge(config, a, s.partner);
            spawn_image(world, card, second.image, 34.0f, second.tint);
        } else {
            spawn_icon(world, card, a, "info", 30.0f, gc::muted);
        }
        eng::ui::Node c = guide_column(2.0f);
        c.flex_basis = px(0.0f);
        c.flex_grow = 1.0f;
        const eng::Entity col = spawn_node(world, card, c);
        if (discovered) {
            const TowerBadge second = tower_badge(config, a, s.partner);
            // The placeholders fill in order: a synergy S of towers A and B reads "S · A + B".
            spawn_text(world, col, filled("{}  \u00b7  {} + {}", {s.name, first.name, second.name}),
                       {a.bold_font, 15.0f, gc::violet});
            spawn_text(world, col, s.description, {a.body_font, 13.0f, gc::bone});
        } else {
            spawn_text(world, col, "Undiscovered", {a.bold_font, 15.0f, gc::muted});
            spawn_text(world, col, filled("The {} works with another tower. Which one?", {first.name}),
                       {a.body_font, 13.0f, gc::muted});
        }
    }
}

} // namespace ew

/*
 * Registers the four synergy systems for every update and orders them only where one needs
 * another's result.
 */
#include "ui/synergy/synergy_plugin.hpp"

#include "eng/app/app.hpp"
#include "state/frame_events.hpp"
#include "ui/synergy/synergy_discovery.hpp"
#include "ui/synergy/synergy_hint.hpp"
#include "ui/synergy/synergy_link_lines.hpp"
#include "ui/synergy/synergy_panel_text.hpp"
#include "visuals/board_feedback/hover_cell.hpp"

namespace ew {

void SynergyPlugin::build(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(announce_synergy_links)).in_set(SimVisualsSet{});
    app.add_systems(eng::Update, ENG_SYSTEM(draw_synergy_links))
        .after(SimVisualsSet{})
        .after(update_hover_cell);
    app.add_systems(eng::Update, ENG_SYSTEM(update_synergy_hint)).after(update_hover_cell);
    // Without an order it may run before or after a selection change, so the panel's lines can
    // follow one frame later.
    app.add_systems(eng::Update, ENG_SYSTEM(update_synergy_panel_text));
}

} // namespace ew

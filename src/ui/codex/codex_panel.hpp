#pragma once
// The Codex overlay over level select: spawned hidden at start-up with an empty panel, shown
// while it is open on level select, and refilled from scratch whenever the stars or the owned
// ranks change while it is open.

#include <cstddef>

#include "eng/ecs/entity.hpp"
#include "eng/ui/visuals.hpp"
#include "ew/sim/config/codex_config.hpp"
#include "ew/sim/config/game_config.hpp"
#include "save/save_data.hpp"
#include "ui/codex/codex_rules.hpp"
#include "ui/theme.hpp"

namespace eng {
class World;
}

namespace ew {

struct CodexBackdrop {};
struct CodexPanel {};
// The box of branch cards, scrolled by the wheel.
struct CodexScroll {};

// Start-up, after the UI assets: the hidden backdrop with its empty panel.
void spawn_codex_panel(eng::World& world);

// Per frame, when the screen or the game state changed: the backdrop shows while the Codex is
// open on level select in the main menu, with the settings closed.
void update_codex_visibility(eng::World& world);

// Per frame, while open and when the screen or the save changed: empties and refills the panel.
void rebuild_codex_panel(eng::World& world);

// Per frame: the wheel over the branch cards scrolls them.
void scroll_codex_branches(eng::World& world);

// The panel's children: header with the star pill and the two buttons, a divider, one card per
// branch and the footer line.
void build_codex_contents(eng::World& world, eng::Entity panel, const UiAssets& assets,
                          const CodexStars& stars, const sim::GameConfig& config, const SaveData& save);

// What one rank row shows: its badge, its name and description, and "Owned" or its cost.
struct RankRow {
    bool owned = false;
    bool affordable = false;
    bool next = false;
    eng::ui::Color branch;
    std::size_t rank = 0; // its place in the branch, from 0
};

void spawn_codex_rank_row(eng::World& world, eng::Entity row, const RankRow& shown, const UiAssets& assets,
                          const sim::CodexRank& rank);

} // namespace ew

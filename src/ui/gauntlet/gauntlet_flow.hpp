#pragma once
// The glue between the Gauntlet overlay and the rest of the game: the requests its buttons (and
// Escape) make, applied to the run, the menus and the save; the hand-over of a run battle to the
// battle and back; and when the overlay shows.

#include <cstdint>
#include <optional>
#include <vector>

#include "ew/sim/config/game_config.hpp"
#include "save/save_data.hpp"
#include "state/game_state.hpp"
#include "ui/gauntlet/gauntlet_calendar.hpp"
#include "ui/ui_action.hpp"

namespace eng {
class World;
}

namespace ew {

// Requests waiting to be applied, in order; emptied every frame.
struct GauntletRequests {
    std::vector<GauntletAction> queue;
};

// What the request handler hands to the systems after it in the same frame, and the overlay's
// own flags.
struct Flow {
    std::optional<std::uint64_t> pending_level;   // a battle to start this frame
    std::optional<sim::GameConfig> battle_config; // the configuration generated for it
    bool to_campaign = false;     // put the campaign configuration back, level 0 behind the menu
    bool to_map = false;          // back from a finished run battle to the overlay
    bool confirm_abandon = false; // the abandon prompt stands in for the run's panel
    bool rebuild = false;         // the overlay's content must be built again
};

// The overlay's full-screen backdrop and its content node, whose children are rebuilt.
struct GauntletRoot {};
struct GauntletPanel {};

// What one request may read and change. The two flags say whether the save and the menu screen
// were touched, so the caller marks them changed.
struct RequestScope {
    SaveData& save;
    Flow& flow;
    UiScreen& screen;
    const sim::GameConfig& base;
    bool active_is_base = true; // the battles' configuration is the campaign one
    WallTime now;
    bool save_touched = false;
    bool screen_touched = false;
};

// Applies one request. Requests that do not fit (a run request without a run, a second run, a
// daily run on a day already played) change nothing beyond setting `rebuild`.
void apply_gauntlet_request(const GauntletAction& action, RequestScope& scope);

// The whole of a run's end: the run leaves the save and its score is recorded (best score, runs
// played, and the daily record for a daily run). Nothing without a run.
void finish_run(SaveData& save);

// Whether the campaign configuration must come back: an ordinary menu shown while a Gauntlet
// configuration is installed and no battle is about to start.
bool campaign_config_needed(GameState state, const UiScreen& screen, bool battle_pending,
                            bool active_is_base);

// Whether the overlay's backdrop shows for this game state and menu screen.
bool gauntlet_overlay_shown(GameState state, const UiScreen& screen);

// The systems of the Gauntlet chain, in their order, and the two battle-end recorders.
void handle_gauntlet_requests(eng::World& world);
void guard_campaign_config(eng::World& world);
void install_battle_config(eng::World& world);
void start_requested_level(eng::World& world);
void update_gauntlet_visibility(eng::World& world);
void hide_not_in_run(eng::World& world);
void record_gauntlet_victory(eng::World& world);
void record_gauntlet_defeat(eng::World& world);

} // namespace ew

#include "ui/gauntlet/gauntlet_plugin.hpp"

#include "eng/app/app.hpp"
#include "state/game_state.hpp"
#include "ui/gauntlet/gauntlet_flow.hpp"
#include "ui/gauntlet/gauntlet_overlay.hpp"
#include "ui/hotkeys.hpp"
#include "ui/theme_systems.hpp"

namespace ew {

void GauntletPlugin::build(eng::App& app) {
    app.init_resource<GauntletRequests>();
    app.init_resource<Flow>();
    app.add_systems(eng::Startup, ENG_SYSTEM(spawn_gauntlet_root)).after(ENG_SYSTEM(load_ui_assets));
    // One chain, so a request pressed this frame swaps the configuration, starts its battle and
    // shows on the overlay in the same frame; after the keys, so Escape is seen once.
    app.add_systems(eng::Update, ENG_SYSTEM(handle_gauntlet_requests), ENG_SYSTEM(guard_campaign_config),
                    ENG_SYSTEM(install_battle_config), ENG_SYSTEM(start_requested_level),
                    ENG_SYSTEM(update_gauntlet_visibility), ENG_SYSTEM(rebuild_gauntlet_panel),
                    ENG_SYSTEM(hide_not_in_run))
        .chain()
        .after(ENG_SYSTEM(key_actions));
    app.add_systems(eng::OnEnter(GameState::Victory), ENG_SYSTEM(record_gauntlet_victory));
    app.add_systems(eng::OnEnter(GameState::GameOver), ENG_SYSTEM(record_gauntlet_defeat));
}

} // namespace ew

#include "ui/game_ui_plugin.hpp"

#include "eng/app/app.hpp"
#include "eng/app/state.hpp"
#include "save/victory_records.hpp"
#include "state/game_state.hpp"
#include "ui/battle_abilities.hpp"
#include "ui/guide/field_guide_plugin.hpp"
#include "ui/hotkeys.hpp"
#include "ui/hud/hud_systems.hpp"
#include "ui/hud/spawn_hud.hpp"
#include "ui/level_select.hpp"
#include "ui/loading_screen.hpp"
#include "ui/menu_overlay.hpp"
#include "ui/nature_shadows.hpp"
#include "ui/result_screen.hpp"
#include "ui/theme_systems.hpp"
#include "ui/tower_sale.hpp"
#include "ui/ui_actions.hpp"
#include "ui/ui_scale.hpp"
#include "ui/victory_progress.hpp"

namespace ew {

void GameUiPlugin::build(eng::App& app) {
    app.add_plugins(FieldGuidePlugin{});
    app.init_resource<UiScreen>();
    app.init_resource<PointerOverUi>();
    app.init_resource<LastVictory>();
    app.init_resource<SellConfirm>();
    app.init_resource<SellClock>();
    app.add_systems(eng::Startup, ENG_SYSTEM(load_ui_assets), ENG_SYSTEM(build_menu_overlay),
                    ENG_SYSTEM(setup_loading_screen), ENG_SYSTEM(spawn_hud))
        .chain();
    // One chain, in this order: the scale and pointer first, then the actions of this frame, so
    // every panel below already shows their effect.
    app.add_systems(eng::Update, ENG_SYSTEM(apply_ui_scale), ENG_SYSTEM(update_pointer_over_ui),
                    ENG_SYSTEM(button_actions), ENG_SYSTEM(key_actions), ENG_SYSTEM(sync_battle_abilities),
                    ENG_SYSTEM(update_battle_hud), ENG_SYSTEM(animate_hover_scale),
                    ENG_SYSTEM(sync_menu_panels), ENG_SYSTEM(rebuild_level_select),
                    ENG_SYSTEM(rebuild_result_content), ENG_SYSTEM(update_setting_values),
                    ENG_SYSTEM(update_challenge_hint), ENG_SYSTEM(scroll_credits),
                    ENG_SYSTEM(settle_missing_icons), ENG_SYSTEM(style_buttons))
        .chain();
    app.add_systems(eng::Update, ENG_SYSTEM(apply_nature_shadows));
    // Before the result screen is built in the same frame, so its "Next Level" sees the unlock.
    app.add_systems(eng::OnEnter(GameState::Victory), ENG_SYSTEM(record_victory_progress));
    add_loading_screen(app);
}

} // namespace ew

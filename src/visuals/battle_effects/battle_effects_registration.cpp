/*
 * Passes the app to each effect's own add function, which registers its systems; the status assets
 * have a separate entry because they are built once, ahead of the per-frame work.
 */
#include "visuals/battle_effects/battle_effects_registration.hpp"

#include "visuals/battle_effects/ability_dispatch.hpp"
#include "visuals/battle_effects/barricade_views.hpp"
#include "visuals/battle_effects/disabled_fx.hpp"
#include "visuals/battle_effects/pool_aura_fx.hpp"
#include "visuals/battle_effects/status_fx.hpp"

namespace ew {

void add_battle_effect_assets(eng::App& app) {
    add_status_fx_assets(app);
}

void add_battle_effects(eng::App& app) {
    add_status_fx(app);
    add_barricade_views(app);
    add_disabled_fx(app);
    add_ability_dispatch(app);
    add_pool_and_aura_fx(app);
}

} // namespace ew

/*
 * Adds the two enemy effect systems to the app's update, one inside SimVisualsSet and one after
 * it.
 */
#include "visuals/enemy_fx/enemy_fx_registration.hpp"

#include "battle/enemy_entities.hpp"
#include "battle/sim_bridge.hpp"
#include "eng/app/app.hpp"
#include "visuals/enemy_fx/enemy_auras.hpp"
#include "visuals/enemy_fx/enemy_effect_hook.hpp"
#include "visuals/enemy_fx/enemy_event_effects.hpp"

namespace ew {

// The hook is installed during set-up, not by a system, so it is there before the first update.
void add_enemy_event_effects(eng::App& app) {
    install_enemy_effect_hook(app.world());
    app.add_systems(eng::Update, ENG_SYSTEM(enemy_event_effects))
        .in_set(SimVisualsSet{})
        .after(enemy_event_visuals);
}

void add_enemy_aura_effects(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(enemy_aura_effects)).after(SimVisualsSet{});
}

} // namespace ew

/*
 * Passes the same app to six add functions one after another, keeping no state of its own and
 * getting no result back from them.
 */
#include "visuals/scene_effects/scene_effects_registration.hpp"

#include "visuals/scene_effects/ability_event_fx.hpp"
#include "visuals/scene_effects/landmark_fx.hpp"
#include "visuals/scene_effects/modifier_atmosphere.hpp"
#include "visuals/scene_effects/selection_rings.hpp"

namespace ew {

void add_scene_effects(eng::App& app) {
    add_chain_bolt_look(app);
    add_landmark_fx(app);
    add_ability_event_fx(app);
    add_selection_drawing(app);
    add_modifier_atmosphere(app);
    add_blizzard_snowfall(app);
}

} // namespace ew

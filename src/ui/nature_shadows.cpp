/*
 * Mirrors the saved nature shadow setting onto the props as a marker component, in one pass after
 * the settings change.
 */
#include "ui/nature_shadows.hpp"

#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/render_components.hpp"
#include "save/save_data.hpp"
#include "state/nature_prop.hpp"

namespace ew {

void apply_nature_shadows(eng::World& world) {
    const auto* settings = world.get_resource<const GameSettings>();
    if (settings == nullptr || !world.resource_changed<GameSettings>())
        return;
    const bool cast = settings->nature_shadows_enabled;
    // The loop walks a collected entity list, since it adds and removes components as it goes.
    for (eng::Entity prop : world.query<eng::Entity, eng::With<NatureProp>>().entities()) {
        if (cast)
            world.remove<eng::NotShadowCaster>(prop);
        else
            world.insert(prop, eng::NotShadowCaster{});
    }
}

} // namespace ew

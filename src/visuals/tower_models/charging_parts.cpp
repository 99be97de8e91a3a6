/*
 * Each frame, finds the weapon rig above every part marked Charge and turns the rig's shot timers
 * into a charge level. The level and the smallest timer set the part's scale; the level then
 * drives the motes and the glow. The rig is only read, while the part keeps its resting scale and
 * mote timer in Charge. The system has to run after the simulation's visuals, or it would show the
 * timers of the frame before.
 */
#include "visuals/tower_models/charging_parts.hpp"

#include <algorithm>
#include <vector>

#include "battle/sim_bridge.hpp"
#include "eng/app/app.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/global_transform.hpp"
#include "eng/transform/transform.hpp"
#include "visuals/tower_models/tower_model_components.hpp"
#include "visuals/vfx/presets/tower_effects.hpp"
#include "visuals/vfx/vfx_state.hpp"

namespace ew {

namespace {

// The nearest ancestor holding the weapon state; null when none does.
const WeaponRig* rig_above(eng::World& world, eng::Entity part) {
    // The search begins at the part's parent, so a rig on the part itself is not considered.
    eng::Entity at = part;
    // A rig is a few levels up at most; the bound keeps a broken hierarchy from looping.
    for (int depth = 0; depth < 64; ++depth) {
        const auto* parent = world.get<const eng::Parent>(at);
        if (parent == nullptr || !world.contains(parent->entity))
            return nullptr;
        at = parent->entity;
        if (const auto* rig = world.get<const WeaponRig>(at))
            return rig;
    }
    return nullptr;
}

} // namespace

void animate_charging_parts(eng::World& world) {
    const float dt = world.resource<const eng::Time>().delta_secs();
    Vfx* vfx = world.get_resource<Vfx>();
    const std::vector<eng::Entity> parts = world.query<eng::Entity, eng::With<Charge>>().entities();
    for (const eng::Entity e : parts) {
        const WeaponRig* rig = rig_above(world, e);
        auto* t = world.get<eng::Transform>(e);
        if (rig == nullptr || t == nullptr)
            continue;
        // With no timers min_element would return the end, which must not be dereferenced, so
        // never_fired stands in.
        const float smallest =
            rig->timers.empty() ? never_fired : *std::min_element(rig->timers.begin(), rig->timers.end());
        const float charge = charge_level(rig->timers, rig->interval);
        Charge& c = *world.get<Charge>(e);
        // Computed from the stored base scale, not the current one, so the swelling does not build
        // up from frame to frame.
        t->scale = charge_part_scale(c.base_scale, smallest, charge);
        if (vfx == nullptr)
            continue;
        const auto* global = world.get<const eng::GlobalTransform>(e);
        // Without a global transform the local translation is used, which is relative to the
        // parent.
        const glm::vec3 at = global ? global->translation() : t->translation;
        step_charge_mote(*vfx, rig->variant, at, charge, dt, c.timer);
        const float size = std::max({c.base_scale.x, c.base_scale.y, c.base_scale.z});
        vfx_charge_glow(*vfx, rig->variant, at, size, charge);
    }
}

void add_charging_parts(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(animate_charging_parts)).after(SimVisualsSet{});
}

} // namespace ew

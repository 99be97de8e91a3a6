/*
 * Counts down every DisabledFx record and feeds its emitter while time is left. Records that have
 * run out emit nothing more and are removed once the query is done.
 */
#include "visuals/battle_effects/disabled_fx.hpp"

#include <vector>

#include "eng/app/app.hpp"
#include "eng/ecs/world.hpp"
#include "eng/transform/transform.hpp"
#include "state/frame_delta.hpp"
#include "state/frame_events.hpp"
#include "visuals/vfx/presets/enemy_effects.hpp"

namespace ew {

bool step_disabled_fx(DisabledFx& fx, float dt) {
    // Reaching exactly 0 ends the disable: 0.01 left with a dt of 0.016 gives -0.006, which is
    // over.
    fx.remaining -= dt;
    return fx.remaining > 0.0f;
}

void tick_disabled_fx(eng::World& world) {
    const float dt = frame_delta(world);
    auto* vfx = world.get_resource<Vfx>();
    std::vector<eng::Entity> ended;
    world.query<eng::Entity, DisabledFx, const eng::Transform>().each(
        [&](eng::Entity tower, DisabledFx& fx, const eng::Transform& at) {
            if (!step_disabled_fx(fx, dt)) {
                // Removal waits until after the query, so no component is taken away while
                // entities are being walked.
                ended.push_back(tower);
                return;
            }
            if (vfx != nullptr)
                vfx_disabled_tick(*vfx, fx.kind, at.translation + glm::vec3(0.0f, 0.9f, 0.0f), dt, fx.tick);
        });
    for (const eng::Entity tower : ended)
        world.remove<DisabledFx>(tower);
}

void add_disabled_fx(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(tick_disabled_fx)).after(SimVisualsSet{});
}

} // namespace ew

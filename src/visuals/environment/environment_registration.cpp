/*
 * Puts the environment's systems into the app's schedules: asset setup at start-up, the wind,
 * creatures, lighting, liquids and ambience in each update, the lighter meshes in the step after
 * it. The functions share nothing but the app. Where one system must see another's result in the
 * same frame, that is written as an `after` constraint, which may name a system that another
 * function registers.
 */
#include "visuals/environment/environment_registration.hpp"

#include "eng/app/app.hpp"
#include "state/frame_events.hpp"
#include "visuals/environment/ambient_life.hpp"
#include "visuals/environment/bar_assets.hpp"
#include "visuals/environment/environment_animation.hpp"
#include "visuals/environment/environment_build.hpp"
#include "visuals/environment/level_ambience.hpp"
#include "visuals/environment/level_lighting.hpp"
#include "visuals/environment/lighter_meshes.hpp"

namespace ew {

void add_life_state(eng::App& app) {
    app.world().init_resource<LifeState>();
}

void add_environment_asset_setup(eng::App& app) {
    app.add_systems(eng::Startup, ENG_SYSTEM(setup_environment_assets), ENG_SYSTEM(setup_bar_assets));
}

void add_wind_and_life(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(wind_sway), ENG_SYSTEM(update_ambient_life));
}

void add_level_lighting(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(apply_level_lighting));
}

void add_sky_tint(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(tint_sky_dome))
        .after(apply_level_lighting)
        .after(finish_environment_build);
}

void add_liquid_and_glow(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(drift_liquid_surfaces), ENG_SYSTEM(pulse_terrain_glow));
}

void add_level_ambience(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(update_level_ambience)).after(SimVisualsSet{});
    // Tied to no other system: the `after` above covers only the ambience.
    app.add_systems(eng::Update, ENG_SYSTEM(recolor_bar_fills));
    // Last of the frame's changes, so what any system spawned is drawn lighter at once.
    app.add_systems(eng::PostUpdate, ENG_SYSTEM(give_lighter_meshes));
}

} // namespace ew

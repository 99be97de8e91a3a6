/*
 * Chains the star check before the empty reporting system in Update, so an award is in the save by
 * the time reporting runs.
 */
#include "shell/game_center.hpp"

#include "eng/app/app.hpp"
#include "save/victory_records.hpp"

namespace ew {

void check_all_stars(eng::ResMut<SaveData> save, eng::Res<ConfigResource> config) {
    if (!save.is_changed() || !config->config)
        return;
    // Writing through silent() leaves the change mark alone, so a check that awards nothing does
    // not trigger itself again.
    if (award_all_stars(save.silent(), config->config->levels.size()))
        save.mark_changed();
}

void report_achievements(eng::Res<SaveData>, eng::Res<ConfigResource>, eng::ResMut<GameCenterState>) {}

void GameCenterPlugin::build(eng::App& app) {
    app.init_resource<GameCenterState>();
    app.add_systems(eng::Startup, [] {}).named("game_center_sign_in");
    app.add_systems(eng::Update, ENG_SYSTEM(check_all_stars), ENG_SYSTEM(report_achievements)).chain();
}

} // namespace ew

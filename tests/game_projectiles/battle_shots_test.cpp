// A real battle with the shot systems in the frame: every shot in flight has exactly one entity,
// every hit takes its entity away, and nothing is left once the wave is over.

#include <gtest/gtest.h>

#include "game_battle/battle_app.hpp"
#include "projectiles/projectile_visuals.hpp"
#include "save/save_data.hpp"
#include "visuals/tower_models/tower_model_components.hpp"
#include "visuals/tower_models/tower_model_systems.hpp"
#include "visuals/vfx/vfx_state.hpp"
#include "visuals_towers/fixture.hpp"

namespace {

TEST(BattleShots, EveryShotInFlightHasOneEntityAndHitsLeaveNone) {
    ew::testing::BattleApp a(ew::testing::battle_sim());
    a.world().insert_resource(ew::testing::tower_library());
    a.world().insert_resource(ew::Vfx{});
    a.world().insert_resource(ew::GameSettings{});
    ew::add_tower_entity_sync(a.app);
    ew::add_tower_model_refresh(a.app);
    ew::add_projectile_visuals(a.app);
    a.enter(ew::GameState::Gameplay);
    a.battle().gold = 1000;
    ew::sim::testing::build(a.battle(), 0, {3, 3});
    ew::sim::testing::build(a.battle(), 0, {6, 1});
    a.battle().apply_command({ew::sim::SimCommand::NextWave{}});

    std::size_t most_in_flight = 0;
    for (int frame = 0; frame < 2400; ++frame) {
        a.app.update();
        const ew::sim::Sim& battle = a.battle();
        const auto& shown = a.world().resource<const ew::SimEntities>().projectiles;
        ASSERT_EQ(shown.size(), battle.projectiles.size()) << "frame " << frame;
        for (const ew::sim::SimProjectile& p : battle.projectiles)
            ASSERT_TRUE(shown.contains(p.id)) << "frame " << frame;
        ASSERT_EQ(a.world().query<const ew::Projectile>().count(), shown.size()) << "frame " << frame;
        most_in_flight = std::max(most_in_flight, shown.size());
        if (frame > 60 && battle.enemies.empty() && battle.projectiles.empty())
            break;
    }
    EXPECT_GT(most_in_flight, 0u) << "the towers shot";
    EXPECT_TRUE(a.battle().projectiles.empty());
    EXPECT_EQ(a.world().query<const ew::Projectile>().count(), 0u);
    // Every shot left from a muzzle: the rigs' cursors moved on.
    std::size_t fired = 0;
    a.world().query<const ew::WeaponRig>().each([&](const ew::WeaponRig& rig) { fired += rig.cursor; });
    EXPECT_GT(fired, 0u);
}

} // namespace

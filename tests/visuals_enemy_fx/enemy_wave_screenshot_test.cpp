// A wave of mixed enemies halfway along the first level's path, most of them wounded so their
// bars show, some slowed and shedding frost, the ones with an aura look glowing, and one of them
// just killed and falling. The picture is written to the test output folder to be looked at.

#include <string>

#include <gtest/gtest.h>

#include "battle/camera_orbit.hpp"
#include "battle/enemy_entities.hpp"
#include "battle/sim_bridge.hpp"
#include "eng/app/state.hpp"
#include "eng/assets/asset_server.hpp"
#include "eng/time/time.hpp"
#include "real_game.hpp"
#include "state/battle_resources.hpp"
#include "state/game_state.hpp"
#include "ui/level_start.hpp"

namespace {

TEST(EnemyWaveScreenshot, MixedEnemiesMidPathWithBarsAndOneDying) {
    eng::App app;
    if (const std::string skip = real_game::open(app, 1280, 720); !skip.empty())
        GTEST_SKIP() << skip;
    eng::World& w = app.world();
    ew::start_level(w, 0);
    w.resource<eng::NextState<ew::GameState>>().set(ew::GameState::Gameplay);
    app.update();
    real_game::wait_for_ground(app);

    // From here on the game clock steps 1/60 s a frame, however slow the drawing, so the body
    // is caught mid-fall.
    app.insert_resource(eng::TimeSource::manual(eng::Duration(16'666'667)));

    // Twelve kinds, one after another along the first path.
    auto& battle = w.resource<ew::SimResource>();
    battle.lives = 1'000'000;
    battle.wave_countdown.reset();                                           // only these enemies walk
    const std::uint64_t kinds[] = {0, 1, 2, 4, 6, 9, 11, 14, 18, 24, 3, 21}; // the boss last
    float along = 0.0f;
    for (const std::uint64_t kind : kinds) {
        ASSERT_LT(kind, battle.config->enemies.size());
        battle.spawn_enemy(kind, 0, 0, 6.0f + along);
        along += 1.5f;
    }
    ASSERT_EQ(battle.enemies.size(), std::size(kinds));
    for (std::size_t i = 0; i < battle.enemies.size(); ++i) {
        ew::sim::SimEnemy& e = battle.enemies[i];
        // A wounded boss would call its escort: bosses stay whole.
        const bool whole = i % 4 == 3 || battle.config->enemies[e.enemy_type].boss;
        e.health = e.max_health * (whole ? 1.0f : 0.2f + 0.25f * static_cast<float>(i % 4));
        e.speed *= 0.2f; // they barely move while the models load
        if (i % 3 == 1) {
            e.slow = 0.4f;
            e.slow_timer = 100.0f;
        }
    }
    // The models load and take their looks.
    const auto animated = [&] {
        std::size_t n = 0;
        w.query<const ew::EnemyVisual>().each([&](const ew::EnemyVisual& v) { n += v.player ? 1 : 0; });
        return n;
    };
    for (int i = 0; i < 240 && animated() < std::size(kinds); ++i) {
        w.resource<const eng::AssetServer>().wait_idle();
        app.update();
    }
    for (int i = 0; i < 10; ++i)
        app.update();
    ASSERT_EQ(w.resource<const ew::SimEntities>().enemies.size(), std::size(kinds));

    // The shieldbearer dies; a few frames later it is falling.
    const ew::sim::SimEnemy victim = battle.enemies[2];
    battle.enemies.erase(battle.enemies.begin() + 2);
    battle.events.push_back(ew::sim::SimEvent{ew::sim::SimEvent::EnemyKilled{victim.id}});
    for (int i = 0; i < 14; ++i)
        app.update();
    EXPECT_EQ((w.query<eng::Entity, eng::With<ew::DyingEnemy>>().count()), 1u);

    // Close on the middle of the wave.
    glm::vec3 mid(0.0f);
    for (const ew::sim::SimEnemy& e : battle.enemies)
        mid += glm::vec3(e.position.x, 0.0f, e.position.z);
    mid /= static_cast<float>(battle.enemies.size());
    w.query<ew::MainCamera>().each([&](ew::MainCamera& orbit) {
        orbit.focus = mid;
        orbit.distance = 15.0f;
        orbit.pitch = 0.75f;
    });
    for (int i = 0; i < 4; ++i)
        app.update();

    const auto pixels = real_game::scene_pixels(w);
    ASSERT_TRUE(pixels.ok()) << pixels.error();
    EXPECT_TRUE(real_game::save_png(pixels.value(), "visuals_enemy_fx", "enemy_wave.png"));
    real_game::close(app);
}

} // namespace

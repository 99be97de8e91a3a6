/*
 * Checks the speed and state flags an aura is drawn from, and the life of the aura component
 * itself. The first test needs just a battle and an enemy. The second goes the whole way: a look
 * name in the configuration, a spawn event that puts EnemyAuraFx on the root, then a call per
 * frame that advances its timer and adds glow to Vfx.
 */
#include "visuals/enemy_fx/enemy_auras.hpp"

#include <gtest/gtest.h>

#include "enemy_app.hpp"
#include "visuals/enemy_fx/enemy_effect_hook.hpp"
#include "visuals/vfx/presets/enemy_aura_effects.hpp"
#include "visuals/vfx/vfx_state.hpp"

namespace ew {
namespace {

using Ev = sim::SimEvent;
using testing::EnemyApp;

TEST(EnemyAuras, MovingSpeedLeavesOutOnlyTheGround) {
    sim::Sim battle = sim::testing::make_sim(sim::testing::basic_config());
    struct Case {
        float speed, haste, slow, slow_timer, stun, blizzard_slow, blizzard_timer, want;
    };
    // The speed is speed * haste * (1 - slow) * (1 - blizzard slow), where each slow counts only
    // while its timer is above zero: 2 * 1 * 0.75 = 1.5 in the third row. The stunned row would
    // otherwise give 2 * 2 * 0.5 * 0.5 = 2.
    const Case cases[] = {
        {2.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f},
        {2.0f, 1.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 3.0f},
        {2.0f, 1.0f, 0.25f, 1.0f, 0.0f, 0.0f, 0.0f, 1.5f},
        {2.0f, 1.0f, 0.25f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f}, // the slow has run out
        {2.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.5f, 1.0f, 1.0f},
        {2.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 2.0f}, // the blizzard is over
        {2.0f, 2.0f, 0.5f, 1.0f, 0.1f, 0.5f, 1.0f, 0.0f}, // stunned, whatever its speed
        {2.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f}, // held by a full slow
    };
    for (const Case& c : cases) {
        sim::SimEnemy e;
        e.speed = c.speed;
        e.haste = c.haste;
        e.slow = c.slow;
        e.slow_timer = c.slow_timer;
        e.stun_timer = c.stun;
        battle.blizzard_slow = c.blizzard_slow;
        battle.blizzard_timer = c.blizzard_timer;
        EXPECT_FLOAT_EQ(aura_move_speed(e, battle), c.want) << c.speed << " " << c.haste << " " << c.stun;
        // The moving flag must agree with the speed, so a full slow clears it just as a stun does.
        EXPECT_EQ((enemy_aura_state(e, battle) & aura_moving) != 0, c.want > 0.0f);
    }
    sim::SimEnemy e;
    e.speed = 1.0f;
    e.enraged = e.ethereal = e.burrowed = true;
    // The battle is shared with the loop above, so the blizzard is switched off before the flags
    // are compared as a whole.
    battle.blizzard_timer = 0.0f;
    EXPECT_EQ(enemy_aura_state(e, battle), 0x01010101u);
}

// One kind has a look that exists and the other a name that matches none, so one spawn batch
// covers both outcomes.
sim::GameConfig ghost_and_unknown() {
    sim::GameConfig c = testing::enemy_config();
    c.enemies[0].aura = "ghost";
    c.enemies[1].aura = "sparkles"; // no look of that name
    return c;
}

TEST(EnemyAuras, KnownLooksGetTheirAuraAtSpawnAndItRunsOnTheFrameTime) {
    EnemyApp a(ghost_and_unknown());
    a.with_bar_assets();
    install_enemy_effect_hook(a.world());
    a.world().insert_resource(Vfx{});
    a.add_enemy(1, 0, 1.0f, 1.0f);
    a.add_enemy(2, 1, 2.0f, 2.0f);
    a.events({Ev::EnemySpawned{1, 0}, Ev::EnemySpawned{2, 1}});
    enemy_event_visuals(a.world());
    const auto* ghost = a.world().get<const EnemyAuraFx>(a.root_of(1));
    ASSERT_TRUE(ghost);
    EXPECT_EQ(ghost->style, 3);
    // The same 0.85 share of the bar height that the effect anchors use.
    EXPECT_EQ(ghost->height, 0.85f * a.world().get<const Enemy>(a.root_of(1))->bar_height);
    EXPECT_FALSE(a.world().has<EnemyAuraFx>(a.root_of(2))) << "an unknown look has no aura";

    a.app.update(); // the first frame of the manual clock
    a.app.update();
    // The function is called once by hand, so the timer holds exactly one frame's 1/60 s.
    enemy_aura_effects(a.world());
    EXPECT_FLOAT_EQ(a.world().get<const EnemyAuraFx>(a.root_of(1))->timer, 1.0f / 60.0f);
    EXPECT_FALSE(a.world().resource<const Vfx>().frame_glow.empty()) << "the ghost's glow";

    // An enemy the battle has dropped keeps its timer.
    a.battle().enemies.erase(a.battle().enemies.begin());
    enemy_aura_effects(a.world());
    EXPECT_FLOAT_EQ(a.world().get<const EnemyAuraFx>(a.root_of(1))->timer, 1.0f / 60.0f);
}

} // namespace
} // namespace ew

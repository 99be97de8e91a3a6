// Each ability's effect from its event: strikes per struck enemy, the rift, the horn's bursts
// and auras at the tower tops, the gold rush's burst, glints and coins.

#include "effects_world.hpp"
#include "visuals/battle_effects/ability_dispatch.hpp"
#include "visuals/vfx/presets/ability_effects.hpp"

namespace {

using ew::sim::SimEvent;
namespace fixture = ew::testing;

// Runs battle events through dispatch_ability_fx in a hand-made world and compares the emitted
// calls with those the presets make when called directly. A test queues events, calls frame,
// replays the presets it expects on a second effect state and then calls check. Both states log
// their emit calls: frame empties the real log first, and check empties the wanted one afterwards.
// Neither empties the glow lists, so check compares running totals, and each frame's expected
// presets must be replayed before the next check.
struct AbilityWorld : fixture::EffectsWorld {
    ew::LastEnemyAnchors last_seen;
    ew::Vfx want;
    std::vector<ew::EmitCall> want_log;
    AbilityWorld() { want.emit_log = &want_log; }
    void frame() {
        log.clear();
        ew::dispatch_ability_fx(world, eng::Local<ew::LastEnemyAnchors>(&last_seen));
    }
    void check() {
        fixture::expect_same_calls(log, want_log);
        EXPECT_EQ(vfx().frame_glow.size(), want.frame_glow.size());
        EXPECT_EQ(vfx().glow.size(), want.glow.size());
        want_log.clear();
    }
};

SimEvent used(std::uint64_t ability, ew::sim::Vec2 at) {
    return SimEvent{SimEvent::AbilityUsed{ability, at}};
}

TEST(AbilityDispatch, EachStruckEnemyGetsItsOwnStrikeAndTheRiftSitsOnTheGround) {
    AbilityWorld w;
    // Two strike events give two strikes, while the use of the ability itself adds no call. Index
    // 99 lies past the five configured abilities and must be skipped without upsetting the events
    // after it.
    w.events({used(fixture::holy_strike, {0.0f, 0.0f}), SimEvent{SimEvent::HolyStrike{{1.0f, 2.0f}}},
              SimEvent{SimEvent::HolyStrike{{-3.0f, 4.0f}}}, used(fixture::time_rift, {5.0f, -1.0f}),
              used(99, {0.0f, 0.0f}) /* no such ability */, used(fixture::meteor, {0.0f, 0.0f})});
    w.frame();
    ew::vfx_holy_strike(w.want, {1.0f, 0.78f, 2.0f});
    ew::vfx_holy_strike(w.want, {-3.0f, 0.78f, 4.0f});
    // Radius 2.5 and duration 3.0 come from the fixture's time rift configuration, not from the
    // event, which carries only the ability and the place.
    ew::vfx_time_rift(w.want, {5.0f, 0.18f, -1.0f}, 2.5f, 3.0f);
    w.check();
}

TEST(AbilityDispatch, TheWarHornSoundsFromEveryTowerTopItCanFind) {
    AbilityWorld w;
    w.add_sim_tower(1, {2.0f, 0.0f});
    w.add_sim_tower(2, {-2.0f, 1.0f}); // its model has no turning part yet
    w.add_sim_tower(3, {0.0f, 4.0f});
    w.add_rig(1, {2.0f, 1.6f, 0.0f}, {});
    w.entities().towers[2] = w.world.spawn(eng::Transform::identity());
    w.add_rig(3, {0.0f, 2.1f, 4.0f}, {});
    w.events({used(fixture::war_horn, {0.0f, 0.0f})});
    w.frame(); // the horn's timer is still 0: the bursts only
    // Only towers 1 and 3 sound, each from 0.3 above its turning part. Tower 2 has an entity but
    // no rig, so it must drop out without stopping tower 3.
    ew::vfx_war_horn(w.want, {2.0f, 0.18f, 0.0f}, {2.0f, 1.6f + 0.3f, 0.0f});
    ew::vfx_war_horn(w.want, {0.0f, 0.18f, 4.0f}, {0.0f, 2.1f + 0.3f, 4.0f});
    w.check();

    w.battle().war_horn_timer = 5.0f;
    w.events({});
    w.set_dt(0.02f);
    w.frame();
    ew::vfx_war_horn_aura(w.want, {2.0f, 1.6f + 0.3f, 0.0f}, 0.02f);
    ew::vfx_war_horn_aura(w.want, {0.0f, 2.1f + 0.3f, 4.0f}, 0.02f);
    w.check();
}

TEST(AbilityDispatch, GoldRushBurstsOverTheLivingGlintsOnTheVisibleAndCoinsTheKilled) {
    AbilityWorld w;
    w.add_enemy(1, {1.0f, 0.5f, 0.0f}, 1.0f);
    w.add_enemy(2, {2.0f, 0.5f, 0.0f}, 1.0f).burrowed = true;
    w.add_enemy(3, {3.0f, 0.5f, 0.0f}, 1.0f).health = 0.0f;
    // The reference is written to before the next enemy is added, because push_back may move the
    // whole list.
    ew::sim::SimEnemy& dug = w.add_enemy(4, {4.0f, 0.5f, 0.0f}, 2.0f);
    dug.burrowed = true;
    dug.revealed = true;
    w.add_sim_enemy(5, {5.0f, 0.0f}); // not yet shown
    w.events({used(fixture::gold_rush, {0.0f, 0.0f})});
    w.frame();
    // The height is the entity's own plus 0.85 times the model's: 0.5 + 0.85 = 1.35 for enemy 1,
    // and 0.5 + 1.7 = 2.2 for enemy 4. Burrowed enemy 2 counts as living; enemy 3 has no health
    // and enemy 5 no entity.
    const std::vector<glm::vec3> living = {{1.0f, 1.35f, 0.0f}, {2.0f, 1.35f, 0.0f}, {4.0f, 2.2f, 0.0f}};
    ew::vfx_gold_rush(w.want, living);
    w.check();

    w.battle().gold_rush_timer = 4.0f;
    w.events({});
    w.set_dt(0.05f);
    w.frame();
    const float s = w.world.resource<eng::Time>().elapsed_secs();
    ew::vfx_gold_rush_glint(w.want, {1.0f, 1.35f, 0.0f}, s, 1.7f, 0.05f);
    // The phase is the enemy's id times 1.7, so 6.8 here, which keeps glints out of step. Enemy 2
    // is burrowed and not revealed, so it gets none.
    ew::vfx_gold_rush_glint(w.want, {4.0f, 2.2f, 0.0f}, s, 4.0f * 1.7f, 0.05f);
    w.check();

    // Enemy 1 dies: its entity has already turned into a dying body, so the coins fly from
    // where it was last seen.
    w.entities().enemies.erase(1);
    w.battle().enemies.erase(w.battle().enemies.begin());
    w.events({SimEvent{SimEvent::EnemyKilled{1}}, SimEvent{SimEvent::EnemyKilled{5}}});
    w.frame();
    // The coins start 0.55 above the last seen height of 0.5. Enemy 5 was never shown, so no place
    // is known for it and its kill adds nothing.
    ew::vfx_gold_coin_burst(w.want, {1.0f, 1.05f, 0.0f});
    ew::vfx_gold_rush_glint(w.want, {4.0f, 2.2f, 0.0f}, w.world.resource<eng::Time>().elapsed_secs(),
                            4.0f * 1.7f, 0.05f);
    w.check();
}

TEST(AbilityDispatch, AGoldRushOnAnEmptyFieldStillBurstsAndAKillAfterItThrowsNoCoins) {
    AbilityWorld w;
    w.events({used(fixture::gold_rush, {0.0f, 0.0f})});
    w.frame();
    ew::vfx_gold_rush(w.want, {});
    w.check();

    // The enemy has both an entity and a battle record, so a missing position can't be what holds
    // the coins back.
    w.add_enemy(1, {1.0f, 0.5f, 0.0f}, 1.0f);
    w.events({SimEvent{SimEvent::EnemyKilled{1}}}); // the rush's timer reached 0
    w.frame();
    EXPECT_TRUE(w.log.empty());
    EXPECT_TRUE(w.vfx().frame_glow.empty());
}

} // namespace

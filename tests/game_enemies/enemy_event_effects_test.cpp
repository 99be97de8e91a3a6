/*
 * Exercises enemy_event_effects by feeding it battle events and judging the outcome from two
 * traces: the emit calls logged by the Vfx resource and the DisabledFx component left on tower
 * entities. The fixture places enemies and towers first, then run() queues the events and calls
 * the system directly. The log keeps growing between calls, so a test compares its size before and
 * after, or clears it. The last test needs no world and calls push_pulse_particles on a bare Vfx.
 */
#include "visuals/enemy_fx/enemy_event_effects.hpp"

#include <gtest/gtest.h>

#include "battle/enemy_anchors.hpp"
#include "enemy_app.hpp"
#include "eng/scene/animation_player.hpp"
#include "eng/scene/animation_transitions.hpp"
#include "eng/transform/transform.hpp"
#include "visuals/vfx/vfx_state.hpp"

namespace ew {
namespace {

using Ev = sim::SimEvent;
using testing::EnemyApp;

// Gives kinds 0 and 1 different auras, since the disabled tower's style is chosen from the aura of
// the enemy that cast it.
sim::GameConfig with_looks() {
    sim::GameConfig c = testing::enemy_config();
    c.enemies[0].aura = "void";
    c.enemies[1].aura = "boss_fire";
    return c;
}

// The Vfx resource holds a raw pointer to log, so the fixture has to stay at one address while
// effects are emitted.
struct EffectsApp : EnemyApp {
    std::vector<EmitCall> log;
    EffectsApp() : EnemyApp(with_looks()) {
        with_bar_assets();
        world().insert_resource(Vfx{});
        world().resource<Vfx>().emit_log = &log;
    }
    Vfx& vfx() { return world().resource<Vfx>(); }
    // With in_battle false only the entity and its SimEntities entry exist: the system can find
    // what to mark but has no battle position to compare the event's source with.
    eng::Entity tower(std::uint32_t id, float x, float z, bool in_battle = true) {
        if (in_battle) {
            sim::SimTower t;
            t.id = id;
            t.position = {x, z};
            battle().towers.push_back(t);
        }
        const eng::Entity e = world().spawn(eng::Transform::from_xyz(x, 0.3f, z));
        world().resource<SimEntities>().towers[id] = e;
        return e;
    }
    void run(std::vector<sim::SimEvent::Payload> payloads) {
        events(std::move(payloads));
        enemy_event_effects(world());
    }
};

TEST(EnemyEventEffects, RageBurstsAlwaysAndSwitchesTheClipOnlyWhereItCan) {
    EffectsApp a;
    a.add_enemy(1, 0, 0.0f, 0.0f); // grunt: no rage clip
    a.add_enemy(2, 1, 2.0f, 0.0f); // bat: rage clip, player not found yet
    a.add_enemy(3, 1, 4.0f, 0.0f); // bat with its player
    // The spawn events must go through enemy_event_visuals first, because that step makes the
    // roots and the EnemyVisual components used below.
    a.events({Ev::EnemySpawned{1, 0}, Ev::EnemySpawned{2, 1}, Ev::EnemySpawned{3, 1}});
    enemy_event_visuals(a.world());
    const eng::Entity player = a.world().spawn(eng::AnimationPlayer{}, eng::AnimationTransitions{});
    // Only enemy 3 is handed a player, so enemy 2 has a rage clip but nothing to play it on.
    a.world().get<EnemyVisual>(a.root_of(3))->player = player;
    const std::uint32_t rage = *a.world().resource<const EnemyAnimations>().kinds.at("bat").rage;

    std::size_t before = a.log.size();
    a.run({Ev::EnemyEnraged{1}});
    EXPECT_GT(a.log.size(), before) << "the burst shows without a rage clip";
    before = a.log.size();
    a.run({Ev::EnemyEnraged{2}});
    EXPECT_GT(a.log.size(), before) << "the burst shows before the player is found";
    a.run({Ev::EnemyEnraged{3}});
    // The clip has to be both the main one of the transitions and active in the player. It repeats
    // forever, as rage has no end event here.
    const auto& fades = *a.world().get<const eng::AnimationTransitions>(player);
    EXPECT_EQ(fades.main, std::optional<std::uint32_t>{rage});
    const auto& playing = a.world().get<const eng::AnimationPlayer>(player)->active;
    ASSERT_TRUE(playing.count(rage));
    EXPECT_EQ(playing.at(rage).repeat_mode, eng::RepeatMode::Forever);

    before = a.log.size();
    // Id 77 was never spawned, so neither event may emit at a made-up position.
    a.run({Ev::EnemyEnraged{77}, Ev::BossPhaseReached{77, 2}});
    EXPECT_EQ(a.log.size(), before) << "an enemy not shown is skipped";
}

TEST(EnemyEventEffects, TheLookOfADisabledTowerComesFromItsSource) {
    EffectsApp a;
    a.add_enemy(1, 0, 10.0f, 10.0f); // a void caster
    a.add_enemy(2, 1, 20.0f, 20.0f); // a boss-fire caster
    a.add_enemy(3, 0, 1.2f, 1.0f);   // a void caster near tower 1
    const eng::Entity t1 = a.tower(1, 1.0f, 1.0f);
    const eng::Entity t2 = a.tower(2, 5.0f, 5.0f);
    const eng::Entity gone = a.tower(3, 7.0f, 7.0f, false);
    struct Case {
        std::uint32_t tower;
        sim::Vec2 source;
        eng::Entity entity;
        int style;
    };
    // The rows fix the precedence. A source at the tower itself gives 3 before casters are
    // considered; otherwise the aura of an enemy near the source gives 1 for void and 2 for
    // boss_fire, and no enemy near it gives 0. The sources lie 0.3 and 0.5 from their casters, so
    // the match needs a tolerance.
    const Case cases[] = {
        {1, {1.0f, 1.0f}, t1, 3},   // an eruption under it, even with a void caster 0.2 away
        {2, {10.3f, 10.0f}, t2, 1}, // bound by the void caster
        {2, {20.0f, 20.5f}, t2, 2}, // scorched by the boss
        {2, {30.0f, 30.0f}, t2, 0}, // the caster died in the same step: frozen
        {3, {8.0f, 8.0f}, gone, 3}, // the battle no longer has the tower: taken as under it
    };
    // Tower 2 is hit three times in a row, so its later rows also show that a new event replaces
    // the style left by the one before.
    for (const Case& c : cases) {
        a.run({Ev::TowerDisabled{c.tower, 4.0f, c.source}});
        const auto* fx = a.world().get<const DisabledFx>(c.entity);
        ASSERT_TRUE(fx) << c.tower;
        EXPECT_EQ(fx->kind, c.style) << c.source.x;
        EXPECT_EQ(fx->remaining, 4.0f);
        EXPECT_EQ(fx->tick, 0.0f);
    }
}

TEST(EnemyEventEffects, EmbersMarkTheTowerAndMissingTowersAreSkipped) {
    EffectsApp a;
    a.run({Ev::TowerDisabled{1, 2.0f, {0.0f, 0.0f}}, Ev::TowerEmbered{1, 2.0f}});
    EXPECT_TRUE(a.log.empty()) << "no tower shown at all";
    const eng::Entity t = a.tower(1, 2.0f, 3.0f);
    // The seeded values all differ from those expected afterwards, so a field that was merely kept
    // would show.
    a.world().insert(t, DisabledFx{9.0f, 0.5f, 1});
    // Tower 5 does not exist; its event shares the batch to show that skipping it leaves tower 1's
    // effect intact.
    a.run({Ev::TowerEmbered{1, 3.0f}, Ev::TowerEmbered{5, 3.0f}});
    const auto* fx = a.world().get<const DisabledFx>(t);
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->kind, 4);
    EXPECT_EQ(fx->remaining, 3.0f) << "replaces the earlier record";
    EXPECT_EQ(fx->tick, 0.0f);
    EXPECT_FALSE(a.log.empty());
}

TEST(EnemyEventEffects, PulsesAndBlastsShowAtTheirHeights) {
    EffectsApp a;
    a.run({Ev::ShieldPulse{2.0f, {1.0f, 2.0f}}});
    ASSERT_FALSE(a.log.empty());
    // The second payload field is a ground position, so its y becomes the world's z.
    for (const EmitCall& call : a.log)
        EXPECT_EQ(glm::vec2(call.origin.x, call.origin.z), glm::vec2(1.0f, 2.0f));
    EXPECT_NEAR(a.log.front().origin.y, 0.18f, 0.1f);
    a.log.clear();
    a.run({Ev::DeathBlast{1.5f, {3.0f, 4.0f}}});
    ASSERT_FALSE(a.log.empty());
    EXPECT_EQ(glm::vec2(a.log.front().origin.x, a.log.front().origin.z), glm::vec2(3.0f, 4.0f));
}

TEST(PulseParticles, ACoreAndAHaloLieOnTheGroundForOneFrame) {
    Vfx vfx;
    push_pulse_particles(vfx, glm::vec3(1.0f, 0.2f, 3.0f), 0.5f, glm::vec3(1.0f, 0.5f, 0.25f), 2.0f, 1.0f);
    ASSERT_EQ(vfx.frame_glow.size(), 2u);
    struct Want {
        glm::vec4 colour;
        float size, angle;
        int sprite;
    };
    // Each row's rgb is the passed colour times one factor, 3.2 for the first and 1.2 for the
    // second: (1, 0.5, 0.25) becomes (3.2, 1.6, 0.8).
    const Want want[] = {
        {{3.2f, 1.6f, 0.8f, 1.8f}, 1.0f, 0.05f, 0x11},
        {{1.2f, 0.6f, 0.3f, 0.44f}, 0.97f, -0.12f, 0x09},
    };
    for (int i = 0; i < 2; ++i) {
        const VfxParticle& p = vfx.frame_glow[i];
        // Equal stops and equal sizes keep the particle constant over its life, so its look does
        // not depend on its age.
        EXPECT_EQ(p.ramp.start, want[i].colour) << i;
        EXPECT_EQ(p.ramp.mid, want[i].colour);
        EXPECT_EQ(p.ramp.end, want[i].colour);
        EXPECT_EQ(p.ramp.mid_at, 0.5f);
        EXPECT_EQ(p.size, want[i].size);
        EXPECT_EQ(p.size_end, want[i].size);
        EXPECT_EQ(p.angle, want[i].angle);
        EXPECT_EQ(p.sprite, want[i].sprite);
        EXPECT_EQ(p.mode, 2);
        EXPECT_EQ(p.pos, glm::vec3(1.0f, 0.2f, 3.0f));
        EXPECT_EQ(p.vel, glm::vec3(0.0f));
        EXPECT_EQ(p.life, 1.0f);
        EXPECT_FALSE(p.ground);
    }
}

} // namespace
} // namespace ew

// The landmarks' effects: which gate a spawn flares, the keep's leak flash and its three frames
// of light and dust, the damage points by lives, and the glows on a paused clock.

#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/time/time.hpp"
#include "state/battle_resources.hpp"
#include "state/frame_events.hpp"
#include "visuals/landmarks/landmark_components.hpp"
#include "visuals/scene_effects/landmark_fx.hpp"

namespace {

using ew::sim::SimEvent;
using ew::visuals::landmarks::GateFx;
using ew::visuals::landmarks::KeepFx;

struct LandmarkWorld {
    eng::World world;
    // Vfx logs its emit calls through a pointer to this list, so the struct has to stay at the
    // address where it was built.
    std::vector<ew::EmitCall> emits;

    LandmarkWorld() {
        world.insert_resource(ew::Vfx{});
        world.resource<ew::Vfx>().emit_log = &emits;
        world.insert_resource(ew::FrameEvents{});
        world.insert_resource(ew::SimResource{});
        // Starts with 20 of 20 lives, so a keep shows no damage effects unless a test lowers the
        // counters.
        world.insert_resource(ew::BattleCounters{20, 20, 0, 0});
        frame_time(1.0f / 60.0f);
    }
    // Puts in a fresh clock advanced once, so the frame time and the elapsed time are both dt.
    // Later frames see the same clock again until this is called anew; 0 stands for a paused game.
    void frame_time(float dt) {
        eng::Time time;
        time.advance_by(std::chrono::duration_cast<eng::Duration>(std::chrono::duration<float>(dt)));
        world.insert_resource(time);
    }
    void enemy(std::uint32_t id, float x, float z) {
        ew::sim::SimEnemy e;
        e.id = id;
        e.health = 5.0f;
        e.position = {x, z};
        world.resource<ew::SimResource>().enemies.push_back(e);
    }
    // Runs one frame. The per-frame glows and the emit log are cleared first, so the checks see
    // this frame alone, but the lights are left to pile up.
    void frame(std::vector<SimEvent> events = {}) {
        world.resource<ew::FrameEvents>().events = std::move(events);
        world.resource<ew::Vfx>().frame_glow.clear();
        emits.clear();
        ew::animate_landmark_fx(world);
    }
    float pulse(eng::Entity gate) { return world.get<const GateFx>(gate)->pulse; }
    std::size_t emitted(const ew::EmitterSpec& spec) {
        std::size_t n = 0;
        // A logged call carries a spec rather than a name, so four of its fields serve as the
        // fingerprint. Two effects that agree in all four would be counted together.
        for (const ew::EmitCall& c : emits)
            n += c.spec.sprite == spec.sprite && c.spec.size_end == spec.size_end &&
                 c.spec.count == spec.count && c.spec.life[0] == spec.life[0];
        return n;
    }
};

GateFx gate_at(float x, float z) {
    return GateFx{{x, 1.2f, z}, {1.0f, 0.0f, 0.0f}, 0.0f};
}

TEST(LandmarkFx, ASpawnFlaresTheNearestGateOnceFirstInQueryOrderOnTies) {
    LandmarkWorld w;
    // With no time passing, a pulse does not fall in the frame that sets it and can be compared
    // with the full 0.35.
    w.frame_time(0.0f);
    const eng::Entity left = w.world.spawn(gate_at(-4.0f, 0.0f));
    const eng::Entity right = w.world.spawn(gate_at(4.0f, 0.0f));
    const eng::Entity far = w.world.spawn(gate_at(0.0f, 30.0f));
    w.enemy(1, 0.0f, 0.0f);
    w.enemy(2, 3.5f, 0.5f);
    w.frame({SimEvent{SimEvent::EnemySpawned{77}}});
    EXPECT_FLOAT_EQ(w.pulse(left) + w.pulse(right) + w.pulse(far), 0.0f) << "an id the battle no longer has";
    w.frame({SimEvent{SimEvent::EnemySpawned{1}}});
    EXPECT_FLOAT_EQ(w.pulse(left), 0.35f) << "equally near: the first gate";
    EXPECT_FLOAT_EQ(w.pulse(right), 0.0f);
    // Enemy 2 is about 0.7 from the right gate and 7.5 from the left. A spawn sets the pulse
    // rather than adding to it, so three give the same 0.35 as one.
    w.frame({SimEvent{SimEvent::EnemySpawned{2}}, SimEvent{SimEvent::EnemySpawned{2}},
             SimEvent{SimEvent::EnemySpawned{2}}});
    EXPECT_FLOAT_EQ(w.pulse(right), 0.35f) << "three spawns at one gate: still 0.35";
    EXPECT_FLOAT_EQ(w.pulse(far), 0.0f);

    // On a running clock the flare falls by the frame time and the burst lasts 0.05 s.
    w.frame_time(1.0f / 60.0f);
    w.frame();
    EXPECT_FLOAT_EQ(w.pulse(right), 0.35f - 1.0f / 60.0f);
    // The left gate still holds the full pulse from enemy 1, because the clock stood still in the
    // frames between.
    EXPECT_EQ(w.emitted(ew::gate_flare_spec()), 2u) << "both flaring gates burst";
}

TEST(LandmarkFx, ALeakFlashesEveryKeepWithLightAndDustForThreeFrames) {
    LandmarkWorld w;
    const eng::Entity a = w.world.spawn(KeepFx{{}, {}, {0.0f, 1.0f, 0.0f}, 0.0f});
    const eng::Entity b = w.world.spawn(KeepFx{{}, {}, {9.0f, 1.0f, 0.0f}, 0.0f});
    w.frame({SimEvent{SimEvent::EnemyLeaked{3}}});
    int frames_with_light = 0;
    std::size_t lights_before = 0;
    for (int f = 0; f < 10; ++f) {
        if (f > 0)
            w.frame();
        // Nothing in this test ages the lights, so a frame that asks for new ones shows as growth
        // over the last total. Three frames of 1/60 s make up the 0.05 s burst.
        const std::size_t lights = w.world.resource<const ew::Vfx>().lights.size();
        if (lights > lights_before) {
            ++frames_with_light;
            EXPECT_EQ(lights - lights_before, 2u) << "one light per keep";
            EXPECT_EQ(w.emitted(ew::leak_dust_spec()), 2u);
        } else {
            EXPECT_EQ(w.emitted(ew::leak_dust_spec()), 0u);
        }
        lights_before = lights;
    }
    EXPECT_EQ(frames_with_light, 3);
    // The frame of the leak already takes its share of time, so ten frames in all have passed: 0.6
    // - 10/60 is about 0.433.
    EXPECT_NEAR(w.world.get<const KeepFx>(a)->pulse, 0.6f - 10.0f / 60.0f, 1e-5f);
    EXPECT_EQ(w.world.get<const KeepFx>(b)->pulse, w.world.get<const KeepFx>(a)->pulse);
    const ew::LightRequest& light = w.world.resource<const ew::Vfx>().lights.front();
    EXPECT_FLOAT_EQ(light.intensity, 60000.0f);
    EXPECT_FLOAT_EQ(light.range, 6.0f);
    EXPECT_FLOAT_EQ(light.life, 0.35f);
}

TEST(LandmarkFx, TheKeepSmokesAndBurnsAsTheLivesRunOut) {
    struct Case {
        const char* name;
        std::int32_t lives, max_lives;
        std::size_t smoke, fire;
    };
    const Case cases[] = {
        {"0.7 of the lives", 7, 10, 0, 0},
        {"half", 5, 10, 2, 0},
        {"0.3", 3, 10, 4, 4},
        {"none left", -2, 10, 4, 4},
        {"no maximum", 0, 0, 0, 0},
        {"just under two thirds", 66, 100, 2, 0},
    };
    for (const Case& c : cases) {
        LandmarkWorld w;
        // A whole second a frame makes every random effect fire.
        w.frame_time(1.0f);
        w.world.insert_resource(ew::BattleCounters{c.lives, c.max_lives, 0, 0});
        // The four damage points are the second list. Half the lives put two of them to use, 0.3
        // or less all four, and fire joins the smoke there; negative lives count as none left.
        w.world.spawn(KeepFx{{}, {{0, 3, 0}, {1, 3, 0}, {2, 3, 0}, {3, 3, 0}}, {0, 1, 0}, 0.0f});
        w.frame();
        EXPECT_EQ(w.emitted(ew::damage_smoke_spec()), c.smoke) << c.name;
        EXPECT_EQ(w.emitted(ew::damage_fire_spec()), c.fire) << c.name;
    }
    EXPECT_FLOAT_EQ(ew::lives_ratio(0, 0), 1.0f);
    // Four points at this ratio give two, but half of a single point would round down to none, so
    // at least one is used.
    EXPECT_EQ(ew::damage_points_in_use(0.5f, 1), 1u) << "a keep with one damage point uses it";
}

TEST(LandmarkFx, APausedClockFiresNothingButTheGlowsStay) {
    LandmarkWorld w;
    w.frame_time(0.0f);
    w.world.spawn(gate_at(0.0f, 0.0f));
    w.world.spawn(KeepFx{{{1, 1, 1}, {2, 1, 1}}, {{0, 3, 0}, {1, 3, 0}}, {0, 1, 0}, 0.0f});
    // One life of ten would make both damage points smoke and burn on a running clock, so an empty
    // emit log shows that the pause holds them back.
    w.world.insert_resource(ew::BattleCounters{1, 10, 0, 0});
    for (int f = 0; f < 3; ++f) {
        w.frame();
        EXPECT_TRUE(w.emits.empty()) << f;
        EXPECT_EQ(w.world.resource<const ew::Vfx>().frame_glow.size(), 3u)
            << "the gate's glow and two braziers'";
        EXPECT_TRUE(w.world.resource<const ew::Vfx>().glow.empty()) << "no sparks drawn in";
    }
    // The gate's glow is put in before the braziers', so index 0 belongs to the gate. Its strength
    // swings with elapsed time, and at 0 it rests at 0.35 * 0.75 = 0.2625.
    const ew::VfxParticle& gate_glow = w.world.resource<const ew::Vfx>().frame_glow[0];
    EXPECT_FLOAT_EQ(gate_glow.size, 2.2f);
    EXPECT_FLOAT_EQ(gate_glow.ramp.start.a, 0.35f * 0.75f) << "elapsed 0: sin 0";
}

TEST(LandmarkFx, AKeepWithoutPointsOnlyReactsToLeaks) {
    LandmarkWorld w;
    w.frame_time(1.0f);
    // Low lives and the one-second frame would set off the random effects on a keep with points;
    // with both lists empty there is no place to emit from.
    w.world.insert_resource(ew::BattleCounters{1, 10, 0, 0});
    w.world.spawn(KeepFx{{}, {}, {0, 1, 0}, 0.0f});
    w.frame();
    EXPECT_TRUE(w.emits.empty());
    EXPECT_TRUE(w.world.resource<const ew::Vfx>().frame_glow.empty());
    // Back to a short frame for the leak, since a whole second is longer than the 0.6 s its flash
    // lasts.
    w.frame_time(1.0f / 60.0f);
    w.frame({SimEvent{SimEvent::EnemyLeaked{1}}});
    EXPECT_EQ(w.emitted(ew::leak_dust_spec()), 1u);
}

} // namespace

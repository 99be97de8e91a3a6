// The level ambience: what the special spots show every frame, how the battle's events make
// graves, flood water and eruptions react, and that a still clock emits nothing.

#include <cmath>

#include <gtest/gtest.h>

#include "eng/app/app.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/transform.hpp"
#include "environment_fixtures.hpp"
#include "ew_sim/fixtures.hpp"
#include "state/battle_resources.hpp"
#include "state/frame_events.hpp"
#include "visuals/environment/level_ambience.hpp"
#include "visuals/vfx/vfx_state.hpp"

namespace {

using ew::sim::Cell;
using ew::sim::SimEvent;

// Drives the level ambience system through a real battle simulation and checks the particles,
// sprites, lights and flood tiles it produces. A test fills LevelFx and the battle by hand, then
// calls frame(), which hands over the events, clears the per-frame sprites, steps the clock and
// updates once. Glow, smoke, debris and lights are left to build up over frames, while frame_glow
// and frame_smoke hold the last frame only. A step of zero separates what is drawn or caused by an
// event from what is emitted over time.
struct AmbienceApp {
    eng::App app;
    explicit AmbienceApp(std::vector<ew::sim::LevelModifier> modifiers = {}) {
        ew::sim::GameConfig config = ew::sim::testing::basic_config();
        // The modifiers have to be in the config before the simulation is made from it below.
        config.levels[0].modifiers = std::move(modifiers);
        app.insert_resource<ew::SimResource>(ew::sim::testing::make_sim(config));
        app.insert_resource(ew::testing::board(10, 8, 1.0f, {{{0, 2}, {9, 2}}}));
        app.init_resource<eng::Time>();
        app.init_resource<ew::Vfx>();
        app.init_resource<ew::FrameEvents>();
        // The flood mesh and material are left unset here, so flood tests have to supply both
        // themselves.
        ew::LevelFx fx;
        fx.theme = "meadow";
        fx.cell_size = 1.0f;
        fx.color = glm::vec4(0.5f, 0.4f, 0.3f, 1.0f);
        app.insert_resource(fx);
        app.add_systems(eng::Update, ENG_SYSTEM(ew::update_level_ambience));
    }
    eng::World& world() { return app.world(); }
    ew::LevelFx& fx() { return world().resource<ew::LevelFx>(); }
    ew::Vfx& vfx() { return world().resource<ew::Vfx>(); }
    ew::sim::Sim& battle() { return world().resource<ew::SimResource>(); }
    // The order matters: events, cleared sprites and clock must all be in place before the update.
    // Without the clearing, sprite counts would add up from frame to frame. The event list is
    // replaced each time, so an event lasts for one frame unless it is passed again.
    void frame(double dt, std::vector<SimEvent> events = {}) {
        world().resource<ew::FrameEvents>().events = std::move(events);
        auto& v = vfx();
        v.frame_glow.clear();
        v.frame_smoke.clear();
        world().resource<eng::Time>().advance_by(eng::seconds_to_duration(dt));
        app.update();
    }
    // Counts only the lasting particles; sprites redrawn each frame are in frame_glow and
    // frame_smoke and are left out.
    std::size_t emitted() { return vfx().glow.size() + vfx().smoke.size(); }
    std::size_t tiles() { return world().query<eng::Entity, eng::With<ew::FloodTile>>().count(); }
};

// An empty wave list means the modifier is active at all times, which the first two shrine cases
// rely on.
ew::sim::LevelModifier modifier(ew::sim::ModifierKind::Value kind, std::vector<std::uint64_t> waves = {}) {
    ew::sim::LevelModifier m;
    m.kind.value = std::move(kind);
    m.waves = std::move(waves);
    return m;
}

TEST(LevelAmbience, AStillClockEmitsNothingButStillDrawsTheSpots) {
    AmbienceApp a;
    a.fx().shrine_fx = {{3, 3, {0.5f, 0.3f, -0.5f}}};
    a.fx().grave_fx = {{0, 2.0f, {0.0f, 0.19f, -1.5f}}};
    a.battle().eruption_cells = {{{5, 5}, 4.0f}};
    // Default handles are enough: the system needs the flood visuals to be present, and nothing is
    // rendered here.
    a.fx().flood_mesh = eng::Handle<eng::Mesh>{};
    a.fx().flood_material = eng::Handle<eng::StandardMaterial>{};
    // The tile starts half risen, so movement either up or down would show, and a zero step must
    // leave it at 0.5.
    a.world().spawn(ew::FloodTile{0.5f, false}, eng::Transform::from_xyz(0, ew::flood_tile_height(0.5f), 0));
    a.frame(0.0);
    EXPECT_EQ(a.emitted(), 0u);
    EXPECT_TRUE(a.vfx().lights.empty());
    EXPECT_EQ(a.vfx().frame_glow.size(), 3u + 1u + 3u) << "shrine, grave and eruption glows";
    EXPECT_EQ(a.vfx().frame_smoke.size(), 1u) << "the eruption's scorch";
    a.world().query<const ew::FloodTile>().each(
        [](const ew::FloodTile& t) { EXPECT_FLOAT_EQ(t.rise, 0.5f); });
}

TEST(LevelAmbience, AShrineIsBoostedOnlyWhileItsModifierIsActiveAndATowerStandsOnIt) {
    struct Case {
        const char* name;
        std::vector<std::uint64_t> waves;
        bool tower;
        float alpha_factor;
    };
    // Each of the last two cases takes away one condition, the tower or the active wave, so
    // neither can be enough for the boost by itself.
    const Case cases[] = {
        {"always-active shrines with a tower", {}, true, 1.6f},
        {"always-active shrines without a tower", {}, false, 1.0f},
        {"shrines of a later wave, before it", {2}, true, 1.0f},
    };
    for (const Case& c : cases) {
        AmbienceApp a({modifier(ew::sim::ModifierKind::Shrines{1.2f, 1.2f}, c.waves)});
        a.fx().shrine_fx = {{3, 3, {0.5f, 0.3f, -0.5f}}};
        if (c.tower) {
            ew::sim::SimTower tower;
            // The tower counts as standing on the shrine because its cell equals the shrine's (3,
            // 3).
            tower.cell = {3, 3};
            a.battle().towers.push_back(tower);
        }
        a.frame(0.0);
        ASSERT_EQ(a.vfx().frame_glow.size(), 3u) << c.name;
        // With the boost the two alphas become 0.5 × 1.6 = 0.8 and 0.3 × 1.6 = 0.48; without it
        // they stay at 0.5 and 0.3.
        EXPECT_NEAR(a.vfx().frame_glow[1].ramp.start.a, 0.5f * c.alpha_factor, 1e-6f) << c.name;
        EXPECT_NEAR(a.vfx().frame_glow[2].ramp.start.a, 0.3f * c.alpha_factor, 1e-6f) << c.name;
        EXPECT_EQ(a.vfx().frame_glow[0].mode, 2u) << c.name << ": lying flat";
    }
}

TEST(LevelAmbience, AnEnemyRisingNearAGraveMakesItReactOnce) {
    struct Case {
        float enemy_distance;
        float grave_distance;
        bool reacts;
    };
    // Two limits are probed. The grave must be less than 1 away along the path: 1.49 − 0.5 = 0.99
    // reacts, 1.5 − 0.5 = 1 does not. The enemy must also be at least 0.5 along it, so one at 0.49
    // does not count as rising, however near the grave is.
    const Case cases[] = {{0.5f, 1.49f, true}, {0.5f, 1.5f, false}, {0.49f, 0.6f, false}, {4.0f, 4.2f, true}};
    for (const Case& c : cases) {
        AmbienceApp a;
        // Both graves are equally near, so the order of the list decides which one reacts.
        a.fx().grave_fx = {{0, c.grave_distance, {1.0f, 0.19f, 0.0f}},
                           {0, c.grave_distance, {2.0f, 0.19f, 0.0f}}};
        ew::sim::SimEnemy enemy;
        enemy.id = 77;
        enemy.distance = c.enemy_distance;
        a.battle().enemies.push_back(enemy);
        // No enemy in the battle has id 78, so its event must be skipped without adding a second
        // burst.
        a.frame(0.0, {SimEvent{SimEvent::EnemySpawned{77, 0}}, SimEvent{SimEvent::EnemySpawned{78, 0}}});
        EXPECT_EQ(a.vfx().debris.size(), c.reacts ? 1u : 0u) << c.enemy_distance << " / " << c.grave_distance;
        if (c.reacts) {
            EXPECT_EQ(a.vfx().debris[0].count, 3u);
            EXPECT_EQ(a.vfx().debris[0].pos, glm::vec3(1.0f, 0.19f, 0.0f)) << "the first grave only";
            // These 17 particles appear although the step is zero: a burst belongs to its event
            // and does not wait for the clock.
            EXPECT_EQ(a.emitted(), 1u + 1u + 5u + 10u);
        }
    }
}

TEST(LevelAmbience, FloodWaterRisesDrainsAndTwoRisesInAFrameSeeEachOther) {
    // The first stage lists (1, 1) and (2, 1), the second (2, 1) and (3, 1). The shared cell shows
    // whether a tile is kept from one stage to the next or made twice.
    AmbienceApp a({modifier(ew::sim::ModifierKind::Flood{{{{1, 1}, {2, 1}}, {{2, 1}, {3, 1}}}})});
    a.fx().flood_mesh = eng::Handle<eng::Mesh>{};
    a.fx().flood_material = eng::Handle<eng::StandardMaterial>{};
    // The second event must already see the tiles of the first, or (2, 1) would be spawned again
    // and (1, 1) would never drain.
    a.frame(0.0, {SimEvent{SimEvent::FloodRose{0}}, SimEvent{SimEvent::FloodRose{1}}});
    ASSERT_EQ(a.fx().tiles.size(), 2u);
    EXPECT_TRUE(a.fx().tiles.count({2, 1}));
    EXPECT_TRUE(a.fx().tiles.count({3, 1}));
    // The second rise no longer lists (1, 1): its tile, not risen at all yet, drains at once.
    EXPECT_EQ(a.tiles(), 2u);
    // Rising takes 1/0.6 s along a smoothstep, to 0.37.
    for (int i = 0; i < 20; ++i)
        a.frame(0.1);
    // Twenty steps of 0.1 s make 2 s, comfortably more than the 1.67 s a full rise takes.
    EXPECT_EQ(a.tiles(), 2u);
    a.world().query<const ew::FloodTile, const eng::Transform>().each(
        [](const ew::FloodTile& t, const eng::Transform& at) {
            // 2 s × 0.6 would be 1.2, so the rise must be capped at 1 for the height to stop at
            // 0.37.
            EXPECT_FLOAT_EQ(t.rise, 1.0f);
            EXPECT_FLOAT_EQ(at.translation.y, 0.37f);
        });
    // A stage beyond the last list uses the last; a level without a flood drains every tile.
    a.frame(0.0, {SimEvent{SimEvent::FloodRose{9}}});
    // Stage 9 falls back to the second list, whose tiles are already standing, so nothing is added
    // or drained.
    EXPECT_EQ(a.fx().tiles.size(), 2u);
    // Back to the first stage: (3, 1) drains over 1/0.6 s while (1, 1) rises again.
    a.frame(0.0, {SimEvent{SimEvent::FloodRose{0}}});
    // A draining tile stays an entity until its water is down, so (3, 1) is counted beside the two
    // tiles of the first stage.
    EXPECT_EQ(a.tiles(), 3u);
    for (int i = 0; i < 20; ++i)
        a.frame(0.1);
    EXPECT_EQ(a.tiles(), 2u);
    EXPECT_FALSE(a.fx().tiles.count({3, 1}));
    // A tile that has not risen starts at 0.07, so a full rise lifts it by 0.3.
    EXPECT_FLOAT_EQ(ew::flood_tile_height(0.0f), 0.07f);
}

// The modifier does list a stage, but LevelFx has no flood mesh or material, and that alone must
// keep tiles from being spawned.
TEST(LevelAmbience, FloodRisesAreIgnoredWithoutFloodVisuals) {
    AmbienceApp a({modifier(ew::sim::ModifierKind::Flood{{{{1, 1}}}})});
    a.frame(0.1, {SimEvent{SimEvent::FloodRose{0}}});
    EXPECT_EQ(a.tiles(), 0u);
}

TEST(LevelAmbience, EruptionCellsGlowByTheirTimeLeft) {
    // The intensity reaches 1 at 8 s left and is capped there, so 20 s gives no more; 1 s left
    // gives 1/8 = 0.125.
    EXPECT_FLOAT_EQ(ew::eruption_intensity(8.0f), 1.0f);
    EXPECT_FLOAT_EQ(ew::eruption_intensity(20.0f), 1.0f);
    EXPECT_FLOAT_EQ(ew::eruption_intensity(1.0f), 0.125f);
    AmbienceApp a;
    // eruption_cells is left empty and the step is zero, so the light, shake and debris below come
    // from the event itself.
    a.frame(0.0, {SimEvent{SimEvent::Eruption{6.0f, {4, 4}}}});
    ASSERT_EQ(a.vfx().lights.size(), 1u);
    EXPECT_FLOAT_EQ(a.vfx().lights[0].intensity, 160000.0f);
    EXPECT_FLOAT_EQ(a.vfx().shake, 0.12f);
    EXPECT_EQ(a.vfx().debris.size(), 1u);
    EXPECT_EQ(a.vfx().debris[0].count, 6u);
}

} // namespace

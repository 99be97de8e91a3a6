// Pools stain and bubble exactly while the battle keeps them; support towers ring every 2.5 s
// and link to every other tower within their aura.

#include <variant>

#include "effects_world.hpp"
#include "visuals/battle_effects/pool_aura_fx.hpp"
#include "visuals/tower_models/tower_visual_variant.hpp"
#include "visuals/vfx/presets/ability_effects.hpp"
#include "visuals/vfx/presets/tower_effects.hpp"

namespace {

using ew::sim::SimEvent;

// The pool record and its creation event are both present for a single update, so that one frame
// must give the stain and the first bubbles. Board positions are flat: {3, -2} becomes x 3 and z
// -2, drawn at a height of 0.18.
TEST(PoolFx, ANewPoolStainsAndBubblesInOneFrameAndStopsWhenItGoes) {
    ew::testing::EffectsWorld w;
    ew::sim::ActivePool pool;
    pool.position = {3.0f, -2.0f};
    pool.radius = 1.4f;
    w.battle().pools.push_back(pool);
    w.events({SimEvent{SimEvent::PoolCreated{7, 1.4f, 6.0f, {3.0f, -2.0f}, 4}}});
    w.set_dt(0.02f);
    ew::update_pool_fx(w.world);
    // A second Vfx with its own log serves as the expectation. The presets run on it directly, so
    // retuning a preset changes both sides alike and the test holds only the system to account.
    ew::Vfx want;
    std::vector<ew::EmitCall> want_log;
    want.emit_log = &want_log;
    ew::vfx_pool_created(want, ew::tower_visual_variant("plague_mortar", std::nullopt), {3.0f, 0.18f, -2.0f},
                         1.4f, 6.0f);
    ew::vfx_plague_bubble(want, {3.0f, 0.18f, -2.0f}, 1.4f, 0.02f);
    ew::testing::expect_same_calls(w.log, want_log);
    EXPECT_EQ(w.vfx().glow.size() + w.vfx().smoke.size(), want.glow.size() + want.smoke.size());

    w.battle().pools.clear();
    w.events({});
    w.log.clear();
    // Particles of the first frame may still be in the buffers, so the totals before and after the
    // update are compared instead of expecting zero.
    const std::size_t before = w.vfx().glow.size() + w.vfx().smoke.size();
    ew::update_pool_fx(w.world);
    EXPECT_TRUE(w.log.empty());
    EXPECT_EQ(w.vfx().glow.size() + w.vfx().smoke.size(), before);
}

TEST(SupportAuras, RingColoursByVariant) {
    const struct {
        std::uint8_t variant;
        glm::vec4 colour;
    } cases[] = {{21, {0.336f, 0.672f, 1.12f, 0.32f}}, {23, {0.336f, 0.672f, 1.12f, 0.32f}},
                 {20, {4.9f, 2.205f, 0.49f, 1.44f}},   {19, {3.325f, 2.8f, 3.5f, 1.28f}},
                 {18, {4.2f, 3.024f, 1.05f, 1.44f}},   {0, {4.2f, 3.024f, 1.05f, 1.44f}}};
    for (const auto& c : cases)
        EXPECT_EQ(ew::support_ring_color(c.variant), c.colour) << int(c.variant);
    // The middle of the ramp is the whole colour times 0.6, alpha included (1.44 becomes 0.864),
    // while the end drops only the alpha to 0. The start size follows the radius: 0.285 * 4 =
    // 1.14.
    const ew::EmitterSpec ring = ew::support_ring(20, 4.0f);
    EXPECT_EQ(ring.ramp.mid, glm::vec4(4.9f, 2.205f, 0.49f, 1.44f) * 0.6f);
    EXPECT_EQ(ring.ramp.end, glm::vec4(4.9f, 2.205f, 0.49f, 0.0f));
    EXPECT_EQ(ring.ramp.mid_at, 0.3f);
    EXPECT_EQ(ring.size[0], 0.285f * 4.0f);
    EXPECT_EQ(ring.size_end, 7.0f);
    EXPECT_EQ(ring.mode, static_cast<std::uint8_t>(ew::SpriteMode::Ground));
    EXPECT_FALSE(ring.blend);
}

// The pulse timers are kept here and lent to the system through Local, so they carry over from one
// frame() to the next as the 2.5 s cadence needs.
struct AuraWorld : ew::testing::EffectsWorld {
    ew::SupportPulseTimers timers;
    void frame() {
        log.clear();
        ew::update_support_auras(world, eng::Local<ew::SupportPulseTimers>(&timers));
    }
    // The aura radius is range times range_mult, so a range of 2 reaches 3 units.
    ew::sim::SimTower& add_support(std::uint32_t id, ew::sim::Vec2 at, float range) {
        ew::sim::SimTower& t = add_sim_tower(id, at, 6);
        t.attack.value = ew::sim::AttackKind::Support{};
        t.range = range;
        t.range_mult = 1.5f;
        return t;
    }
    // A ring is told from other calls by its ground mode and its end size of 7, which stays the
    // same whatever the aura radius. If support_ring changes either, this count drops to 0.
    std::size_t rings() {
        std::size_t n = 0;
        for (const ew::EmitCall& call : log)
            n += call.spec.mode == static_cast<std::uint8_t>(ew::SpriteMode::Ground) &&
                 call.spec.size_end == 7.0f;
        return n;
    }
};

// Tower 4 stands about 1.41 from tower 1, well within the aura of 3, so only its missing rig keeps
// it from getting a link.
TEST(SupportAuras, LinksGoToEveryOtherTowerInRangeTheEdgeIncluded) {
    AuraWorld w;
    w.add_support(1, {0.0f, 0.0f}, 2.0f); // aura radius 3
    w.add_support(2, {3.0f, 0.0f}, 1.0f); // exactly at 3; its own aura of 1.5 reaches nobody
    w.add_sim_tower(3, {0.0f, 3.01f});    // just outside
    w.add_sim_tower(4, {-1.0f, 1.0f});    // its model not built yet
    // The point 0.4 above this rig's origin lifts the start of the link from 1.5 to 1.9. Rig 2 has
    // no such point, so the link ends at its origin.
    w.add_rig(1, {0.0f, 1.5f, 0.0f}, {{0.0f, 0.4f, 0.0f}}, 22);
    w.add_rig(2, {3.0f, 1.5f, 0.0f}, {}, 21);
    w.add_rig(3, {0.0f, 1.5f, 3.01f}, {});
    w.entities().towers[4] = w.world.spawn(eng::Transform::identity());
    w.set_dt(0.02f);
    w.frame();

    const float s = w.world.resource<eng::Time>().elapsed_secs();
    ew::Vfx want;
    std::vector<ew::EmitCall> want_log;
    want.emit_log = &want_log;
    ew::vfx_support_link(want, 22, {0.0f, 1.9f, 0.0f}, {3.0f, 1.5f, 0.0f}, s, 2.0f * 0.37f);
    want.emit(ew::support_ring(22, 3.0f), {0.0f, 0.21f, 0.0f}, {0.0f, 1.0f, 0.0f});
    want.emit(ew::support_ring(21, 1.5f), {3.0f, 0.21f, 0.0f}, {0.0f, 1.0f, 0.0f});
    ew::testing::expect_same_calls(w.log, want_log);
    EXPECT_EQ(w.vfx().frame_glow.size(), want.frame_glow.size());
}

// A tower without a timer entry rings at once and its timer is set to 2.5. Frames of 0.5 s then
// bring it to 2.0, 1.5, 1.0, 0.5 and 0, so the next ring comes on the sixth frame.
TEST(SupportAuras, RingsEveryTwoAndAHalfSecondsPausingWhileDisabledAndStoppingWhenSold) {
    AuraWorld w;
    w.add_support(1, {0.0f, 0.0f}, 2.0f);
    w.add_rig(1, {0.0f, 1.5f, 0.0f}, {});
    w.set_dt(0.5f);
    std::vector<std::size_t> rings;
    for (int i = 0; i < 6; ++i) {
        w.frame();
        rings.push_back(w.rings());
    }
    EXPECT_EQ(rings, (std::vector<std::size_t>{1, 0, 0, 0, 0, 1}));
    // Nothing here steps the battle, so the tower stays disabled for all eight frames although
    // they add up to 4 s. The timer must hold at 2.5 meanwhile, which puts the next ring five full
    // frames after it is enabled again.
    w.battle().towers[0].disabled_timer = 3.0f;
    for (int i = 0; i < 8; ++i) {
        w.frame();
        EXPECT_EQ(w.rings(), 0u);
    }
    EXPECT_FLOAT_EQ(w.timers.at(1), 2.5f);
    w.battle().towers[0].disabled_timer = 0.0f;
    rings.clear();
    for (int i = 0; i < 5; ++i) {
        w.frame();
        rings.push_back(w.rings());
    }
    EXPECT_EQ(rings, (std::vector<std::size_t>{0, 0, 0, 0, 1}));
    w.battle().towers.clear(); // sold
    w.frame();
    EXPECT_EQ(w.rings(), 0u);
    // The entry of a sold tower is left in the map; the ring stops because the tower is no longer
    // in the battle.
    EXPECT_TRUE(w.timers.contains(1));
}

} // namespace

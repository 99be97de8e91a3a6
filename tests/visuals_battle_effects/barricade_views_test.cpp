// A palisade rises facing back down the path, rocks on hits of more than half a point of health
// and goes with a burst when its barricade falls.

#include <cmath>
#include <numbers>

#include "effects_world.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "visuals/battle_effects/barricade_views.hpp"
#include "visuals/vfx/presets/ability_effects.hpp"

namespace {

using ew::BarricadeView;

// Checks the barricade views at two levels: facing, hit detection and pose as functions on plain
// values, then update_barricade_views on a small world driven by events. There a raise event makes
// a view for the battle's barricade of the same id, later frames compare that barricade's health
// with the view's last_health, and a fall event removes the view and bursts. Each world test sets
// the events and the battle's state before it calls frame.
const glm::quat unturned(1.0f, 0.0f, 0.0f, 0.0f);

struct BarricadeWorld : ew::testing::EffectsWorld {
    BarricadeWorld() {
        // One straight path along +X.
        battle().grid.paths = {{{-6.0f, 0.0f}, {6.0f, 0.0f}}};
        // Distance along the path at each of its points; it has to agree with the points above,
        // which lie 12 apart.
        battle().grid.path_lengths = {{0.0f, 12.0f}};
    }
    // The position follows from the distance on the straight path: distance 4 gives x = -6 + 4 =
    // -2. The returned reference holds only until the next barricade is added.
    ew::sim::Barricade& add_barricade(std::uint32_t id, float distance, float health) {
        ew::sim::Barricade b;
        b.id = id;
        b.distance = distance;
        b.position = {-6.0f + distance, 0.0f};
        b.health = health;
        b.max_health = health;
        battle().barricades.push_back(b);
        return battle().barricades.back();
    }
    std::vector<eng::Entity> views() {
        std::vector<eng::Entity> out;
        world.query<eng::Entity, const BarricadeView>().each(
            [&](eng::Entity e, const BarricadeView&) { out.push_back(e); });
        return out;
    }
    void frame() { ew::update_barricade_views(world); }
};

ew::sim::SimEvent raised(std::uint32_t id, ew::sim::Vec2 at) {
    return ew::sim::SimEvent{ew::sim::SimEvent::BarricadeRaised{id, at}};
}
ew::sim::SimEvent fallen(std::uint32_t id, ew::sim::Vec2 at) {
    return ew::sim::SimEvent{ew::sim::SimEvent::BarricadeFallen{id, at}};
}

TEST(BarricadeViews, FacingTurnsFromPlusZToFaceBackDownThePath) {
    const struct {
        glm::vec2 direction;
        glm::vec3 front;
    } cases[] = {{{1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
                 {{0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}},
                 {{0.0f, -1.0f}, {0.0f, 0.0f, 1.0f}},
                 {{0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}}; // no direction: faces +Z
    for (const auto& c : cases) {
        // The model's front is +Z, so turning that vector shows where the palisade looks. The
        // direction's second component is world z, not height.
        const glm::vec3 front = ew::barricade_facing(c.direction) * glm::vec3(0.0f, 0.0f, 1.0f);
        EXPECT_NEAR(front.x, c.front.x, 1e-6f) << c.direction.x << "," << c.direction.y;
        EXPECT_NEAR(front.y, c.front.y, 1e-6f);
        EXPECT_NEAR(front.z, c.front.z, 1e-6f);
    }
    // Compared exactly, since a missing direction must give the identity itself and not a value
    // worked out from a zero-length vector.
    EXPECT_EQ(ew::barricade_facing({0.0f, 0.0f}), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST(BarricadeViews, HitsCountOnlyAboveHalfAPointAndEachRestartsTheShake) {
    const struct {
        float before, after;
        bool hit;
    } cases[] = {{10.0f, 9.5f, false}, {10.0f, 9.49f, true}, {10.0f, 10.0f, false}, {10.0f, 12.0f, false}};
    for (const auto& c : cases) {
        // A loss of exactly 0.5 is no hit, while 9.49 loses 0.51 and is one; gaining health never
        // counts.
        BarricadeView view = ew::raised_barricade_view({0.0f, 0.0f}, unturned, 1.0f, c.before);
        EXPECT_EQ(ew::step_barricade_view(view, c.after, 0.01f), c.hit) << c.before << " to " << c.after;
        // The stored health follows even when no hit is shown, so small losses don't add up: 10 to
        // 9.6 to 9.2 is two misses, not one hit.
        EXPECT_EQ(view.last_health, c.after);
    }

    BarricadeView view = ew::raised_barricade_view({0.0f, 0.0f}, unturned, 1.0f, 10.0f);
    ASSERT_TRUE(ew::step_barricade_view(view, 9.0f, 0.05f));
    // A hit sets the shake to 0.18 and the same step already takes its own 0.05 off, leaving 0.13.
    // The next step without a hit leaves 0.08.
    EXPECT_FLOAT_EQ(view.shake, 0.18f - 0.05f);
    ASSERT_FALSE(ew::step_barricade_view(view, 9.0f, 0.05f));
    EXPECT_FLOAT_EQ(view.shake, 0.08f);
    ASSERT_TRUE(ew::step_barricade_view(view, 8.0f, 0.05f)); // 0.1 s after the first hit
    // The second hit sets the shake back to 0.18 before the step's time comes off; it doesn't add
    // to the 0.08 that was left.
    EXPECT_FLOAT_EQ(view.shake, 0.18f - 0.05f);
    // Gone from the battle: the view keeps its last health and still winds down.
    EXPECT_FALSE(ew::step_barricade_view(view, std::nullopt, 0.5f));
    EXPECT_EQ(view.last_health, 8.0f);
    // The 0.13 still left is less than the 0.5 step, so the shake stops at zero and doesn't go
    // negative.
    EXPECT_EQ(view.shake, 0.0f);
}

TEST(BarricadeViews, RisesOutOfTheGroundWithASmallOvershoot) {
    BarricadeView view = ew::raised_barricade_view({2.0f, 3.0f}, unturned, 2.0f, 10.0f);
    // The scale is 0.58 times the 2.0 passed in, the same on all three axes.
    EXPECT_EQ(view.scale, glm::vec3(1.16f));
    EXPECT_EQ(view.base, glm::vec3(2.0f, 0.18f, 3.0f));
    EXPECT_EQ(ew::sunk_barricade_pose(view).translation, glm::vec3(2.0f, -1.02f, 3.0f));
    // At age 0 the animated pose equals the sunk one, 1.2 below the resting height of 0.18, so the
    // first animated frame doesn't jump.
    EXPECT_FLOAT_EQ(ew::barricade_pose(view).translation.y, 0.18f - 1.2f);
    float highest = -10.0f;
    // Samples the rise every 0.01 s up to 0.35 s. Its peak must pass the resting height, but by
    // less than 0.097.
    for (int i = 1; i <= 35; ++i) {
        view.age = 0.01f * static_cast<float>(i);
        highest = std::max(highest, ew::barricade_pose(view).translation.y);
    }
    EXPECT_GT(highest, 0.18f);
    EXPECT_LT(highest, 0.18f + 0.097f);
    view.age = 1.0f;
    const eng::Transform rest = ew::barricade_pose(view);
    EXPECT_NEAR(rest.translation.y, 0.18f, 1e-6f);
    EXPECT_EQ(rest.rotation, view.rotation);
    EXPECT_EQ(rest.scale, view.scale);
    // Shaking: rocked about its own X and Z axes.
    view.shake = 0.1f;
    // The sine runs on the view's age, here 1.0, and the remaining shake scales it, so the rocking
    // dies out with the shake. The angle comes to about 0.019 radians about X and half that about
    // Z. The view itself is unturned, so its rotation can be left out of the expected value.
    const float w = 0.1f * std::sin(70.0f * 1.0f) * 0.25f;
    const glm::quat rocked = ew::barricade_pose(view).rotation;
    const glm::quat want =
        glm::angleAxis(w, glm::vec3(1, 0, 0)) * glm::angleAxis(w / 2.0f, glm::vec3(0, 0, 1));
    EXPECT_NEAR(rocked.x, want.x, 1e-6f);
    EXPECT_NEAR(rocked.z, want.z, 1e-6f);
}

TEST(BarricadeViews, RaisedAndHitInOneFrameShowsNoHitThenFallsWithABurst) {
    BarricadeWorld w;
    w.add_barricade(9, 4.0f, 20.0f);
    w.battle().barricades[0].health = 12.0f; // already hit in the frame that raised it
    w.events({raised(9, {-2.0f, 0.0f})});
    w.set_dt(0.02f);
    w.frame();
    const auto views = w.views();
    ASSERT_EQ(views.size(), 1u);
    const BarricadeView& view = *w.world.get<const BarricadeView>(views[0]);
    EXPECT_EQ(view.barricade_id, 9u);
    // The view starts from the barricade's current health, not its maximum. Starting from 20 would
    // make the next frame see a loss of 8 and show a hit that came before the view.
    EXPECT_EQ(view.last_health, 12.0f);
    EXPECT_EQ(view.shake, 0.0f);
    // It starts rising in the next frame, from below the ground.
    EXPECT_EQ(view.age, 0.0f);
    EXPECT_EQ(w.world.get<const eng::Transform>(views[0])->translation, glm::vec3(-2.0f, -1.02f, 0.0f));
    EXPECT_EQ(eng::children_of(w.world, views[0]).size(), 2u);
    // It faces back down the path, toward the enemies coming along +X.
    const glm::vec3 front = view.rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(front.x, -1.0f, 1e-6f);

    ew::Vfx want;
    std::vector<ew::EmitCall> want_log;
    want.emit_log = &want_log;
    ew::vfx_barricade_raise(want, glm::vec3(-2.0f, 0.18f, 0.0f));
    // Equal logs also prove that the frame threw no splinters beside the raise effect.
    ew::testing::expect_same_calls(w.log, want_log);

    // A later hit splinters from the palisade's front.
    w.events({});
    w.battle().barricades[0].health = 5.0f;
    w.log.clear();
    w.frame();
    EXPECT_FALSE(w.log.empty());
    // Read again from the world, with the shake restarted by the loss of 7 and one 0.02 s step
    // taken off.
    EXPECT_FLOAT_EQ(w.world.get<const BarricadeView>(views[0])->shake, 0.18f - 0.02f);

    // A fall event without a view (id 4) still bursts; the view of 9 goes with its children.
    w.battle().barricades.clear();
    w.events({fallen(4, {1.0f, 1.0f}), fallen(9, {-2.0f, 0.0f})});
    w.log.clear();
    // Taken before the frame, because the view can't be asked for its children once it is gone.
    const auto children = eng::children_of(w.world, views[0]);
    w.frame();
    EXPECT_TRUE(w.views().empty());
    for (const eng::Entity child : children)
        EXPECT_FALSE(w.world.contains(child));
    want_log.clear();
    ew::Vfx burst_want;
    burst_want.rng = w.vfx().rng; // compare the calls' places and kinds, not their draws
    burst_want.emit_log = &want_log;
    ew::vfx_barricade_break(burst_want, glm::vec3(1.0f, 0.18f, 1.0f));
    ew::vfx_barricade_break(burst_want, glm::vec3(-2.0f, 0.18f, 0.0f));
    ASSERT_EQ(w.log.size(), want_log.size());
    // The first and last calls lie at the two falls in the order of their events, so each burst
    // uses its own event's place.
    EXPECT_EQ(w.log.front().origin.x, 1.0f);
    EXPECT_EQ(w.log.back().origin.x, -2.0f);
}

TEST(BarricadeViews, ARaiseNamingNoBarricadeIsIgnored) {
    BarricadeWorld w;
    // A raise needs the battle's barricade for its health and facing, so an unknown id gives
    // neither a view nor an effect. A fall differs: it bursts even without a view.
    w.events({raised(77, {0.0f, 0.0f})});
    w.frame();
    EXPECT_TRUE(w.views().empty());
    EXPECT_TRUE(w.log.empty());
}

} // namespace

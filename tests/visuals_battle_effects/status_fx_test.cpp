// Status markers follow their enemies' statuses one for one; the shield shimmer's strength, the
// emission cadence and the embers and motes of a burning, vulnerable enemy.

#include <cmath>
#include <map>

#include "battle/map_layout.hpp"
#include "effects_world.hpp"
#include "eng/assets/assets.hpp"
#include "eng/render/primitives.hpp"
#include "eng/render/render_components.hpp"
#include "visuals/battle_effects/status_fx.hpp"
#include "visuals/particles/mesh_particles.hpp"

namespace {

using ew::StatusMarker;
using ew::StatusMarkerKind;

// The constructor sets up the marker assets first, since the markers and the ring mesh test depend
// on them. The tick is the emission accumulator and has to survive from one frame() to the next.
struct StatusWorld : ew::testing::EffectsWorld {
    float tick = 0.0f;
    StatusWorld() { ew::setup_status_fx_assets(world); }
    void frame() { ew::update_status_fx(world, eng::Local<float>(&tick)); }
    // Gathers the markers aimed at one enemy, keyed by kind. A second marker of the same kind
    // fails the test here, as the map could not show it: the later entity would simply replace the
    // earlier one.
    std::map<StatusMarkerKind, eng::Entity> markers_of(eng::Entity enemy) {
        std::map<StatusMarkerKind, eng::Entity> out;
        world.query<eng::Entity, const StatusMarker>().each([&](eng::Entity e, const StatusMarker& m) {
            if (m.target == enemy) {
                EXPECT_FALSE(out.contains(m.kind)) << "two markers of one kind";
                out[m.kind] = e;
            }
        });
        return out;
    }
    // Copies each particle with its position. The order is whatever the query yields, so callers
    // should not tie an index to a kind of particle.
    std::vector<std::pair<ew::Particle, glm::vec3>> particles() {
        std::vector<std::pair<ew::Particle, glm::vec3>> out;
        world.query<const ew::Particle, const eng::Transform>().each(
            [&](const ew::Particle& p, const eng::Transform& at) {
                out.push_back({p, at.translation});
            });
        return out;
    }
};

// The yardstick is a round torus of 24 by 32 segments: 768 quads of two triangles, or 4608
// corners. The marker ring may use at most 1536 of them, yet must fill the same bounding box on
// all three axes.
TEST(StatusFx, TheMarkerRingIsLightButKeepsItsFullOutline) {
    StatusWorld w;
    const auto& meshes = w.world.resource<const eng::Assets<eng::Mesh>>();
    const eng::Mesh& ring = *meshes.get(w.world.resource<const ew::StatusFxAssets>().ring_mesh);
    const eng::Aabb box = eng::compute_aabb(ring);
    const eng::Aabb round = eng::compute_aabb(eng::torus_mesh(0.05f, 0.95f, 24, 32));
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(box.min[axis], round.min[axis], 1e-6f);
        EXPECT_NEAR(box.max[axis], round.max[axis], 1e-6f);
    }
    EXPECT_LE(ring.corner_count() * 3, 4608u) << "a third of a round tube's corners at most";
}

TEST(StatusFx, ShieldStrengthIsTheFractionLeftWithinAQuarterAndWhole) {
    // Shield over maximum, held between 0.25 and 1: 0.1 of 10 is 0.01 and is raised to 0.25, while
    // 12 of 10 is cut to 1. A maximum of 0 gives full strength, so it must be handled apart from
    // the division.
    const struct {
        float shield, max, want;
    } cases[] = {{5.0f, 10.0f, 0.5f},
                 {0.1f, 10.0f, 0.25f},
                 {10.0f, 10.0f, 1.0f},
                 {12.0f, 10.0f, 1.0f},
                 {3.0f, 0.0f, 1.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(ew::shield_strength(c.shield, c.max), c.want) << c.shield << " of " << c.max;
}

TEST(StatusFx, EmissionFramesRestartFromZeroNotFromTheRemainder) {
    float tick = 0.0f;
    // A step of 0.1 passes the 0.08 mark by itself, so each call fires exactly once and the excess
    // is dropped.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(ew::status_emission_frame(tick, 0.1f)) << "frame " << i;
    tick = 0.0f;
    std::vector<bool> fired;
    for (int i = 0; i < 12; ++i)
        fired.push_back(ew::status_emission_frame(tick, 0.02f));
    // 0.02 four times reaches 0.08 in single precision, and starts over at 0.
    const std::vector<bool> want = {false, false, false, true,  false, false,
                                    false, true,  false, false, false, true};
    EXPECT_EQ(fired, want);
}

// One enemy carries two statuses, so that ending the stun can show that the other marker is left
// alone.
TEST(StatusFx, StunAndAuraMarkersComeAndGoWithTheirStatusAlone) {
    StatusWorld w;
    const eng::Entity foe = w.add_enemy_entity(3, {1.0f, 0.5f, 2.0f}, 1.2f);
    ew::sim::SimEnemy& e = w.add_sim_enemy(3, {1.0f, 2.0f});
    e.stun_timer = 1.0f;
    e.heal_aura = ew::sim::EnemyHealAura{2.0f, 1.0f};
    w.set_dt(0.016f);
    w.frame();
    auto markers = w.markers_of(foe);
    ASSERT_EQ(markers.size(), 2u);
    const eng::Transform stun = *w.world.get<const eng::Transform>(markers[StatusMarkerKind::Stun]);
    // The ring floats 0.25 above the enemy's head: its origin at 0.5 plus its height of 1.2,
    // giving 1.95. The aura disc instead lies at a fixed 0.23, whatever the enemy's own height off
    // the ground.
    EXPECT_EQ(stun.translation, glm::vec3(1.0f, 0.5f + 1.2f + 0.25f, 2.0f));
    EXPECT_EQ(stun.scale, glm::vec3(0.3f, 0.6f, 0.3f));
    const eng::Transform aura = *w.world.get<const eng::Transform>(markers[StatusMarkerKind::HealingAura]);
    EXPECT_EQ(aura.translation, glm::vec3(1.0f, 0.23f, 2.0f));
    EXPECT_EQ(aura.scale, glm::vec3(2.0f, 0.05f, 2.0f));
    EXPECT_TRUE(w.world.has<eng::NotShadowCaster>(markers[StatusMarkerKind::Stun]));
    EXPECT_TRUE(w.world.has<ew::MapTile>(markers[StatusMarkerKind::HealingAura]));

    // Second frame: the same markers, moved on; the stun ring turns at 6 rad/s.
    w.world.get<eng::Transform>(foe)->translation = glm::vec3(1.5f, 0.5f, 2.0f);
    w.set_dt(0.5f);
    w.frame();
    // Comparing the maps compares entity ids too, so markers that were despawned and spawned
    // afresh each frame would fail here.
    ASSERT_EQ(w.markers_of(foe), markers);
    const float s = w.world.resource<eng::Time>().elapsed_secs();
    const eng::Transform turned = *w.world.get<const eng::Transform>(markers[StatusMarkerKind::Stun]);
    // A quaternion holds half the angle, so a turn of 6 * s about Y appears as the cosine and sine
    // of 3 * s. The check is exact, so even a reordered formula in the system may fail it by the
    // last bit.
    EXPECT_EQ(turned.rotation, glm::quat(std::cos(3.0f * s), 0.0f, std::sin(3.0f * s), 0.0f));
    EXPECT_EQ(turned.scale, glm::vec3(0.3f, 0.6f, 0.3f));
    // The aura's radius breathes by 4 percent, between 1.92 and 2.08 here, while its thickness
    // stays at 0.05.
    const float r = 2.0f * (1.0f + 0.04f * std::sin(3.0f * s));
    EXPECT_EQ(w.world.get<const eng::Transform>(markers[StatusMarkerKind::HealingAura])->scale,
              glm::vec3(r, 0.05f, r));

    // The stun wears off: only its ring goes.
    w.battle().enemies[0].stun_timer = 0.0f;
    // A timer of exactly 0 already counts as over.
    w.frame();
    const auto left = w.markers_of(foe);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.begin()->first, StatusMarkerKind::HealingAura);
    EXPECT_EQ(left.begin()->second, markers[StatusMarkerKind::HealingAura]);
}

// Markers depend on the battle record and not only on the entity: the enemy entity is still in the
// world when its stun ring has to go.
TEST(StatusFx, AnEnemyWithoutABattleRecordLosesItsMarkersAndShowsNothing) {
    StatusWorld w;
    const eng::Entity foe = w.add_enemy_entity(3, {0.0f, 0.5f, 0.0f}, 1.0f);
    ew::sim::SimEnemy& e = w.add_sim_enemy(3, {0.0f, 0.0f});
    e.stun_timer = 1.0f;
    w.frame();
    ASSERT_EQ(w.markers_of(foe).size(), 1u);
    // Killed: the body stays a while, its battle record is gone.
    w.battle().enemies.clear();
    w.world.spawn(eng::Transform::identity(), ew::Enemy{}); // a warm-up copy: sim id 0, no record
    w.frame();
    EXPECT_TRUE(w.markers_of(foe).empty());
    EXPECT_TRUE(w.vfx().frame_glow.empty());
}

// One eighth of the shield is 0.125, which is raised to the floor of 0.25. That strength scales
// the alpha of both sprites, and the bubble has to be emitted before the core for the indices
// below to hold.
TEST(StatusFx, ShieldBubbleAndCoreFollowTheShieldLeft) {
    StatusWorld w;
    ew::sim::SimEnemy& e = w.add_enemy(4, {2.0f, 0.5f, 1.0f}, 1.0f);
    e.shield = 1.0f;
    e.max_shield = 8.0f; // nearly broken: shown at a quarter
    w.frame();
    const auto& glow = w.vfx().frame_glow;
    ASSERT_EQ(glow.size(), 2u);
    const float s = w.world.resource<eng::Time>().elapsed_secs();
    // The flicker factor runs from 0.7 to 1, so at this strength the bubble's alpha stays between
    // about 0.096 and 0.1375.
    const float a = 0.25f * 0.55f * (0.85f + 0.15f * std::sin(4.0f + 9.0f * s));
    EXPECT_EQ(glow[0].ramp.start, glm::vec4(0.45f, 0.75f, 1.3f, a));
    EXPECT_EQ(glow[0].sprite, 3);
    // An enemy of size 1 gets a bubble of 1.45, and the core is 95 percent of that, about 1.38.
    // Both sizes ignore the strength of the shield.
    EXPECT_EQ(glow[0].size, 1.15f * 1.0f + 0.3f);
    EXPECT_EQ(glow[0].pos, glm::vec3(2.0f, 1.0f, 1.0f));
    EXPECT_EQ(glow[1].ramp.end, glm::vec4(0.1f, 0.22f, 0.45f, 0.25f * 0.35f));
    EXPECT_EQ(glow[1].sprite, 0);
    EXPECT_EQ(glow[1].size, (1.15f * 1.0f + 0.3f) * 0.95f);
    EXPECT_EQ(glow[1].mode, static_cast<std::uint8_t>(ew::SpriteMode::Billboard));
}

TEST(StatusFx, ABurningVulnerableEnemyGivesAnEmberAndAMoteAtOneSpot) {
    StatusWorld w;
    ew::sim::SimEnemy& e = w.add_enemy(5, {-1.0f, 0.5f, 3.0f}, 1.0f);
    e.burn_timer = 2.0f;
    e.vulnerable_timer = 2.0f;
    w.set_dt(0.05f);
    w.frame(); // 0.05: no emission yet
    EXPECT_TRUE(w.particles().empty());
    w.frame(); // 0.10
    const auto motes = w.particles();
    ASSERT_EQ(motes.size(), 2u);
    EXPECT_EQ(motes[0].second, motes[1].second);
    // Taken relative to the enemy's origin, the random spot lies within 0.35 to each side and from
    // 0 up to 0.56 above it. Only these bounds are checked, so the test does not depend on the
    // random sequence.
    const glm::vec3 o = motes[0].second - glm::vec3(-1.0f, 0.5f, 3.0f);
    EXPECT_LE(std::abs(o.x), 0.35f);
    EXPECT_GE(o.y, 0.0f);
    EXPECT_LT(o.y, 0.56f);
    EXPECT_LE(std::abs(o.z), 0.35f);
    std::vector<float> sizes = {motes[0].first.size, motes[1].first.size};
    // Sorted because the query's order is not part of what is tested.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<float>{0.05f, 0.09f}));
    const ew::Particle ember = ew::burn_ember();
    EXPECT_EQ(ember.gravity, -1.0f); // rises faster as it goes
    EXPECT_EQ(ember.life, ember.max_life);
}

} // namespace

// The charging parts of a weapon rig, run on a bare world.

#include <cmath>

#include <gtest/gtest.h>

#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/world.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/global_transform.hpp"
#include "eng/transform/transform.hpp"
#include "visuals/tower_models/charging_parts.hpp"
#include "visuals/tower_models/tower_model_components.hpp"
#include "visuals/vfx/vfx_state.hpp"

namespace {

// The two resources the charging system works with: a clock and the effects state that collects
// glows. The clock is advanced by 16,666,667 ns, one frame at 60 Hz, before it is stored, so a
// single run of the system sees a step of 1/60 s.
struct ChargeWorld {
    eng::World world;
    ChargeWorld() {
        eng::Time time;
        time.advance_by(eng::Duration(16'666'667));
        world.insert_resource(time);
        world.insert_resource(ew::Vfx{});
    }
    // A rig of a visual variant with a charging part two levels below it.
    eng::Entity rig_with_part(std::uint8_t variant, std::vector<float> timers, float interval) {
        // Timers count up from a shot, so timer / interval is the charge: 0.3 of an interval of 1
        // is 30 % charged. An empty list stands for a weapon that has never fired.
        ew::WeaponRig weapon;
        weapon.timers = std::move(timers);
        weapon.interval = interval;
        weapon.variant = variant;
        const eng::Entity rig = world.spawn(eng::Transform::identity(), weapon);
        // The group carries no WeaponRig, so the system has to climb past it to find the rig.
        const eng::Entity group = world.spawn(eng::Transform::identity());
        eng::set_parent(world, group, rig);
        const eng::Entity part = world.spawn(eng::Transform::identity(), eng::GlobalTransform{},
                                             ew::Charge{glm::vec3(0.5f, 2.0f, 1.0f), 0.0f});
        eng::set_parent(world, part, group);
        return part;
    }
    ew::Vfx& vfx() { return world.resource<ew::Vfx>(); }
};

TEST(ChargingParts, SwellWithTheReloadAndGlowByVariant) {
    ChargeWorld w;
    // The smaller timer, 0.5, belongs to the latest shot and sets both the charge and the kick;
    // 0.9 has no effect.
    const eng::Entity frost = w.rig_with_part(7, {0.9f, 0.5f}, 1.0f);
    ew::animate_charging_parts(w.world);
    // Half charged, 0.5 s after the last shot.
    const float k = 0.35f * std::exp(-9.0f * 0.5f) + 0.12f * 0.25f + 0.9f;
    // k is about 0.0039 + 0.03 + 0.9 = 0.934: the fading kick, 0.12 times the squared charge, and
    // the resting size. It multiplies the base scale held in Charge, not the current scale, so
    // repeated frames do not compound.
    EXPECT_EQ(w.world.get<const eng::Transform>(frost)->scale, glm::vec3(0.5f, 2.0f, 1.0f) * k);
    ASSERT_EQ(w.vfx().frame_glow.size(), 1u);
    const ew::VfxParticle& glow = w.vfx().frame_glow[0];
    EXPECT_EQ(glow.size, 2.2f) << "1.1 x the largest base scale";
    // The brightness grows with the charge: 0.08 + 0.14 × 0.5 = 0.15, which makes the blue channel
    // 0.15 × 3.5 = 0.525.
    const float b = 0.08f + 0.14f * 0.5f;
    EXPECT_EQ(glow.ramp.start, glm::vec4(b * 1.925f, b * 3.15f, b * 3.5f, 0.8f));
    EXPECT_FLOAT_EQ(w.world.get<const ew::Charge>(frost)->timer, 1.0f / 60.0f)
        << "past a third charged the frost part counts toward its next mote";
}

TEST(ChargingParts, PlainTowersOnlySwellAndLostPartsStayPut) {
    ChargeWorld w;
    const eng::Entity arbalest = w.rig_with_part(0, {}, 1.0f);
    const eng::Entity loose =
        w.world.spawn(eng::Transform::identity(), ew::Charge{glm::vec3(3.0f), 0.0f}); // no rig above
    // The generator's state is kept to show that a part without glow leaves the random sequence of
    // other effects unchanged.
    const std::uint64_t before = w.vfx().rng;
    ew::animate_charging_parts(w.world);
    // Never fired: fully charged, no kick.
    EXPECT_EQ(w.world.get<const eng::Transform>(arbalest)->scale,
              glm::vec3(0.5f, 2.0f, 1.0f) * (0.12f + 0.9f));
    EXPECT_TRUE(w.vfx().frame_glow.empty());
    EXPECT_EQ(w.vfx().rng, before) << "no glow, no draw from the generator";
    EXPECT_EQ(w.world.get<const ew::Charge>(arbalest)->timer, 0.0f);
    // Had the loose part been animated, its base scale of 3 would have replaced the identity
    // scale.
    EXPECT_EQ(w.world.get<const eng::Transform>(loose)->scale, glm::vec3(1.0f));
}

TEST(ChargingParts, ALowChargeGathersNoMotes) {
    ChargeWorld w;
    // 0.3 lies just under the third of a charge at which motes begin, so the mote timer must not
    // advance.
    const eng::Entity arcane = w.rig_with_part(9, {0.3f}, 1.0f); // 30 % charged
    ew::animate_charging_parts(w.world);
    EXPECT_EQ(w.world.get<const ew::Charge>(arcane)->timer, 0.0f);
    EXPECT_EQ(w.vfx().frame_glow.size(), 1u) << "it still glows";
}

} // namespace

// A disabled tower's emitter runs for the disable's length; when it ends the record goes and
// the tower stays.

#include "effects_world.hpp"
#include "visuals/battle_effects/disabled_fx.hpp"
#include "visuals/vfx/presets/enemy_effects.hpp"

namespace {

TEST(DisabledFx, TheEmitterRunsAboveTheTowerUntilTheDisableEnds) {
    ew::testing::EffectsWorld w;
    const eng::Entity tower =
        w.world.spawn(eng::Transform::from_xyz(2.0f, 0.5f, -1.0f),
                      ew::DisabledFx{0.25f, 0.0f, static_cast<std::uint8_t>(ew::DisableStyle::Void)});
    w.set_dt(0.1f);
    ew::tick_disabled_fx(w.world);
    const ew::DisabledFx* fx = w.world.get<const ew::DisabledFx>(tower);
    ASSERT_NE(fx, nullptr);
    EXPECT_FLOAT_EQ(fx->remaining, 0.15f);
    // The preset's accumulator lives in the record: 0.1 s reached 0.08, so it fired and reset.
    EXPECT_EQ(fx->tick, 0.0f);
    EXPECT_FALSE(w.log.empty() && w.vfx().glow.empty() && w.vfx().smoke.empty());

    ew::Vfx want;
    std::vector<ew::EmitCall> want_log;
    want.emit_log = &want_log;
    float tick = 0.0f;
    ew::vfx_disabled_tick(want, 1, glm::vec3(2.0f, 1.4f, -1.0f), 0.1f, tick);
    ew::testing::expect_same_calls(w.log, want_log);

    ew::tick_disabled_fx(w.world); // 0.05 left
    w.log.clear();
    ew::tick_disabled_fx(w.world); // ends in this frame: no emission, record removed
    EXPECT_TRUE(w.world.contains(tower));
    EXPECT_FALSE(w.world.has<ew::DisabledFx>(tower));
    EXPECT_TRUE(w.log.empty());
}

} // namespace

/*
 * Checks what becomes visible when the battle side reports an enemy effect. show_enemy_effect
 * passes an EnemyEffect to the installed hook, which turns it into text entities, particle
 * entities or points on a Vfx trail, depending on its kind. The hook draws on the bar assets and
 * Vfx in the world, so most tests start from HookApp, which has both.
 */
#include "visuals/enemy_fx/enemy_effect_hook.hpp"

#include <gtest/gtest.h>

#include "enemy_app.hpp"
#include "eng/transform/transform.hpp"
#include "eng/ui/ui_components.hpp"
#include "visuals/board_feedback/damage_numbers.hpp"
#include "visuals/particles/mesh_particles.hpp"
#include "visuals/vfx/vfx_state.hpp"

namespace ew {
namespace {

using testing::EnemyApp;

// The EnemyApp base is built first, so the world is ready when this constructor adds to it.
struct HookApp : EnemyApp {
    HookApp() {
        with_bar_assets();
        world().insert_resource(Vfx{});
        install_enemy_effect_hook(world());
    }
    std::vector<eng::Entity> with_particle() {
        return world().query<eng::Entity, eng::With<Particle>>().entities();
    }
};

TEST(EnemyEffectHook, HitsAndDodgesShowTheirTexts) {
    HookApp a;
    EnemyEffect hit{EnemyEffectKind::DamageNumber, glm::vec3(1.0f, 0.2f, 1.0f)};
    // The number is shown without its fraction, 12.4 as "12".
    hit.amount = 12.4f;
    show_enemy_effect(a.world(), hit);
    // The area flag changes the colour of the number and leaves its text alone.
    hit.area = true;
    show_enemy_effect(a.world(), hit);
    show_enemy_effect(a.world(), {EnemyEffectKind::Miss, glm::vec3(0.0f)});
    std::vector<std::pair<std::string, glm::vec4>> shown;
    a.world().query<const eng::ui::Text, const DamageNumber>().each(
        [&](const eng::ui::Text& text, const DamageNumber& n) { shown.emplace_back(text.value, n.color); });
    // The checks by index rely on the query visiting the texts in the order they were spawned.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], (std::pair<std::string, glm::vec4>{"12", {1, 1, 1, 1}}));
    EXPECT_EQ(shown[1], (std::pair<std::string, glm::vec4>{"12", {1.0f, 0.75f, 0.35f, 1.0f}}));
    EXPECT_EQ(shown[2], (std::pair<std::string, glm::vec4>{"Miss", {0.75f, 0.95f, 0.75f, 1.0f}}));
}

TEST(EnemyEffectHook, LeaksBurstAndSlowedEnemiesShedMotes) {
    HookApp a;
    show_enemy_effect(a.world(), {EnemyEffectKind::LeakSparks, glm::vec3(3.0f, 0.2f, 0.0f)});
    EXPECT_EQ(a.with_particle().size(), 20u);
    // The sparks are removed so that the mote is the only particle left to find. The loop runs
    // over a collected list, not a live query, so despawning does not disturb it.
    for (eng::Entity e : a.with_particle())
        a.world().despawn(e);
    const glm::vec3 feet(1.0f, 0.18f, 2.0f);
    show_enemy_effect(a.world(), {EnemyEffectKind::FrostMote, feet});
    const auto motes = a.with_particle();
    ASSERT_EQ(motes.size(), 1u);
    const Particle& p = *a.world().get<const Particle>(motes[0]);
    EXPECT_EQ(p.velocity, glm::vec3(0.0f, 0.8f, 0.0f));
    EXPECT_EQ(p.gravity, 0.0f);
    EXPECT_EQ(p.life, 0.6f);
    EXPECT_EQ(p.size, 0.06f);
    // The mote starts at a varying offset from the feet, so ranges are checked: up to 0.4 to each
    // side and 0.16 to 0.64 up, with 1e-6 for rounding.
    const glm::vec3 at = a.world().get<const eng::Transform>(motes[0])->translation - feet;
    EXPECT_LE(std::abs(at.x), 0.4f);
    EXPECT_LE(std::abs(at.z), 0.4f);
    EXPECT_GE(at.y, 0.16f - 1e-6f);
    EXPECT_LE(at.y, 0.64f + 1e-6f);
}

TEST(EnemyEffectHook, TheMeteorsTrailIsFedPacedByItsOwnTimerAndEnds) {
    HookApp a;
    Vfx& vfx = a.world().resource<Vfx>();
    const std::uint32_t id = vfx.start_trail(TrailStyle{{1, 1, 1, 1}, {1, 1, 1, 0}, 0.3f, 0.5f, false},
                                             glm::vec3(0.0f, 9.0f, 0.0f));
    float timer = 0.0f;
    EnemyEffect step{EnemyEffectKind::MeteorTrail, glm::vec3(0.0f, 8.0f, 0.0f), glm::vec3(0.0f, -3.0f, 0.0f)};
    step.dt = 0.01f;
    step.id = id;
    // The timer belongs to the caller and is changed through this pointer, so it has to outlive
    // the calls.
    step.accumulator = &timer;
    show_enemy_effect(a.world(), step);
    EXPECT_FLOAT_EQ(timer, 0.01f) << "below the emitter's interval it only counts";
    // The trail gets its point even while the timer holds the particles back.
    EXPECT_EQ(vfx.trails.at(id).points.size(), 2u);
    // For a trail, area marks the last step. The timer reaches 0.01 + 0.01 = 0.02, past the
    // interval, so this call emits as well as ending the trail.
    step.area = true;
    show_enemy_effect(a.world(), step);
    EXPECT_EQ(timer, 0.0f) << "past the interval it emits and restarts";
    EXPECT_FALSE(vfx.trails.at(id).alive);
}

// The hook is installed without the resources it draws with; each of these kinds must then do
// nothing instead of failing.
TEST(EnemyEffectHook, EffectsWithoutTheirResourcesAreSkipped) {
    EnemyApp a; // neither bar assets nor Vfx
    install_enemy_effect_hook(a.world());
    for (EnemyEffectKind kind : {EnemyEffectKind::LeakSparks, EnemyEffectKind::FrostMote,
                                 EnemyEffectKind::CorpseLand, EnemyEffectKind::MeteorTrail})
        show_enemy_effect(a.world(), {kind, glm::vec3(0.0f)});
    EXPECT_EQ((a.world().query<eng::Entity, eng::With<Particle>>().count()), 0u);
}

} // namespace
} // namespace ew

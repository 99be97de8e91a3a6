/*
 * Checks the enemy effect presets by running them against a RecordingVfx, which logs emitter calls
 * with their spec and origin and also holds the resulting lists, lights, debris, trails and shake.
 * The repeating effects take a time accumulator owned by the caller: each call adds its step, and
 * a burst resets it to zero. Tests therefore pass the same accumulator through several calls and
 * use a fresh recorder wherever earlier output would blur the counts.
 */
#include <gtest/gtest.h>

#include <string_view>

#include <glm/vec3.hpp>

#include "preset_recorder.hpp"
#include "visuals/vfx/presets/enemy_aura_effects.hpp"
#include "visuals/vfx/presets/enemy_effects.hpp"

namespace ew {
namespace {

const glm::vec3 enemy(1.0f, 0.3f, 2.0f);

TEST(EnemyFxStyle, ExactNamesOnly) {
    struct Case {
        std::string_view look;
        int style;
    };
    // Names must match in full, including case and spaces: "Boss" and "boss " both fall through to
    // 11, the style for an unknown look, which shows no aura.
    const Case cases[] = {
        {"rage", 0},   {"brood", 1}, {"ember", 2},  {"ghost", 3}, {"shaman", 4},
        {"dust", 5},   {"frost", 6}, {"void", 7},   {"boss", 8},  {"boss_fire", 9},
        {"runes", 10}, {"Boss", 11}, {"boss ", 11}, {"", 11},     {"goblin", 11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(enemy_fx_style(c.look), c.style) << "'" << c.look << "'";
}

TEST(EnemyAura, BurstsOnceTheIntervalIsReachedAndRestarts) {
    RecordingVfx r;
    float acc = 0.0f;
    // Frost motes every 0.07 s.
    vfx_enemy_aura(r.vfx, 6, enemy, 1.0f, aura_moving, 0.03f, acc);
    vfx_enemy_aura(r.vfx, 6, enemy, 1.0f, aura_moving, 0.03f, acc);
    EXPECT_TRUE(r.log.empty());
    EXPECT_EQ(r.vfx.frame_glow.size(), 2u); // the glow shows every frame
    // The third step brings the time to 0.09, past 0.07. The accumulator then goes to 0 and does
    // not keep the 0.02 left over.
    vfx_enemy_aura(r.vfx, 6, enemy, 1.0f, aura_moving, 0.03f, acc);
    ASSERT_EQ(r.log.size(), 1u);
    EXPECT_EQ(acc, 0.0f);
    EXPECT_EQ(r.log[0].origin, enemy + glm::vec3(0.0f, 0.5f, 0.0f));
    vfx_enemy_aura(r.vfx, 6, enemy, 1.0f, aura_moving, 5.0f, acc); // one burst however long
    EXPECT_EQ(r.log.size(), 2u);
}

// Calm and enraged share one accumulator. The 0.04 gathered while calm still counts when the state
// changes, so the first flames come after only 0.02 more.
TEST(EnemyAura, RageSwitchesToFlamesKeepingItsTime) {
    RecordingVfx r;
    float acc = 0.0f;
    vfx_enemy_aura(r.vfx, 0, enemy, 2.0f, 0, 0.04f, acc);
    EXPECT_TRUE(r.log.empty());
    EXPECT_TRUE(r.vfx.frame_glow.empty());                           // calm: no glow
    vfx_enemy_aura(r.vfx, 0, enemy, 2.0f, aura_enraged, 0.02f, acc); // 0.06 >= 0.05 now
    ASSERT_EQ(r.log.size(), 1u);
    EXPECT_EQ(r.log[0].spec.count, 2u);
    EXPECT_EQ(r.log[0].spec.sprite, 6);
    EXPECT_FLOAT_EQ(r.log[0].spec.radius, 0.7f);
    ASSERT_EQ(r.vfx.frame_glow.size(), 1u);
    EXPECT_FLOAT_EQ(r.vfx.frame_glow[0].size, 2.8f);
}

// Both state bits are needed, and a burst consists of two emitter calls. Without a burst the time
// still builds up, so the accumulator keeps its 0.1.
TEST(EnemyAura, DustOnlyWhileDiggingAndMoving) {
    struct Case {
        std::uint32_t state;
        bool bursts;
    };
    const Case cases[] = {
        {aura_burrowed | aura_moving, true},
        {aura_burrowed, false}, // stunned underground
        {aura_moving, false},
        {0, false},
    };
    for (const Case& c : cases) {
        RecordingVfx r;
        float acc = 0.0f;
        vfx_enemy_aura(r.vfx, 5, enemy, 1.0f, c.state, 0.1f, acc);
        EXPECT_EQ(r.log.size(), c.bursts ? 2u : 0u) << c.state;
        EXPECT_FLOAT_EQ(acc, c.bursts ? 0.0f : 0.1f);
    }
}

TEST(EnemyAura, GhostThickensWhenEthereal) {
    for (const bool ethereal : {false, true}) {
        RecordingVfx r;
        float acc = 0.0f;
        vfx_enemy_aura(r.vfx, 3, enemy, 1.0f, ethereal ? aura_ethereal : 0u, 0.05f, acc);
        EXPECT_EQ(r.log.size(), ethereal ? 1u : 0u);
        // The ethereal glow starts exactly twice as bright: 0.2475 against 0.12375.
        EXPECT_FLOAT_EQ(r.vfx.frame_glow.at(0).ramp.start.r, ethereal ? 0.2475f : 0.12375f);
        EXPECT_EQ(r.vfx.frame_glow[0].pos, enemy + glm::vec3(0.0f, 0.3f, 0.0f));
        if (ethereal) {
            EXPECT_FLOAT_EQ(r.log[0].spec.ramp.mid.a, 0.28f);
        }
    }
}

TEST(EnemyAura, StylesPastRunesDoNothing) {
    for (const int style : {11, 12, 255}) {
        RecordingVfx r;
        float acc = 0.0f;
        // All state bits are set and a full second passes, so neither a missing flag nor a short
        // step can explain the silence.
        vfx_enemy_aura(r.vfx, static_cast<std::uint8_t>(style), enemy, 1.0f, 0xFFFFFFFFu, 1.0f, acc);
        EXPECT_TRUE(r.silent()) << style;
    }
    RecordingVfx runes;
    float acc = 0.0f;
    vfx_enemy_aura(runes.vfx, 10, enemy, 1.0f, 0, 0.1f, acc);
    EXPECT_EQ(runes.vfx.glow.size(), 1u); // a converging rune mote
    EXPECT_EQ(runes.vfx.glow[0].sprite, 2);
}

TEST(EnemyEffects, EnrageAndBossPhaseScaleWithTheEnemy) {
    RecordingVfx r;
    vfx_enrage(r.vfx, enemy, 2.0f);
    ASSERT_EQ(r.log.size(), 4u);
    EXPECT_EQ(r.log[0].origin, enemy + glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(r.log[0].spec.size[0], 1.8f);
    // The spec's size_end is a ratio to the starting size. A final size of 2.2 x 2.0 = 4.4 from a
    // start of 0.3 gives about 14.7.
    EXPECT_FLOAT_EQ(r.log[2].spec.size_end, 2.2f * 2.0f / 0.3f);

    // The flag changes the colours of the light and the particles, while the shake is 0.45 either
    // way.
    for (const bool fire : {false, true}) {
        RecordingVfx boss;
        vfx_boss_phase(boss.vfx, enemy, 1.0f, fire);
        ASSERT_EQ(boss.vfx.lights.size(), 1u);
        EXPECT_EQ(boss.vfx.lights[0].color,
                  fire ? eng::Color::srgb(1.0f, 0.45f, 0.2f) : eng::Color::srgb(0.4f, 1.0f, 0.7f));
        EXPECT_EQ(boss.log[2].spec.ramp.start,
                  fire ? glm::vec4(3.0f, 1.2f, 0.3f, 1.0f) : glm::vec4(1.2f, 3.0f, 2.1f, 1.0f));
        EXPECT_FLOAT_EQ(boss.vfx.shake, 0.45f);
    }
}

TEST(EnemyEffects, ShieldPulseAndBlast) {
    RecordingVfx r;
    vfx_shield_pulse(r.vfx, glm::vec3(1.0f, 0.18f, 1.0f), 3.0f);
    ASSERT_EQ(r.log.size(), 2u);
    // Heights are offsets from the given ground point at 0.18: this layer sits 0.03 above it, and
    // the second one 0.8 above it at 0.98.
    EXPECT_FLOAT_EQ(r.log[0].origin.y, 0.21f);
    EXPECT_FLOAT_EQ(r.log[0].spec.size[0], 0.81f);
    EXPECT_FLOAT_EQ(r.log[1].spec.ramp.start.a, 0.8f);
    EXPECT_FLOAT_EQ(r.log[1].spec.ramp.mid.a, 0.56f);
    EXPECT_FLOAT_EQ(r.log[1].origin.y, 0.98f);
    RecordingVfx blast;
    vfx_blast(blast.vfx, glm::vec3(0.0f, 0.78f, 0.0f), 2.0f);
    EXPECT_FLOAT_EQ(blast.vfx.shake, 0.1f);
    EXPECT_FLOAT_EQ(blast.log[3].spec.radius, 0.4f);
}

// Each style is told apart by what it leaves behind: debris for 0, a finished trail for 1, a light
// and shake for 3, a single emitter for 4 and nothing at all for 5.
TEST(EnemyEffects, EachDisableStyleHasItsLook) {
    const glm::vec3 from(5.0f, 1.8f, 5.0f);
    const glm::vec3 to(1.0f, 1.2f, 1.0f);
    {
        RecordingVfx r;
        r.vfx.density = 0.5f;
        vfx_tower_disabled(r.vfx, 0x100u, from, to); // only the low byte counts: frost
        ASSERT_EQ(r.vfx.debris.size(), 1u);
        EXPECT_EQ(r.vfx.debris[0].count, 3u); // 5 x 0.5 rounds up
        EXPECT_EQ(r.vfx.debris[0].kind, static_cast<std::uint8_t>(DebrisKind::Ice));
    }
    {
        RecordingVfx r;
        vfx_tower_disabled(r.vfx, 1, from, to);
        ASSERT_EQ(r.vfx.trails.size(), 1u);
        const Trail& streak = r.vfx.trails.begin()->second;
        // The streak is complete within the one call: nine points, eight equal or unequal pieces
        // apart, with the ends exactly on both positions, and the trail already ended so that
        // nobody has to close it.
        EXPECT_FALSE(streak.alive);
        ASSERT_EQ(streak.points.size(), 9u);
        EXPECT_EQ(streak.points.front().pos, from);
        EXPECT_EQ(streak.points.back().pos, to);
        // The factors of 4 cancel, leaving (0.525, 2.975, 3.325) with full alpha.
        EXPECT_EQ(r.log[0].spec.ramp.start, glm::vec4(4.0f * glm::vec3(0.525f, 2.975f, 3.325f) / 4.0f, 1.0f));
    }
    {
        RecordingVfx r;
        vfx_tower_disabled(r.vfx, 3, from, to); // an eruption smashes like a firestorm stone
        EXPECT_EQ(r.vfx.lights.size(), 1u);
        EXPECT_FLOAT_EQ(r.vfx.shake, 0.16f);
        EXPECT_FLOAT_EQ(r.vfx.lights[0].pos.y, 1.01f);
    }
    {
        RecordingVfx r;
        vfx_tower_disabled(r.vfx, 4, from, to);
        ASSERT_EQ(r.log.size(), 1u);
        EXPECT_EQ(r.log[0].spec.count, 3u);
        RecordingVfx other;
        vfx_tower_disabled(other.vfx, 5, from, to);
        EXPECT_TRUE(other.silent());
    }
}

TEST(EnemyEffects, DisabledAmbienceEveryEightiethOfASecondAtMostOncePerCall) {
    RecordingVfx r;
    float acc = 0.0f;
    // The interval is 0.08 s. Half a second would cover six of them, yet one call gives one burst
    // and discards the rest of the time.
    vfx_disabled_tick(r.vfx, 2, glm::vec3(0.0f, 1.2f, 0.0f), 0.5f, acc);
    EXPECT_EQ(r.log.size(), 2u); // flames and black smoke, once
    EXPECT_EQ(acc, 0.0f);
    r.log.clear();
    // The first three calls reach 0.02, 0.04 and 0.06 and stay silent, which the cleared log makes
    // visible.
    for (int i = 0; i < 4; ++i)
        vfx_disabled_tick(r.vfx, 3, glm::vec3(0.0f, 1.2f, 0.0f), 0.02f, acc);
    EXPECT_EQ(r.log.size(), 2u); // 4 x 0.02 reaches 0.08 on the fourth call
    EXPECT_FLOAT_EQ(r.log[0].origin.y, 0.51f);
    RecordingVfx frost;
    float f = 0.0f;
    vfx_disabled_tick(frost.vfx, 0, glm::vec3(0.0f, 1.2f, 0.0f), 0.1f, f);
    // Besides its two timed emitters, frost adds a sprite to the one-frame list.
    EXPECT_EQ(frost.vfx.frame_glow.size(), 1u);
    EXPECT_EQ(frost.log.size(), 2u);
}

} // namespace
} // namespace ew

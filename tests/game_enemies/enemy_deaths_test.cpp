/*
 * Steps dead bodies through their states without a world: 0 is a ground body about to lie down, 1
 * a flyer falling, 2 a body at rest and 3 one sinking until it asks to be despawned. The tests
 * feed step_dying_enemy a body, its transform, the clips and a ground height, and read back the
 * clip to play, the effects and the despawn wish. Rest times depend on which clips are known and
 * loaded, so the cases vary those.
 */
#include "battle/enemy_deaths.hpp"

#include <gtest/gtest.h>

#include "eng/assets/assets.hpp"

namespace ew {
namespace {

// Runs a body at 60 frames a second until it asks to go; the seconds it lived, or -1.
struct Timeline {
    // Stays at -1 when the body is still there after max_frames, which makes a body that never
    // goes fail the time checks.
    float seconds = -1.0f;
    std::vector<std::uint32_t> played;
    std::vector<EnemyEffectKind> effects;
};

// Body and transform are taken by value, so one fixture body can be run several times from the
// same start. The default 600 frames are 10 s.
Timeline run(DyingEnemy body, eng::Transform t, const EnemyClips* clips,
             const eng::Assets<eng::AnimationClip>& store, const GroundHeight& ground = {},
             int max_frames = 600) {
    Timeline out;
    const float dt = 1.0f / 60.0f;
    for (int frame = 1; frame <= max_frames; ++frame) {
        const DeathFrame f = step_dying_enemy(body, t, clips, store, ground, dt);
        if (f.play)
            out.played.push_back(*f.play);
        // An effect may be asked for on many frames in a row; only a change of kind is noted, so
        // the list shows the order of the phases.
        for (EnemyEffectKind k : f.effects)
            if (out.effects.empty() || out.effects.back() != k)
                out.effects.push_back(k);
        if (f.despawn) {
            out.seconds = frame * dt;
            return out;
        }
    }
    return out;
}

struct DeathsTest : ::testing::Test {
    eng::Assets<eng::AnimationClip> store;
    EnemyClips clips;
    DyingEnemy ground_body;
    DyingEnemy flyer;
    eng::Transform at = eng::Transform::from_xyz(0.0f, 0.18f, 0.0f);
    eng::Transform high = eng::Transform::from_xyz(0.0f, 2.38f, 0.0f);

    // Node 1 moves and node 2 dies, as in the graphs built for real kinds. The flyer starts 2.2
    // above the ground body, flung sideways at 2.2 and upwards at 1.2.
    DeathsTest() {
        clips.move_node = 1;
        clips.death_node = 2;
        eng::AnimationClip death;
        death.duration = 1.2f;
        clips.death_clip = store.add(death);
        flyer.state = 1;
        flyer.velocity = {2.2f, 1.2f, 0.0f};
        flyer.spin = 0.2f;
    }
};

TEST_F(DeathsTest, AGroundBodyRestsItsClipPlusHalfASecondThenSinks) {
    // Rest is 1.2 + 0.5 = 1.7 s and sinking 0.9 s, 2.6 s in all; 0.06 s of tolerance is a little
    // over three frames.
    const Timeline loaded = run(ground_body, at, &clips, store);
    // Lying down and dissolving each take one frame of their own.
    EXPECT_NEAR(loaded.seconds, 1.7f + 0.9f, 0.06f);
    EXPECT_EQ(loaded.played, std::vector<std::uint32_t>{2});
    EXPECT_EQ(loaded.effects,
              (std::vector<EnemyEffectKind>{EnemyEffectKind::CorpseDissolve, EnemyEffectKind::CorpseSink}));
    // Clips not loaded yet: 2.5 s of rest.
    EnemyClips unloaded = clips;
    // An empty handle finds no clip in the store, so its length is unknown and the fixed rest
    // applies.
    unloaded.death_clip = eng::Handle<eng::AnimationClip>{};
    EXPECT_NEAR(run(ground_body, at, &unloaded, store).seconds, 2.5f + 0.9f, 0.06f);
    // No entry for the kind: nothing is played, the same 2.5 s.
    const Timeline bare = run(ground_body, at, nullptr, store);
    EXPECT_NEAR(bare.seconds, 3.4f, 0.06f);
    EXPECT_TRUE(bare.played.empty());
}

TEST_F(DeathsTest, AFlyerFallsLandsAndRestsByItsLandingClip) {
    DyingEnemy body = flyer;
    eng::Transform t = high;
    const GroundHeight flat = [](float, float) { return 0.3f; };
    float landed = -1.0f;
    // The limit of 120 frames, 2 s, ends the loop if the body never lands; landed then stays
    // negative and the check below fails.
    for (int frame = 1; frame < 120 && landed < 0.0f; ++frame) {
        const DeathFrame f = step_dying_enemy(body, t, &clips, store, flat, 1.0f / 60.0f);
        if (frame == 1) {
            EXPECT_EQ(f.play, std::optional<std::uint32_t>{2}) << "no fall clip: the death clip";
        }
        if (body.state == 2)
            landed = frame / 60.0f;
    }
    // The body has to lose its upward speed first and then drop from 2.38 to 0.3.
    EXPECT_NEAR(landed, 0.5f, 0.03f);
    EXPECT_EQ(t.translation.y, 0.3f);
    // With no landing clip, half of the death clip counts: 0.6 + 0.5 = 1.1 s.
    EXPECT_NEAR(*body.rest, 0.5f * 1.2f + 0.5f, 1e-6f);
    EXPECT_EQ(t.rotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) << "set upright, facing +z as it did";
    EnemyClips with_land = clips;
    eng::AnimationClip land;
    land.duration = 0.8f;
    // Node 5 comes with its clip's handle, because landing needs the node to play and the clip's
    // length to rest by.
    with_land.land = std::pair{std::uint32_t{5}, store.add(land)};
    const Timeline t2 = run(flyer, high, &with_land, store, flat);
    EXPECT_EQ(t2.played.back(), 5u);
    EXPECT_EQ(t2.effects.front(), EnemyEffectKind::CorpseLand);
    // Without any clips entry a landed body rests 1.0 s.
    DyingEnemy bare = flyer;
    eng::Transform bt = high;
    for (int i = 0; i < 120 && bare.state != 2; ++i)
        step_dying_enemy(bare, bt, nullptr, store, flat, 1.0f / 60.0f);
    EXPECT_EQ(*bare.rest, 1.0f);
}

TEST_F(DeathsTest, PitsAndTheVoidTakeABodyAtOnce) {
    const Timeline pit = run(flyer, high, &clips, store, [](float, float) { return -1.0f; });
    // A body that never went would give -1, so this also proves that it was despawned.
    EXPECT_GT(pit.seconds, 0.0f);
    EXPECT_TRUE(pit.effects.empty()) << "no land or dissolve in a chasm";
    const Timeline void_fall = run(flyer, high, &clips, store, [](float, float) { return -100.0f; });
    EXPECT_GT(void_fall.seconds, 0.0f);
    EXPECT_TRUE(void_fall.effects.empty());
}

TEST_F(DeathsTest, SinkingShrinksTheBodyFastestAtTheEnd) {
    DyingEnemy body;
    body.state = 3;
    body.scale = glm::vec3(2.0f);
    eng::Transform t = at;
    EXPECT_FALSE(step_dying_enemy(body, t, &clips, store, {}, 0.45f).despawn);
    // Two steps of 0.45 s make up the 0.9 s. With p the share of time gone, the width is 1 - 0.7 *
    // p * p of the start and the height 1 - 0.9 * p * p. At p = 0.5 that is 0.825 and 0.775, at
    // the end 0.3 and 0.1. Both are taken from body.scale, not from the already shrunken
    // transform.
    EXPECT_NEAR(t.scale.x, 2.0f * 0.825f, 1e-6f);
    EXPECT_NEAR(t.scale.y, 2.0f * 0.775f, 1e-6f);
    EXPECT_TRUE(step_dying_enemy(body, t, &clips, store, {}, 0.45f).despawn);
    EXPECT_NEAR(t.scale.x, 0.6f, 1e-6f);
    EXPECT_NEAR(t.scale.y, 0.2f, 1e-6f);
}

TEST_F(DeathsTest, APausedClockHoldsEveryBodyButAGroundBodyStillLiesDown) {
    DyingEnemy body = ground_body;
    eng::Transform t = at;
    // Lying down needs no time to pass, so a zero step still takes state 0 to 2; the rest after it
    // does not run down.
    step_dying_enemy(body, t, &clips, store, {}, 0.0f);
    EXPECT_EQ(body.state, 2);
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(step_dying_enemy(body, t, &clips, store, {}, 0.0f).despawn);
    EXPECT_EQ(body.state, 2);
    DyingEnemy falling = flyer;
    eng::Transform ft = high;
    for (int i = 0; i < 100; ++i)
        step_dying_enemy(falling, ft, &clips, store, {}, 0.0f);
    EXPECT_EQ(falling.state, 1);
    EXPECT_EQ(ft.translation, high.translation);
}

} // namespace
} // namespace ew

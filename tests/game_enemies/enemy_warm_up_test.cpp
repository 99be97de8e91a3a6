/*
 * Covers loading enemy models ahead of a level by parking copies of them out of sight.
 * level_enemy_ids picks the kinds, keep_warm_up_copy decides frame by frame whether a copy stays,
 * and warm_up_enemy_models uses the WarmUpHold to keep the loading screen up until the copies are
 * gone. The app tests publish the ground before the first update, then wait for the asset server
 * ahead of later ones, so disk speed does not change the frame counts.
 */
#include "battle/enemy_warm_up.hpp"

#include <gtest/gtest.h>

#include "enemy_app.hpp"
#include "eng/scene/scene_components.hpp"
#include "eng/transform/transform.hpp"
#include "ew/terrain/terrain_shape.hpp"
#include "state/level_loading.hpp"

namespace ew {
namespace {

using sim::testing::group;
using sim::testing::make_level;
using sim::testing::wave_of;
using testing::EnemyApp;

// The order matters beyond tidiness: a copy's parking place follows from its index in this list.
// Group sizes and repeated waves add nothing, and an empty wave is allowed.
TEST(EnemyWarmUp, EnemyIdsAreSortedAndOnce) {
    const sim::LevelConfig level = make_level({wave_of({group("imp", 3, 1.0f), group("grunt", 2, 1.0f)}),
                                               wave_of({group("imp", 9, 1.0f)}), wave_of({})});
    EXPECT_EQ(level_enemy_ids(level), (std::vector<std::string>{"grunt", "imp"}));
    EXPECT_TRUE(level_enemy_ids(make_level({})).empty());
}

TEST(EnemyWarmUp, ACopyStaysUntilLoadedForOverSixTenthsOrTenSecondsPass) {
    using eng::LoadState;
    const CopyLoad loading{LoadState::Loading, false};
    const CopyLoad loaded{LoadState::Loaded, true};
    const CopyLoad failed{LoadState::Failed, false};
    // Passed by reference and carried from call to call; it gathers frame time only while the copy
    // is loaded.
    float settle = 0.0f;
    EXPECT_TRUE(keep_warm_up_copy(1.0f, loading, 0.5f, settle));
    EXPECT_EQ(settle, 0.0f) << "settling starts once everything is loaded";
    // This call brings settling to 0.5 s, still under 0.6; the next one reaches 1.0 and ends it.
    EXPECT_TRUE(keep_warm_up_copy(1.5f, loaded, 0.5f, settle));
    EXPECT_FALSE(keep_warm_up_copy(2.0f, loaded, 0.5f, settle)) << "settled 1.0 s";
    settle = 0.0f;
    EXPECT_FALSE(keep_warm_up_copy(0.1f, failed, 0.1f, settle)) << "a failed scene goes at once";
    EXPECT_FALSE(keep_warm_up_copy(10.01f, loading, 0.1f, settle)) << "the warm-up gives up after 10 s";
    // Set by hand past the limit to show that settling is judged even while the state reads
    // Loading.
    settle = 0.7f;
    EXPECT_FALSE(keep_warm_up_copy(3.0f, loading, 0.1f, settle)) << "already settled, even if reloading";
}

struct WarmUpApp : EnemyApp {
    explicit WarmUpApp(sim::GameConfig config) : EnemyApp(config) {
        // The base class is built from config before this move empties it, so the order of the two
        // uses matters.
        world().insert_resource(ConfigResource{std::make_shared<const sim::GameConfig>(std::move(config))});
        world().insert_resource(LevelState{});
        world().insert_resource(WarmUpHold{});
        // The screen starts inactive, so a test that finds it active knows the warm-up system
        // turned it on.
        world().insert_resource(LevelLoading{0, 0.92f, false, std::nullopt});
        app.add_systems(eng::Update, ENG_SYSTEM(warm_up_enemy_models));
    }
    // The level's ground arrives, as the environment build publishes it.
    void ground_ready() { world().insert_resource(terrain::TerrainShape{}); }
    const LevelLoading& loading() { return world().resource<const LevelLoading>(); }
};

sim::GameConfig two_kinds_many_times() {
    sim::GameConfig c = testing::enemy_config();
    c.levels = {make_level({wave_of({group("grunt", 5, 1.0f), group("bat", 2, 1.0f)}),
                            wave_of({group("grunt", 5, 1.0f), group("ghost", 1, 1.0f)})})};
    return c;
}

TEST(EnemyWarmUp, EachKindIsParkedOnceUnderTheGroundAndHoldsTheLoadingScreen) {
    WarmUpApp a(two_kinds_many_times());
    a.ground_ready();
    a.app.update();
    EXPECT_TRUE(a.loading().active) << "the start frame holds the screen";
    EXPECT_EQ(a.loading().progress, 0.95f);
    std::vector<glm::vec3> at;
    std::vector<glm::vec3> scale;
    a.world().query<const eng::Transform, eng::With<WarmUp>>().each([&](const eng::Transform& t) {
        at.push_back(t.translation);
        scale.push_back(t.scale);
    });
    // "bat", "ghost", "grunt": "ghost" is unknown to the configuration and skipped.
    ASSERT_EQ(at.size(), 2u);
    // A query promises no order, so the copies are sorted by x, and the scales are swapped along
    // to stay paired with them.
    if (at[0].x > at[1].x) {
        std::swap(at[0], at[1]);
        std::swap(scale[0], scale[1]);
    }
    EXPECT_EQ(at[0], glm::vec3(0.0f, -8.0f, 0.0f));
    // Places are 0.5 apart: "grunt" is at index 2 and so at x = 1. Closing the gap left by "ghost"
    // would put it at 0.5.
    EXPECT_EQ(at[1], glm::vec3(1.0f, -8.0f, 0.0f)) << "spaced by place in the list, the skipped id included";
    EXPECT_EQ(scale[0], glm::vec3(1.0f));
    EXPECT_EQ(scale[1], glm::vec3(0.5f));
    EXPECT_EQ(a.world().resource<const EnemyAnimations>().kinds.size(), 2u) << "graphs built ahead";

    // Loaded and settled for more than 0.6 s: the copies go and the loading screen is let go.
    int frames = 0;
    // The frame limit turns a hold that is never released into a failed check instead of an
    // endless loop.
    while (a.world().resource<const WarmUpHold>().active && frames < 200) {
        a.world().resource<const eng::AssetServer>().wait_idle();
        a.app.update();
        ++frames;
        // While the hold lasts the screen must stay up, or the level would appear with copies
        // still being prepared.
        if (a.world().resource<const WarmUpHold>().active) {
            EXPECT_TRUE(a.loading().active) << "frame " << frames;
        }
    }
    EXPECT_FALSE(a.world().resource<const WarmUpHold>().active);
    EXPECT_FALSE(a.loading().active);
    EXPECT_EQ(a.count<WarmUp>(), 0u);
    // 0.6 s x 60 frames per second = 36.
    EXPECT_GE(frames, 36) << "at least 0.6 s of 1/60 s frames";
    EXPECT_LT(frames, 100);
}

TEST(EnemyWarmUp, ALevelWithoutWavesEndsInTheFrameAfterItStarts) {
    sim::GameConfig c = testing::enemy_config();
    c.levels = {make_level({})};
    WarmUpApp a(c);
    a.ground_ready();
    // Even with nothing to load, the first frame still raises the screen; the second finds no
    // copies and releases it.
    a.app.update();
    EXPECT_TRUE(a.loading().active);
    a.app.update();
    EXPECT_FALSE(a.loading().active);
    EXPECT_FALSE(a.world().resource<const WarmUpHold>().active);
}

TEST(EnemyWarmUp, AModelThatCannotLoadIsDroppedAtOnce) {
    sim::GameConfig c = testing::enemy_config("missing.glb");
    WarmUpApp a(c);
    a.ground_ready();
    a.app.update();
    // Five frames are far fewer than the 36 that settling takes, so passing shows that a failed
    // model skips the settling time.
    for (int i = 0; i < 5 && a.world().resource<const WarmUpHold>().active; ++i) {
        a.world().resource<const eng::AssetServer>().wait_idle();
        a.app.update();
    }
    EXPECT_FALSE(a.loading().active);
    EXPECT_EQ(a.count<WarmUp>(), 0u);
}

} // namespace
} // namespace ew

// Spin and bob on the game clock: the turn in the part's own frame, the swing about the base,
// and both on one entity.

#include <chrono>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "eng/app/app.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/transform.hpp"
#include "ew/core/angles.hpp"
#include "visuals/board_feedback/spin_bob.hpp"

namespace {

TEST(SpinBob, SpinTurnsInThePartsOwnFrame) {
    // Half a turn a second about +Y: after 1 s the part's +X points along −X.
    const glm::quat turned = ew::spin_rotation(glm::quat(1, 0, 0, 0), ew::Spin{{0, 1, 0}, 3.14159f}, 1.0f);
    const glm::vec3 x = turned * glm::vec3(1, 0, 0);
    EXPECT_NEAR(x.x, -1.0f, 1e-5f);
    EXPECT_NEAR(x.z, 0.0f, 1e-5f);
    // The axis is the part's own: a part tipped onto its side turns about its own (tipped) Y.
    const glm::quat tipped = glm::angleAxis(ew::kPi / 2.0f, glm::vec3(0, 0, 1));
    const glm::quat after = ew::spin_rotation(tipped, ew::Spin{{0, 1, 0}, ew::kPi / 2.0f}, 1.0f);
    EXPECT_NEAR(glm::length((after * glm::vec3(0, 1, 0)) - (tipped * glm::vec3(0, 1, 0))), 0.0f, 1e-5f)
        << "the own axis stays where it was";
}

TEST(SpinBob, BobSwingsAboutItsBase) {
    const ew::Bob bob{{1.0f, 2.0f, 3.0f}, 0.2f, 0.5f, 0.0f};
    struct Case {
        float t;
        float y;
    };
    for (const Case c : {Case{0.0f, 2.0f}, Case{0.5f, 2.2f}, Case{1.0f, 2.0f}, Case{1.5f, 1.8f}}) {
        const glm::vec3 at = ew::bob_translation(bob, c.t);
        EXPECT_FLOAT_EQ(at.x, 1.0f) << c.t;
        EXPECT_NEAR(at.y, c.y, 1e-6f) << c.t;
        EXPECT_FLOAT_EQ(at.z, 3.0f) << c.t;
    }
    // Phases 0 and π move in opposition.
    const ew::Bob other{{1.0f, 2.0f, 3.0f}, 0.2f, 0.5f, ew::kPi};
    for (float t : {0.2f, 0.5f, 0.9f})
        EXPECT_NEAR(ew::bob_translation(bob, t).y - 2.0f, -(ew::bob_translation(other, t).y - 2.0f), 1e-6f)
            << t;
}

// The system on the game clock: entities with either component move, others are untouched,
// and a paused clock freezes them.
TEST(SpinBob, TheSystemMovesOnlyCarriersAndFollowsTheGameClock) {
    eng::App app;
    app.add_plugins(eng::CorePlugins{});
    app.world().insert_resource(eng::TimeSource::manual(std::chrono::milliseconds(250)));
    ew::add_spin_bob(app);
    eng::World& w = app.world();
    const eng::Entity both = w.spawn(eng::Transform::from_xyz(9, 9, 9), ew::Spin{{0, 1, 0}, ew::kPi},
                                     ew::Bob{{0, 1, 0}, 0.5f, 1.0f, 0.0f});
    const eng::Entity plain = w.spawn(eng::Transform::from_xyz(5, 5, 5));
    app.update(); // the first frame has no time
    app.update();
    const eng::Transform& moved = *w.get<const eng::Transform>(both);
    const float t = w.resource<const eng::Time>().elapsed_secs();
    ASSERT_GT(t, 0.0f);
    EXPECT_NEAR(moved.translation.y, 1.0f + 0.5f * std::sin(2.0f * ew::kPi * t), 1e-5f)
        << "bob from the base";
    EXPECT_FLOAT_EQ(moved.translation.x, 0.0f) << "the base, not the old translation";
    EXPECT_NEAR(glm::angle(moved.rotation), ew::kPi * t, 1e-4f);
    EXPECT_EQ(w.get<const eng::Transform>(plain)->translation, glm::vec3(5, 5, 5));

    w.resource<eng::VirtualTime>().pause();
    const eng::Transform frozen = moved;
    app.update();
    EXPECT_EQ(w.get<const eng::Transform>(both)->rotation, frozen.rotation);
    EXPECT_EQ(w.get<const eng::Transform>(both)->translation, frozen.translation);
}

} // namespace

/*
 * Checks the particle helpers at three stages: building a particle from six draws, stepping it
 * through a frame, and queueing a batch of spawns. The first two stages are tested on plain values
 * without a world, so expected velocity, life and size can be worked out by hand. The spawn test
 * needs a world and a command queue, because its entities can be queried once the queue is
 * applied.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "eng/ecs.hpp"
#include "visuals/particles/mesh_particles.hpp"

namespace ew {
namespace {

TEST(MeshParticles, DrawsMakeAnUpwardBiasedBurst) {
    struct Case {
        const char* name;
        std::array<float, 6> u;
        glm::vec3 direction;
        float speed_factor, life_factor, size_factor;
    };
    const Case cases[] = {
        {"straight up at the top of y", {0.5f, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f}, {0, 1, 0}, 0.5f, 0.6f, 0.7f},
        {"down a little at the bottom", {0.5f, 0.0f, 0.5f, 1.0f, 1.0f, 1.0f}, {0, -1, 0}, 1.0f, 1.0f, 1.3f},
        {"sideways", {1.0f, 1.0f / 7.0f + 0.0f, 0.5f, 0.5f, 0.5f, 0.5f}, {1, 0, 0}, 0.75f, 0.8f, 1.0f},
    };
    for (const Case& c : cases) {
        const Particle p = make_mesh_particle(c.u, 2.0f, 0.1f, 0.5f);
        // The length of the difference checks all three components under one tolerance, so a wrong
        // direction fails as surely as a wrong speed.
        EXPECT_NEAR(glm::length(p.velocity - c.direction * 2.0f * c.speed_factor), 0.0f, 1e-4f) << c.name;
        EXPECT_FLOAT_EQ(p.life, 0.5f * c.life_factor) << c.name;
        EXPECT_EQ(p.max_life, p.life);
        EXPECT_FLOAT_EQ(p.size, 0.1f * c.size_factor) << c.name;
        EXPECT_EQ(p.gravity, 6.0f);
        EXPECT_EQ(p.drag, 2.5f);
    }
    // The lowest draw of y alone points straight down; y cancelled (u2 = 1/7, x = z = 0) leaves
    // no direction worth the name, and the particle flies straight up.
    const Particle still = make_mesh_particle({0.5f, 0.0f, 0.5f, 0.0f, 1.0f, 0.0f}, 1.0f, 1.0f, 1.0f);
    // The fifth draw is 1, which gives the full speed factor, so a unit length is expected here
    // although the drawn direction is nearly zero.
    const Particle flat = make_mesh_particle({0.5f, 1.0f / 7.0f, 0.5f, 0.0f, 1.0f, 0.0f}, 1.0f, 1.0f, 1.0f);
    EXPECT_NEAR(still.velocity.y, -1.0f, 1e-6f);
    EXPECT_NEAR(glm::length(flat.velocity), 1.0f, 1e-5f);
    EXPECT_GT(flat.velocity.y, 0.0f);
}

TEST(MeshParticles, StepDampsThenFallsThenMovesThenShrinks) {
    Particle p;
    p.velocity = glm::vec3(2.0f, 1.0f, 0.0f);
    p.life = p.max_life = 1.0f;
    p.size = 0.5f;
    eng::Transform t;
    ASSERT_TRUE(step_mesh_particle(p, t, 0.1f));
    // The factor is 1 - 0.25 = 0.75, giving (1.5, 0.75, 0); gravity then takes 0.6 from y, leaving
    // 0.15. Gravity before damping would give 0.3 instead.
    const glm::vec3 damped = glm::vec3(2.0f, 1.0f, 0.0f) * (1.0f - 2.5f * 0.1f);
    const glm::vec3 v(damped.x, damped.y - 6.0f * 0.1f, 0.0f);
    EXPECT_EQ(p.velocity, v);
    EXPECT_EQ(t.translation, v * 0.1f);
    EXPECT_EQ(t.scale, glm::vec3(p.life / p.max_life * 0.5f));

    // A long frame stops the particle before gravity: it only starts to fall.
    Particle slow = p;
    eng::Transform u;
    ASSERT_TRUE(step_mesh_particle(slow, u, 0.5f));
    // Drag times time is 2.5 * 0.5 = 1.25, so the damping factor stops at 0 instead of turning
    // negative and reversing the flight.
    EXPECT_EQ(slow.velocity, glm::vec3(0.0f, -3.0f, 0.0f));

    // A frame longer than the life left ends it where it is.
    Particle dying = p;
    dying.life = 0.05f;
    eng::Transform w;
    w.translation = glm::vec3(1.0f);
    EXPECT_FALSE(step_mesh_particle(dying, w, 0.1f));
    EXPECT_EQ(w.translation, glm::vec3(1.0f));
}

TEST(MeshParticles, SpawnQueuesOneEntityEachAndNoneForZero) {
    eng::World world;
    eng::CommandQueue queue;
    eng::Commands commands(world, queue);
    spawn_particle(commands, {}, {}, glm::vec3(1.0f, 2.0f, 3.0f), 0, 1.0f, 1.0f, 1.0f);
    spawn_particle(commands, {}, {}, glm::vec3(1.0f, 2.0f, 3.0f), 5, 3.5f, 0.07f, 0.6f);
    queue.apply(world);
    int n = 0;
    for (auto [p, t] : world.query<const Particle, const eng::Transform>()) {
        ++n;
        EXPECT_EQ(t.translation, glm::vec3(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(t.scale, glm::vec3(p.size));
        // Life factors run from 0.6 to 1, so a life of 0.6 gives 0.36 to 0.6.
        EXPECT_GE(p.life, 0.36f);
        EXPECT_LE(p.life, 0.6f);
    }
    EXPECT_EQ(n, 5);
}

} // namespace
} // namespace ew

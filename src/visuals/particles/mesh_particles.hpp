#pragma once
// Mesh particles: the second, simpler particle kind. Each is an entity with a small shared mesh
// and glowing material, flung out with an upward-biased velocity, damped, pulled down and
// shrunk to nothing over its life. There is no ground: they fall through it until they die.
//
// Callers: the tower-model rebuild on an upgrade or branch (24 at speed 3.5, size 0.07, life
// 0.6, 0.8 above the tower, glow of sRGB (1.0, 0.8, 0.3) at 4); the enemy visuals on a leak (20
// at speed 5, size 0.08, life 0.6 at the enemy, glow of sRGB (1.0, 0.25, 0.2) at 4).

#include <array>
#include <cstdint>

#include <glm/vec3.hpp>

#include "eng/assets/assets.hpp"
#include "eng/ecs/commands.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/system_param.hpp"
#include "eng/render/material.hpp"
#include "eng/render/mesh.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/transform.hpp"

namespace eng {
class App;
}

namespace ew {

struct Particle {
    glm::vec3 velocity{0.0f}; // units per second
    float gravity = 6.0f;     // downward, units per second squared
    float drag = 2.5f;        // velocity damping per second
    float life = 0.0f;        // seconds left
    float max_life = 0.0f;    // the life at spawn
    float size = 0.0f;        // scale at spawn
};

// A particle from six uniform draws u1..u6 in [0, 1), in draw order.
Particle make_mesh_particle(const std::array<float, 6>& u, float speed, float size, float life);

// One frame of a particle and its transform; false when it has died (and should go, unmoved).
bool step_mesh_particle(Particle& particle, eng::Transform& transform, float dt);

// Queues `count` particles at a position, drawing from the thread's random source.
void spawn_particle(eng::Commands& commands, const eng::Handle<eng::Mesh>& mesh,
                    const eng::Handle<eng::StandardMaterial>& material, glm::vec3 position,
                    std::uint32_t count, float speed, float size, float life);

void step_mesh_particles(eng::Commands commands, eng::Res<eng::Time> time,
                         eng::Query<eng::Entity, eng::Mut<Particle>, eng::Mut<eng::Transform>> particles);

// Per frame, on the game clock.
void add_mesh_particles(eng::App& app);

} // namespace ew

/*
 * Builds particles from random draws, spawns them as entities and advances them each frame until
 * their life runs out. spawn_particle makes six draws per particle and hands them to
 * make_mesh_particle. From then on the Particle component holds the state that step_mesh_particles
 * passes to step_mesh_particle, which returns false when the entity is to be despawned.
 */
#include "visuals/particles/mesh_particles.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "eng/app/app.hpp"
#include "eng/render/render_components.hpp"
#include "eng/tasks/thread_random.hpp"

namespace ew {

Particle make_mesh_particle(const std::array<float, 6>& u, float speed, float size, float life) {
    // Most fly upwards: y spans -0.2 .. 1.2 against -1 .. 1 across.
    glm::vec3 d(2.0f * u[0] - 1.0f, 1.4f * u[1] - 0.2f, 2.0f * u[2] - 1.0f);
    const float inv = 1.0f / std::sqrt(glm::dot(d, d));
    // A zero direction makes inv infinite, which isnormal rejects, so the particle goes straight
    // up instead of carrying NaN.
    d = std::isnormal(inv) ? d * inv : glm::vec3(0.0f, 1.0f, 0.0f);
    Particle p;
    // Speed falls between 50% and 100% of the one asked for; life varies from 60% to 100% and size
    // from 70% to 130%.
    p.velocity = d * speed * (0.5f + 0.5f * u[4]);
    p.life = life * (0.6f + 0.4f * u[3]);
    p.max_life = p.life;
    p.size = size * (0.7f + 0.6f * u[5]);
    p.gravity = 6.0f;
    p.drag = 2.5f;
    return p;
}

bool step_mesh_particle(Particle& p, eng::Transform& transform, float dt) {
    p.life -= dt;
    if (p.life <= 0.0f)
        return false;
    // Without the clamp a long frame would reverse the motion: at drag 2.5 the factor reaches 0 at
    // dt 0.4.
    p.velocity *= std::max(0.0f, 1.0f - p.drag * dt);
    p.velocity.y -= p.gravity * dt;
    transform.translation += p.velocity * dt;
    transform.scale = glm::vec3(p.life / p.max_life * p.size);
    return true;
}

void spawn_particle(eng::Commands& commands, const eng::Handle<eng::Mesh>& mesh,
                    const eng::Handle<eng::StandardMaterial>& material, glm::vec3 position,
                    std::uint32_t count, float speed, float size, float life) {
    for (std::uint32_t i = 0; i < count; ++i) {
        std::array<float, 6> u;
        for (float& v : u)
            v = eng::thread_unit();
        const Particle p = make_mesh_particle(u, speed, size, life);
        eng::Transform transform = eng::Transform::from_translation(position);
        transform.scale = glm::vec3(p.size);
        commands.spawn(eng::Mesh3d{mesh}, eng::MeshMaterial3d{material}, transform, eng::NotShadowCaster{},
                       p);
    }
}

void step_mesh_particles(eng::Commands commands, eng::Res<eng::Time> time,
                         eng::Query<eng::Entity, eng::Mut<Particle>, eng::Mut<eng::Transform>> particles) {
    const float dt = time->delta_secs();
    for (auto [entity, particle, transform] : particles)
        if (!step_mesh_particle(*particle, *transform, dt))
            commands.entity(entity).despawn();
}

void add_mesh_particles(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(step_mesh_particles));
}

} // namespace ew

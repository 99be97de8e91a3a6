/*
 * Advances the effect state by one frame. tick_vfx passes the resources to tick_vfx_state, which
 * empties one-frame lists, steps both persistent particle lists, ages the trails and moves the
 * pending shake into the camera's trauma.
 */
#include "visuals/vfx/vfx_tick.hpp"

#include <algorithm>

namespace ew {

void step_particles(std::vector<VfxParticle>& list, float dt) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        VfxParticle p = list[i];
        p.age += dt;
        if (p.age >= p.life)
            continue;
        // Clamped because a long frame could turn the particle round: drag 20 over 0.1 s would
        // give -1, while drag 2 gives 0.8.
        const float k = std::max(0.0f, 1.0f - p.drag * dt);
        p.vel = (p.vel + p.accel * dt) * k;
        p.pos += p.vel * dt;
        p.angle += p.spin * dt;
        // Only a falling particle bounces, so one already rising from below the plane is not
        // flipped back down.
        if (p.ground && p.vel.y < 0.0f && p.pos.y < *p.ground) {
            p.pos.y = *p.ground;
            p.vel.y = -p.vel.y * p.bounce;
            p.vel.x *= 0.6f;
            p.vel.z *= 0.6f;
        }
        list[kept++] = p;
    }
    list.resize(kept);
}

void age_trails(Vfx& vfx, float dt) {
    for (auto it = vfx.trails.begin(); it != vfx.trails.end();) {
        Trail& trail = it->second;
        for (TrailPoint& point : trail.points)
            point.age += dt;
        const std::size_t keep = trail.alive ? 1 : 0;
        while (trail.points.size() > keep && trail.points.front().age > trail.style.max_age)
            trail.points.pop_front();
        if (!trail.alive && trail.points.size() < 2)
            it = vfx.trails.erase(it);
        else
            ++it;
    }
}

void tick_vfx_state(Vfx& vfx, float dt, bool high_graphics, float& trauma) {
    vfx.density = high_graphics ? 1.0f : 0.5f;
    // clear() keeps the storage, so a steady stream of one-frame effects allocates nothing.
    vfx.frame_glow.clear();
    vfx.frame_smoke.clear();
    vfx.beams.clear();
    step_particles(vfx.glow, dt);
    step_particles(vfx.smoke, dt);
    age_trails(vfx, dt);
    if (vfx.shake > 0.0f) {
        // One frame raises the shake by at most 0.6 and the amount never passes 1.
        trauma = std::min(trauma + std::min(vfx.shake, 0.6f), 1.0f);
        // Any excess is dropped, not carried over: a request of 2 adds 0.6 once.
        vfx.shake = 0.0f;
    }
}

void tick_vfx(eng::Res<eng::Time> time, eng::Res<GameSettings> settings, eng::ResMut<Vfx> vfx,
              eng::ResMut<CameraShake> shake) {
    tick_vfx_state(*vfx, time->delta_secs(), settings->high_graphics, shake->trauma);
}

} // namespace ew

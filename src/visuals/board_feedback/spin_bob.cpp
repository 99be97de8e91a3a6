/*
 * Writes rotation and vertical swing into transforms. Spin adds the frame's share to the current
 * rotation, while bob works out its place afresh from the total elapsed time, so rounding errors
 * do not build up in its height.
 */
#include "visuals/board_feedback/spin_bob.hpp"

#include <cmath>
#include <numbers>

#include "eng/app/app.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/transform.hpp"

namespace ew {

// The step is multiplied on the right so that the axis is read in the part's own frame; on the
// left it would stay fixed while the part turned.
glm::quat spin_rotation(glm::quat rotation, const Spin& spin, float dt) {
    return rotation * glm::angleAxis(spin.rate * dt, spin.axis);
}

glm::vec3 bob_translation(const Bob& bob, float t) {
    const float two_pi = 2.0f * std::numbers::pi_v<float>;
    const float swing = bob.amplitude * std::sin(two_pi * bob.speed * t + bob.phase);
    return {bob.base.x, bob.base.y + swing, bob.base.z};
}

void animate_spin_bob(eng::World& world) {
    const auto* time = world.get_resource<const eng::Time>();
    if (time == nullptr)
        return;
    const float dt = time->delta_secs();
    const float t = time->elapsed_secs();
    world
        .query<eng::Transform, eng::Opt<const Spin>, eng::Opt<const Bob>,
               eng::Or<eng::With<Spin>, eng::With<Bob>>>()
        .each([&](eng::Transform& at, const Spin* spin, const Bob* bob) {
            if (spin != nullptr)
                at.rotation = spin_rotation(at.rotation, *spin, dt);
            if (bob != nullptr)
                at.translation = bob_translation(*bob, t);
        });
}

void add_spin_bob(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(animate_spin_bob));
}

} // namespace ew

#pragma once
// Scene pieces that turn steadily or float up and down: their builders attach Spin and Bob, and
// one system moves every entity that carries either, on the game clock (so they freeze while
// paused and hurry at higher game speeds).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace eng {
class App;
class World;
} // namespace eng

namespace ew {

// A part turning steadily about an axis of its own frame (the axis turns with the part).
struct Spin {
    glm::vec3 axis{0.0f, 1.0f, 0.0f}; // unit length
    float rate = 0.0f;                // radians per second
};

// A part floating up and down about its rest position. Its translation is written from `base`
// every frame, so a bobbing part is moved through its base, never through its transform.
struct Bob {
    glm::vec3 base{0.0f};
    float amplitude = 0.0f; // world units
    float speed = 0.0f;     // cycles per second
    float phase = 0.0f;     // radians
};

// The rotation after turning by the spin for dt seconds, in the part's own frame.
glm::quat spin_rotation(glm::quat rotation, const Spin& spin, float dt);

// The translation of a bobbing part at game time t seconds.
glm::vec3 bob_translation(const Bob& bob, float t);

// Per frame: spin first, then bob, on every entity with a transform and either component.
void animate_spin_bob(eng::World& world);

void add_spin_bob(eng::App& app);

} // namespace ew

#pragma once
// A barricade raised on the path shows as a palisade that rises out of the ground facing the
// oncoming enemies, rocks and throws splinters when hit and bursts apart when it falls. The
// view follows the battle's barricade list and never writes to it.

#include <cstdint>
#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "eng/transform/transform.hpp"
#include "visuals/vfx/vfx_state.hpp"

namespace eng {
class App;
class World;
} // namespace eng

namespace ew {

// On the palisade's root; its transform is derived from the rest pose every frame.
struct BarricadeView {
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f}; // rest rotation
    glm::vec3 base{0.0f};                       // rest position, on the ground at 0.18
    glm::vec3 scale{1.0f};
    std::uint32_t barricade_id = 0;
    float last_health = 0.0f; // the barricade's health seen last frame
    float shake = 0.0f;       // seconds of hit shake left
    float age = 0.0f;         // seconds since it was raised
};

// The palisade's rest rotation: from +Z to facing back down the path against `direction`
// (x, z); +Z itself when the direction is zero.
glm::quat barricade_facing(glm::vec2 direction);

// The view of a barricade just raised at (x, z) with its health, on a grid of this cell size.
BarricadeView raised_barricade_view(glm::vec2 point, glm::quat facing, float cell_size, float health);

// Where the palisade stands when first spawned: its rest pose sunk below the ground.
eng::Transform sunk_barricade_pose(const BarricadeView& view);

// One frame of a view: ages it, and, when its barricade still stands with `health`, notes a hit
// (more than 0.5 health lost since last frame) and starts the shake. True when it was hit.
bool step_barricade_view(BarricadeView& view, std::optional<float> health, float dt);

// Where a hit's splinters fly from: 0.3 in front of the palisade and 0.6 up.
glm::vec3 barricade_hit_point(const BarricadeView& view);

// The palisade's pose: risen 1.2 units over 0.35 s with a cubic ease-out and a small
// overshoot, rocking while it shakes.
eng::Transform barricade_pose(const BarricadeView& view);

// Per frame, after the battle's visuals: views raised and dropped by the frame's events, then
// every view moved on.
void update_barricade_views(eng::World& world);

void add_barricade_views(eng::App& app);

} // namespace ew

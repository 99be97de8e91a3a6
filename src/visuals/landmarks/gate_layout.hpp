#pragma once
// The numbers a spawn gate is built from that are worth checking on their own. Gate index `g`
// seeds every jitter, so the gates of one level differ and every build of a level is the same.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "eng/transform/transform.hpp"

namespace ew::visuals::landmarks {

// A chamfered beam from `from` to `to`.
struct BeamSpec {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    float width = 0.0f;
    float depth = 0.0f;
    float bevel = 0.0f;
};

// The seven glowing cracks from the centre stone out over the platform's ring, narrowing as
// they go; every crack ends between radius 1.15 and 1.22.
std::vector<BeamSpec> gate_cracks(std::uint32_t g);

// One flagstone of ring `ring` (0 inner, 1 outer), stone `stone`: the share of the platform
// colour it shows, its height and the angles (radians) it spans.
struct Flagstone {
    float brightness = 0.0f;
    float height = 0.0f;
    float from_angle = 0.0f;
    float to_angle = 0.0f;
};
Flagstone gate_flagstone(std::uint32_t g, std::uint32_t ring, std::uint32_t stone);

// The leaning spikes around the platform, three per cluster; the cluster on the side the portal
// faces (+Z) is always left out.
struct Shard {
    float size = 0.0f;
    eng::Transform at;
};
std::vector<Shard> gate_shards(std::uint32_t g);

// Stone `j` (0 … 6) circling the portal, in the orbit pivot's space.
struct OrbitStone {
    float size = 0.0f;
    glm::vec3 position{0.0f};
    float bob_speed = 0.0f;
    float bob_phase = 0.0f;
};
OrbitStone gate_orbit_stone(std::uint32_t g, std::uint32_t j);

// Ten points along a horn on side −1 (left) or +1 (right), rising from the platform's rim and
// curling over the portal.
std::array<glm::vec3, 10> curved_horn_points(float side);

// A horn's beams over `points` from base width `width`, thinning toward the tip, with a spike
// now and then; `seed` replaces the gate index in its jitter. None for fewer than two points.
std::vector<BeamSpec> horn_beams(std::span<const glm::vec3> points, float width, std::uint32_t seed);

} // namespace ew::visuals::landmarks

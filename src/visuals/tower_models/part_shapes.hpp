#pragma once
// Shapes that recur in the tower parts: faceted crystals, bipyramids (arrow heads, stake tips,
// shards), sampled bow curves, the catapult frame, the stepped obelisk and the engine's
// primitive meshes with the settings the parts use.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "eng/render/color.hpp"
#include "eng/render/mesh.hpp"
#include "ew/core/result.hpp"
#include "visuals/meshgen/mesh_builder.hpp"

namespace ew {

// The shortest rotation turning unit vector `from` onto unit vector `to` (a half turn about an
// axis perpendicular to `from` when they are opposite).
glm::quat shortest_rotation(glm::vec3 from, glm::vec3 to);

// A six-sided crystal along `axis` (any length): two jittered rings `length` apart, a tip of
// `tip` on top and a shorter one of tip/2 below. The jitter is fixed by `seed`.
void add_crystal(MeshBuilder& b, glm::vec3 centre, glm::vec3 axis, float radius, float length, float tip,
                 std::uint32_t seed);

// A double pyramid from `a` to `b`, widest a quarter of the way from `a`; the ring's first
// corner is turned 45° so a four-sided one shows an edge towards the axes.
void add_bipyramid(MeshBuilder& b, glm::vec3 a, glm::vec3 tip, float radius, std::uint32_t sides);

// n + 1 points of start + direction × length t + sag × depth t², t from 0 to 1.
std::vector<glm::vec3> collect_curve_points(glm::vec3 start, glm::vec3 direction, float length, glm::vec3 sag,
                                            float depth, std::uint32_t n);

struct CatapultFrame {
    eng::Mesh wood;
    eng::Mesh iron;
};
CatapultFrame build_catapult_frame();

// The centre of a ledge at the top of an obelisk tier (x = z = 0) and its half width in w.
using ObeliskLedge = glm::vec4;

struct SteppedObelisk {
    eng::Mesh mesh;
    std::array<ObeliskLedge, 3> ledges; // in tier order, bottom first
};
SteppedObelisk build_stepped_obelisk(eng::Color colour, bool plain_stones = false);

// A ring part's tube and ring radii.
struct RingSize {
    float minor;
    float major;
};
inline constexpr RingSize trim_ring_size{0.03f, 0.77f};
inline constexpr RingSize iron_band_size{0.025f, 0.515f};
inline constexpr RingSize lens_ring_size{0.0225f, 0.4425f};
inline constexpr RingSize orb_ring_size{0.02f, 0.32f};
inline constexpr float orb_shell_radius = 0.2f;

struct ConeSize {
    float radius;
    float height;
};
inline constexpr ConeSize icicle_size{0.022f, 0.15f};
inline constexpr ConeSize prong_size{0.05f, 0.45f};

// The engine's primitives as the parts use them. Cylinders take a half height.
eng::Mesh part_torus(RingSize ring);
eng::Mesh part_cylinder(float radius, float half_height, std::uint32_t sides = 32);
eng::Mesh part_cone(ConeSize cone);
ew::Result<eng::Mesh, std::string> part_icosphere(float radius, std::uint32_t subdivisions);
eng::Mesh part_orb_shell();

// How far the chords of a circle of `radius` cut into n equal arcs fall inside it.
float chord_depth(float radius, std::uint32_t n);

// The same round parts at fewer segments, for when they are far, keeping their box; and how
// far at most the coarser surface falls inside the round shape (in the part's units).
eng::Mesh far_part_torus(RingSize ring);
float far_torus_stray(RingSize ring);
eng::Mesh far_part_orb_shell();
float far_orb_shell_stray();
eng::Mesh far_part_cone(ConeSize cone);
float far_cone_stray(ConeSize cone);

} // namespace ew

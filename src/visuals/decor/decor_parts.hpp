#pragma once
// Decoration props assembled from the engine's primitive shapes: each part placed by a transform
// and painted one flat colour, the parts merged into one mesh. Pure functions: the same call
// always gives the same mesh.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "eng/render/color.hpp"
#include "eng/render/mesh.hpp"
#include "eng/transform/transform.hpp"

namespace ew::decor {

struct Cone {
    float radius = 0.0f;
    float height = 0.0f;
    std::uint32_t sides = 3;
};

struct Cylinder {
    float radius = 0.0f;
    float half_height = 0.0f;
    std::uint32_t sides = 3;
};

// Each builds the primitive (or takes the mesh), moves it by the transform (normals divided by
// the scale, rotated and renormalised) and gives every vertex the colour. Parts carry exactly
// positions, normals, uv0 and colours.
eng::Mesh cone_part(Cone cone, eng::Color colour, const eng::Transform& at);
eng::Mesh box_part(glm::vec3 half_extents, eng::Color colour, const eng::Transform& at);
eng::Mesh cylinder_part(Cylinder cylinder, eng::Color colour, const eng::Transform& at);
eng::Mesh mesh_part(eng::Mesh mesh, eng::Color colour, const eng::Transform& at);

// A capsule of 5 longitudes and 4 latitudes; an icosahedron (no subdivision); a UV sphere.
eng::Mesh capsule_shape(float radius, float half_length);
eng::Mesh icosahedron_shape(float radius);
eng::Mesh uv_sphere_shape(float radius, std::uint32_t sectors, std::uint32_t stacks);

// The parts' triangles in order, each part's indices shifted by the vertices before it. Stops
// the program with "at least one mesh part" for no parts and "decoration parts must share
// attributes" for parts of differing attribute sets.
eng::Mesh merge_decor_parts(std::vector<eng::Mesh> parts);

// The parts of each prop, in merge order (the meshes below merge exactly these).
std::vector<eng::Mesh> reed_cluster_parts(eng::Color stem, eng::Color head);
std::vector<eng::Mesh> pad_cluster_parts(eng::Color colour);
std::vector<eng::Mesh> mushroom_cluster_parts();
std::vector<eng::Mesh> crystal_cluster_parts();
std::vector<eng::Mesh> obelisk_parts(eng::Color colour);
std::vector<eng::Mesh> pebble_cluster_parts(eng::Color colour);
std::vector<eng::Mesh> crypt_parts();

// Nine leaning reed stems, three with seed heads.
eng::Mesh reed_cluster_mesh(eng::Color stem, eng::Color head);
// Four thin floating discs.
eng::Mesh pad_cluster_mesh(eng::Color colour);
// Four mushrooms in white; a glow material gives them their hue.
eng::Mesh mushroom_cluster_mesh();
// Three stretched crystal points in white, hued by a glow material.
eng::Mesh crystal_cluster_mesh();
// A four-sided spire on a two-step plinth.
eng::Mesh obelisk_mesh(eng::Color colour);
// Three small flattened stones.
eng::Mesh pebble_cluster_mesh(eng::Color colour);
// A small gabled tomb with a dark door and a cross on its front gable.
eng::Mesh crypt_mesh();

} // namespace ew::decor

#pragma once
// Built-in shapes with normals and uv0, centred on the origin, +Y up, counter-clockwise front
// faces.

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "eng/render/mesh.hpp"
#include "ew/core/result.hpp"

namespace eng {

// Flat square in the XZ plane facing +Y, `subdivisions` extra cuts along each side.
Mesh plane_mesh(glm::vec2 size, std::uint32_t subdivisions = 0);
// Box with the given full extents; each face has its own four vertices.
Mesh cuboid_mesh(glm::vec3 size);
// Latitude-longitude sphere; `sectors` around Y, `stacks` from pole to pole.
Mesh uv_sphere_mesh(float radius, std::uint32_t sectors = 32, std::uint32_t stacks = 18);
// Icosahedron with each triangle split `subdivisions` times per edge; fails above 80
// (the vertex count would overflow what a mesh is meant to hold).
ew::Result<Mesh, std::string> icosphere_mesh(float radius, std::uint32_t subdivisions);
// Capped cylinder along Y, from -height/2 to +height/2.
Mesh cylinder_mesh(float radius, float height, std::uint32_t resolution = 32, std::uint32_t segments = 1);
// Cone with its tip at +height/2 and a capped base at -height/2.
Mesh cone_mesh(float radius, float height, std::uint32_t resolution = 32);
// Cylinder of `length` between two hemispheres of `radius`, along Y.
Mesh capsule_mesh(float radius, float length, std::uint32_t longitudes = 32, std::uint32_t latitudes = 16);
// Ring in the XZ plane.
Mesh torus_mesh(float minor_radius, float major_radius, std::uint32_t minor_resolution = 24,
                std::uint32_t major_resolution = 32);
// Filled disc in the XY plane facing +Z (rotate it to lay it on the ground).
Mesh circle_mesh(float radius, std::uint32_t resolution = 32);

} // namespace eng

#pragma once
// The accumulator the flora builders fill, the flat-shading pass of the faceted ones and the
// finishing step that turns it into an engine mesh. The look lives in the vertex colours.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "eng/render/mesh.hpp"

namespace ew::flora {

struct FloraMesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec3> colors; // linear RGB
    std::vector<std::uint32_t> indices;

    std::uint32_t vertex_count() const { return static_cast<std::uint32_t>(positions.size()); }
    // Appends one vertex (a normal without usable length becomes straight up); returns its index.
    std::uint32_t push_vertex(glm::vec3 position, glm::vec3 normal, glm::vec3 color);
    // Appends the triangle wound so its face normal points along `outward` (a NaN test counts
    // as facing away).
    void push_triangle_facing(std::uint32_t a, std::uint32_t b, std::uint32_t c, glm::vec3 outward);
    void append(const FloraMesh& other);
};

// Unit length of v, or `fallback` when the reciprocal length is not a positive finite number.
glm::vec3 unit_or(glm::vec3 v, glm::vec3 fallback);
// Face normal of (a, b, c) by the right-hand rule, not normalised.
glm::vec3 face_cross(glm::vec3 a, glm::vec3 b, glm::vec3 c);

// Three vertices per triangle with its face normal and the mean of its corner colours; a
// partial triangle at the end of the index list is ignored.
FloraMesh flat_shaded(const FloraMesh& mesh);

// Triangle list with positions, normals, uv0 = (x / 2, (y + z) / 2) and opaque colours.
eng::Mesh finish_flora_mesh(FloraMesh mesh);

struct IcoSphere {
    std::vector<glm::vec3> positions;
    std::vector<std::uint32_t> indices;
};
// The engine's unit icosphere; asking for more subdivisions than it builds is a programming error.
IcoSphere ico_sphere(std::uint32_t subdivisions);

} // namespace ew::flora

// Every built-in shape: valid data, outward normals that agree with the triangle winding, and
// the stated extents.

#include <functional>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "eng/render/mesh_ops.hpp"
#include "eng/render/primitives.hpp"

using namespace eng;

namespace {

// Built-in shapes are generated and checked for valid data, extents, winding and normals. A table
// pairs each of eight shapes with its expected box and a reference point, and one loop puts them
// all through the same geometric checks. Separate tests cover what is particular to the circle,
// the torus and the icosphere, mainly vertex counts and orientation.
struct ShapeCase {
    const char* name;
    std::function<Mesh()> make;
    glm::vec3 min, max;
    glm::vec3 inside; // a point the normals point away from (none for flat shapes)
    bool flat;
};

} // namespace

TEST(Primitives, ShapesAreWellFormed) {
    // The ring counts (12, 16, 32) are multiples of four, so a ring can have vertices on both axes
    // and reach the full radius. A ring of 10 starting on one axis would reach only 0.95 of it on
    // the other.
    const ShapeCase cases[] = {
        {"plane",
         [] {
             return plane_mesh({2, 4}, 3);
         },
         {-1, 0, -2},
         {1, 0, 2},
         {0, -1, 0},
         true},
        {"cuboid",
         [] {
             return cuboid_mesh({1, 2, 3});
         },
         {-0.5f, -1, -1.5f},
         {0.5f, 1, 1.5f},
         {0, 0, 0},
         false},
        {"uv sphere", [] { return uv_sphere_mesh(2.0f, 16, 8); }, {-2, -2, -2}, {2, 2, 2}, {0, 0, 0}, false},
        {"icosphere",
         [] { return icosphere_mesh(1.5f, 3).value(); },
         {-1.5f, -1.5f, -1.5f},
         {1.5f, 1.5f, 1.5f},
         {0, 0, 0},
         false},
        {"cylinder",
         [] { return cylinder_mesh(0.5f, 2.0f, 12, 2); },
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f},
         {0, 0, 0},
         false},
        {"cone", [] { return cone_mesh(1.0f, 2.0f, 12); }, {-1, -1, -1}, {1, 1, 1}, {0, -0.5f, 0}, false},
        {"capsule",
         [] { return capsule_mesh(0.5f, 1.0f, 12, 8); },
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f},
         {0, 0, 0},
         false},
        {"circle",
         [] { return circle_mesh(0.82f, 32); },
         {-0.82f, -0.82f, 0},
         {0.82f, 0.82f, 0},
         {0, 0, -1},
         true},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh m = c.make();
        // These checks stop the test on failure, because the loops below use the indices to read
        // positions and normals without a bounds check.
        ASSERT_TRUE(validate_mesh(m).ok());
        ASSERT_EQ(m.normals.size(), m.positions.size());
        ASSERT_EQ(m.uv0.size(), m.positions.size());
        const Aabb box = compute_aabb(m);
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(box.min[a], c.min[a], 1e-4f);
            EXPECT_NEAR(box.max[a], c.max[a], 1e-4f);
        }
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                            d = m.positions[m.indices[i + 2]];
            const glm::vec3 face = glm::cross(b - a, d - a);
            if (glm::length(face) < 1e-6f)
                continue; // pole triangles of a latitude sphere collapse
            const glm::vec3 centre = (a + b + d) / 3.0f;
            // The cross product follows the winding, so it must point away from the reference
            // point. Flat shapes use a point behind the surface: for the plane, centre minus
            // (0,-1,0) has y = 1, so the product is positive just when the triangle faces up.
            EXPECT_GT(glm::dot(face, centre - c.inside), 0.0f) << "triangle " << i / 3 << " faces inwards";
            EXPECT_GT(glm::dot(face, m.normals[m.indices[i]]), 0.0f) << "normal disagrees with winding";
        }
        for (const glm::vec3& n : m.normals)
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    }
}

TEST(Primitives, CircleFacesPlusZ) {
    const Mesh m = circle_mesh(1.0f, 8);
    EXPECT_EQ(m.positions.size(), 9u);
    for (const glm::vec3& n : m.normals)
        EXPECT_EQ(n, glm::vec3(0, 0, 1));
}

TEST(Primitives, TorusLiesInTheGroundPlane) {
    const Mesh m = torus_mesh(0.03f, 0.83f, 8, 48);
    ASSERT_TRUE(validate_mesh(m).ok());
    // One vertex more than the 8 and 48 segments in each direction, so the seams have vertices of
    // their own.
    EXPECT_EQ(m.positions.size(), 9u * 49u);
    const Aabb box = compute_aabb(m);
    // The outer edge is 0.83 + 0.03, while the height is the minor radius alone, which shows that
    // the ring lies flat.
    EXPECT_NEAR(box.max.x, 0.86f, 1e-4f);
    EXPECT_NEAR(box.max.y, 0.03f, 1e-4f);
    // Each vertex sits at the minor radius from the ring's centre line, normal pointing away.
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        const glm::vec3 p = m.positions[i];
        // Dropping y and rescaling to 0.83 gives the nearest point on the centre line: (0.86,0,0)
        // gives (0.83,0,0), at distance 0.03. The tube stays at least 0.80 from the axis, so the
        // vector to normalise is never zero.
        const glm::vec3 ring = glm::normalize(glm::vec3(p.x, 0, p.z)) * 0.83f;
        EXPECT_NEAR(glm::length(p - ring), 0.03f, 1e-4f);
        EXPECT_GT(glm::dot(m.normals[i], p - ring), 0.0f);
    }
}

TEST(Primitives, IcosphereVertexCounts) {
    // Shared edges give 10·k² + 2 vertices for k segments per edge.
    for (std::uint32_t s : {0u, 1u, 2u, 5u}) {
        const Mesh m = icosphere_mesh(1.0f, s).value();
        // The argument counts the cuts per edge, so 0 gives the plain icosahedron with 12 vertices
        // and 60 indices, and 5 gives k = 6 with 362 and 2160.
        const std::uint32_t k = s + 1;
        EXPECT_EQ(m.positions.size(), 10u * k * k + 2u) << s;
        EXPECT_EQ(m.indices.size(), 60u * k * k) << s;
    }
    // By the same formula this would take 10·81² + 2 = 65612 vertices; the call reports failure
    // and does not clamp the count.
    EXPECT_FALSE(icosphere_mesh(1.0f, 80).ok());
}

// The flora mesh accumulator, flat shading, the finished engine mesh and the icosphere.

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "visuals/flora/flora_mesh.hpp"

using namespace ew::flora;
using glm::vec3;

TEST(FloraMeshAccumulator, PushVertexNormalisesOrFallsBackToUp) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The normal (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8). The other three can't be
    // normalised: a zero length would divide by zero, and NaN or infinity would leave NaN in the
    // mesh and spoil its lighting.
    const std::pair<vec3, vec3> cases[] = {
        {{0, 0, 0}, {0, 1, 0}},
        {{0, 3, 4}, {0, 0.6f, 0.8f}},
        {{nan, 0, 0}, {0, 1, 0}},
        {{std::numeric_limits<float>::infinity(), 0, 0}, {0, 1, 0}},
    };
    FloraMesh m;
    for (std::uint32_t i = 0; i < std::size(cases); ++i) {
        // The returned index is the new vertex's place in the arrays, which callers use to build
        // triangles.
        EXPECT_EQ(m.push_vertex({1, 2, 3}, cases[i].first, {0.5f, 0.5f, 0.5f}), i);
        EXPECT_NEAR(m.normals[i].x, cases[i].second.x, 1e-6f);
        EXPECT_NEAR(m.normals[i].y, cases[i].second.y, 1e-6f);
        EXPECT_NEAR(m.normals[i].z, cases[i].second.z, 1e-6f);
    }
    EXPECT_EQ(m.positions.size(), m.colors.size());
}

TEST(FloraMeshAccumulator, TrianglesFaceTheOutwardDirection) {
    FloraMesh m;
    m.push_vertex({0, 0, 0}, {0, 1, 0}, {});
    m.push_vertex({1, 0, 0}, {0, 1, 0}, {});
    m.push_vertex({0, 0, 1}, {0, 1, 0}, {});
    // (b - a) x (c - a) points down.
    m.push_triangle_facing(0, 1, 2, {0, -1, 0});
    // Facing up disagrees with the winding, so the last two corners are swapped and 0, 2, 1 is
    // stored.
    m.push_triangle_facing(0, 1, 2, {0, 1, 0});
    m.push_triangle_facing(0, 1, 2, {1, 0, 0}); // perpendicular keeps the order
    // Every comparison with NaN is false, and the expected result is the swapped order: the order
    // is kept only when the dot product is known to be zero or more.
    m.push_triangle_facing(0, 1, 2, {std::numeric_limits<float>::quiet_NaN(), 0, 0});
    EXPECT_EQ(m.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 1, 0, 1, 2, 0, 2, 1}));
}

TEST(FloraMeshAccumulator, AppendOffsetsTheOtherMeshsIndices) {
    FloraMesh a;
    for (int i = 0; i < 10; ++i) {
        a.push_vertex({0, 0, 0}, {0, 1, 0}, {});
    }
    FloraMesh b;
    for (int i = 0; i < 3; ++i) {
        b.push_vertex({float(i), 0, 0}, {0, 1, 0}, {});
    }
    b.indices = {0, 1, 2};
    // The ten vertices already in a shift b's indices 0, 1, 2 to 10, 11, 12. Without the shift b's
    // triangle would point at a's vertices.
    a.append(b);
    EXPECT_EQ(a.vertex_count(), 13u);
    EXPECT_EQ(a.indices, (std::vector<std::uint32_t>{10, 11, 12}));
    EXPECT_EQ(a.positions[12], vec3(2, 0, 0));
}

TEST(FloraFlatShading, ThreeVerticesPerTriangleWithFaceNormalAndMeanColour) {
    FloraMesh m;
    m.push_vertex({0, 0, 0}, {1, 0, 0}, {0, 0, 0});
    m.push_vertex({0, 0, 1}, {1, 0, 0}, {0.3f, 0.6f, 0.9f});
    m.push_vertex({1, 0, 0}, {1, 0, 0}, {0.6f, 0.3f, 0.0f});
    // Eight indices make two whole triangles; the two left over are dropped, hence six vertices.
    // The second triangle uses corner 0 twice and has no area.
    m.indices = {0, 1, 2, 0, 0, 2, /* partial: */ 1, 2};
    const FloraMesh f = flat_shaded(m);
    ASSERT_EQ(f.vertex_count(), 6u);
    EXPECT_EQ(f.indices, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    for (int i = 0; i < 3; ++i) {
        // The face normal comes from the corners, (0, 0, 1) x (1, 0, 0) = (0, 1, 0); the sideways
        // normals pushed above are ignored. The red channel is (0 + 0.3 + 0.6) / 3 = 0.3.
        EXPECT_EQ(f.normals[i], vec3(0, 1, 0));
        EXPECT_NEAR(f.colors[i].r, 0.3f, 1e-6f);
        EXPECT_NEAR(f.colors[i].g, 0.3f, 1e-6f);
        EXPECT_NEAR(f.colors[i].b, 0.3f, 1e-6f);
    }
    // Two equal corners: no face normal, so straight up.
    EXPECT_EQ(f.normals[3], vec3(0, 1, 0));
    // The triangle without area is kept, with its corners in place, not removed.
    EXPECT_EQ(f.positions[5], vec3(1, 0, 0));
}

TEST(FloraFinish, TextureCoordinatesFromPositionAndOpaqueColours) {
    FloraMesh m;
    m.push_vertex({1, 2, 3}, {0, 1, 0}, {0.1f, 0.2f, 0.3f});
    m.push_vertex({-2, 0, 0}, {0, 1, 0}, {1, 1, 1});
    m.push_vertex({0, 0, -4}, {0, 1, 0}, {1, 1, 1});
    m.indices = {0, 1, 2};
    const eng::Mesh e = finish_flora_mesh(m);
    ASSERT_EQ(e.uv0.size(), 3u);
    // u is x / 2 and v is (y + z) / 2, so (1, 2, 3) gives 0.5 and 2.5. Including y keeps the
    // texture from being stretched flat along upright faces.
    EXPECT_EQ(e.uv0[0], glm::vec2(0.5f, 2.5f));
    EXPECT_EQ(e.uv0[2], glm::vec2(0.0f, -2.0f));
    EXPECT_EQ(e.colors[0], glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(e.positions, m.positions);
    EXPECT_EQ(e.normals, m.normals);
    EXPECT_EQ(e.indices, m.indices);
    EXPECT_TRUE(e.tangents.empty());
}

TEST(FloraIcoSphere, UnitPositionsAndWholeTriangles) {
    for (std::uint32_t sub : {1u, 2u}) {
        const IcoSphere s = ico_sphere(sub);
        // The count is 10 * (sub + 1)^2 + 2, which gives 42 and 92.
        EXPECT_EQ(s.positions.size(), sub == 1 ? 42u : 92u);
        EXPECT_EQ(s.indices.size() % 3, 0u);
        for (vec3 p : s.positions) {
            EXPECT_NEAR(glm::length(p), 1.0f, 1e-5f);
        }
    }
    // Too fine a subdivision aborts the program. EXPECT_DEATH runs the call in a child process and
    // matches the message it leaves on stderr.
    EXPECT_DEATH(ico_sphere(80), "valid icosphere");
}

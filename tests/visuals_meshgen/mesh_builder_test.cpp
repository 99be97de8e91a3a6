// The builder's primitives against their worked values: flat polygons, the chamfered box, the
// beam's orientation, appending through a placement and the finished mesh.

#include <cmath>
#include <limits>
#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "geometry_checks.hpp"

using ew::MeshBuilder;
using glm::vec2;
using glm::vec3;

namespace {

// This is 1/√2, the size of both components of a unit vector halfway between two axes, as on the
// box's edge strips.
constexpr float kRoot2 = 0.70710678f;

// The box's vertices in order: 6 faces × 4, 12 strips × 4, 8 corners × 3.
constexpr std::size_t kFirstStrip = 24;
// The 24 face vertices and 12 * 4 = 48 strip vertices come first, and 72 + 8 * 3 reaches the box's
// total of 96.
constexpr std::size_t kFirstCorner = 72;

} // namespace

TEST(MeshBuilderPolygons, QuadAndTriangleGetFlatNormalsTriplanarUvsAndSplitIndices) {
    // At scale 2 a texture repeat covers two units, so the corner at (1, 1) gets uv (0.5, 0.5).
    MeshBuilder b(2.0f);
    b.quad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    ASSERT_EQ(b.positions.size(), 4u);
    const vec2 uvs[] = {{0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_VEC3_NEAR(b.normals[i], vec3(0, 0, 1), 1e-6f);
        EXPECT_VEC2_NEAR(b.uvs[i], uvs[i], 1e-6f);
        EXPECT_EQ(b.colours[i], glm::vec4(1.0f));
    }
    EXPECT_EQ(b.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));

    MeshBuilder t(1.0f);
    // The normal follows the order of the points: (0, 0, 1) × (1, 0, 0) = (0, 1, 0). The triangle
    // therefore faces up and takes its uv from x and z.
    t.tri({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    for (int i = 0; i < 3; ++i) {
        EXPECT_VEC3_NEAR(t.normals[i], vec3(0, 1, 0), 1e-6f);
        EXPECT_VEC2_NEAR(t.uvs[i], vec2(t.positions[i].x, t.positions[i].z), 1e-6f);
    }
    EXPECT_EQ(t.indices, (std::vector<std::uint32_t>{0, 1, 2}));

    // A zero-area triangle is still emitted, facing up.
    MeshBuilder flat(1.0f);
    // Three equal points have a zero cross product, which gives no direction, so the normal falls
    // back to up as normalise_or_up does for a zero vector.
    flat.tri({1, 2, 3}, {1, 2, 3}, {1, 2, 3});
    EXPECT_EQ(flat.positions.size(), 3u);
    EXPECT_VEC3_NEAR(flat.normals[0], vec3(0, 1, 0), 0.0f);
}

TEST(MeshBuilderPolygons, VertexStoresAGivenUvAsIsAndScalesTheTriplanarOne) {
    MeshBuilder b(4.0f);
    b.colour = glm::vec4(0.1f, 0.2f, 0.3f, 0.4f);
    // The given uv holds the point's own x and z, unscaled. The second call omits it and gets (8,
    // 2) / 4 = (2, 0.5), so the two paths cannot be mistaken for each other. The returned value is
    // the new vertex's index.
    EXPECT_EQ(b.vertex({8, 1, 2}, {0, 3, 0}, vec2(8, 2)), 0u);
    EXPECT_EQ(b.vertex({8, 1, 2}, {0, 3, 0}), 1u);
    EXPECT_VEC2_NEAR(b.uvs[0], vec2(8, 2), 0.0f);
    EXPECT_VEC2_NEAR(b.uvs[1], vec2(2, 0.5f), 0.0f);
    // The normal was passed with length 3 and is stored at unit length.
    EXPECT_VEC3_NEAR(b.normals[0], vec3(0, 1, 0), 0.0f);
    EXPECT_EQ(b.colours[1], glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
}

TEST(MeshBuilderPolygons, NormaliseOrUpAndTriplanarTies) {
    struct Case {
        const char* name;
        vec3 in;
        vec3 out;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The last four inputs have no usable length in float. The square of 1e-30 underflows to zero,
    // and dividing by an infinite or NaN length would not give a unit vector.
    const Case cases[] = {
        {"unit stays", {0, 0, 1}, {0, 0, 1}},
        {"long shortens", {3, 0, 4}, {0.6f, 0, 0.8f}},
        {"zero points up", {0, 0, 0}, {0, 1, 0}},
        {"too small to invert points up", {1e-30f, 0, 0}, {0, 1, 0}},
        {"infinite points up", {inf, 0, 0}, {0, 1, 0}},
        {"NaN points up", {std::nanf(""), 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vec3 n = ew::normalise_or_up(c.in);
        EXPECT_VEC3_NEAR(n, c.out, 1e-6f);
    }

    struct UvCase {
        const char* name;
        vec3 normal;
        vec2 uv; // of the point (1, 2, 3) at scale 1
    };
    // The largest component of the normal, whatever its sign, picks the plane: y gives (x, z), x
    // gives (z, y) and z gives (x, y). On a tie y wins over both others and x wins over z.
    const UvCase uv_cases[] = {
        {"up", {0, 1, 0}, {1, 3}},
        {"x", {1, 0, 0}, {3, 2}},
        {"z", {0, 0, -1}, {1, 2}},
        {"x-y tie goes to y", {-kRoot2, -kRoot2, 0}, {1, 3}},
        {"x-z tie goes to x", {-kRoot2, 0, -kRoot2}, {3, 2}},
        {"y-z tie goes to y", {0, kRoot2, kRoot2}, {1, 3}},
    };
    for (const UvCase& c : uv_cases)
        EXPECT_EQ(ew::triplanar_uv({1, 2, 3}, c.normal, 1.0f), c.uv) << c.name;
}

TEST(MeshBuilderBox, WorkedCornersOfTheFirstFaceStripAndCorner) {
    MeshBuilder b(1.0f);
    b.rounded_box({2, 4, 6}, 0.5f);
    expect_consistent(b);
    ASSERT_EQ(b.positions.size(), 96u);
    // The 18 quads (6 faces and 12 strips) need 6 indices each and the 8 corners 3 each: 108 + 24
    // = 132.
    ASSERT_EQ(b.indices.size(), 132u);

    // The half extents are 1, 2 and 3. The -X face stays at x = -1, and its corners are drawn in
    // by the bevel to 2 - 0.5 = 1.5 and 3 - 0.5 = 2.5.
    const vec3 face[] = {{-1, -1.5f, -2.5f}, {-1, -1.5f, 2.5f}, {-1, 1.5f, 2.5f}, {-1, 1.5f, -2.5f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_VEC3_NEAR(b.positions[i], face[i], 1e-6f);
        EXPECT_VEC3_NEAR(b.normals[i], vec3(-1, 0, 0), 1e-6f);
    }
    EXPECT_VEC3_NEAR(b.positions[kFirstStrip], vec3(-1, -1.5f, -2.5f), 1e-6f);
    // The strip's first vertex repeats a corner of the -X face, and this second one lies on the -Y
    // face at y = -2. The positions are repeated so that each polygon can have its own flat
    // normal.
    EXPECT_VEC3_NEAR(b.positions[kFirstStrip + 1], vec3(-0.5f, -2, -2.5f), 1e-6f);
    // Each point of a corner triangle lies on a different face: x = -1, then z = -3, then y = -2.
    const vec3 corner[] = {{-1, -1.5f, -2.5f}, {-0.5f, -1.5f, -3}, {-0.5f, -2, -2.5f}};
    for (int i = 0; i < 3; ++i)
        EXPECT_VEC3_NEAR(b.positions[kFirstCorner + i], corner[i], 1e-6f);
    const float r3 = 1.0f / std::sqrt(3.0f);
    // The bevel is equal on the three axes, so the corner normal has equal components even though
    // the box is not a cube.
    EXPECT_VEC3_NEAR(b.normals[kFirstCorner], vec3(-r3, -r3, -r3), 1e-6f);

    // Quads split (q, q+1, q+2, q, q+2, q+3); triangles follow in order.
    EXPECT_EQ(std::vector<std::uint32_t>(b.indices.begin(), b.indices.begin() + 6),
              (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(std::vector<std::uint32_t>(b.indices.end() - 3, b.indices.end()),
              (std::vector<std::uint32_t>{93, 94, 95}));

    // Every polygon faces away from the centre and its normal is a face, edge or corner axis.
    for (std::size_t t = 0; t < b.indices.size(); t += 3) {
        const vec3 a = b.positions[b.indices[t]];
        const vec3 bb = b.positions[b.indices[t + 1]];
        const vec3 c = b.positions[b.indices[t + 2]];
        const vec3 n = b.normals[b.indices[t]];
        // The box is centred on the origin, so a triangle's centroid also serves as its outward
        // direction.
        EXPECT_GT(glm::dot(n, (a + bb + c) / 3.0f), 0.0f) << "triangle " << t / 3;
        // The cross product of the edges must agree with the stored normal. A polygon could have
        // the right normal and still be wound backwards, which the check above would not notice.
        EXPECT_GT(glm::dot(glm::cross(bb - a, c - a), n), 0.0f) << "winding of triangle " << t / 3;
    }
}

TEST(MeshBuilderBox, StripsUseTheTriplanarTieRule) {
    MeshBuilder b(1.0f);
    b.rounded_box({2, 4, 6}, 0.5f);
    // Group 0 starts with the (-x, -y) strip; group 2 (strips along Y) with the (-z, -x) strip.
    const std::size_t xy = kFirstStrip;
    // Strips come in three groups of four with 4 vertices each, so the third group starts 8 * 4 =
    // 32 vertices after the first strip.
    const std::size_t zx = kFirstStrip + 8 * 4;
    EXPECT_VEC3_NEAR(b.normals[xy], vec3(-kRoot2, -kRoot2, 0), 1e-6f);
    EXPECT_VEC3_NEAR(b.normals[zx], vec3(-kRoot2, 0, -kRoot2), 1e-6f);
    // Both strips have two equal normal components. The first goes to y and takes (x, z), the
    // second to x and takes (z, y).
    for (int i = 0; i < 4; ++i) {
        EXPECT_VEC2_NEAR(b.uvs[xy + i], vec2(b.positions[xy + i].x, b.positions[xy + i].z), 1e-6f);
        EXPECT_VEC2_NEAR(b.uvs[zx + i], vec2(b.positions[zx + i].z, b.positions[zx + i].y), 1e-6f);
    }
}

TEST(MeshBuilderBox, BevelIsClampedToNineTenthsOfTheSmallestHalfExtent) {
    struct Case {
        const char* name;
        float bevel;
        float used;
    };
    // The smallest half extent is 2 / 2 = 1, so the limit is 0.9. Staying below the half extent
    // keeps every face from shrinking to nothing, and a NaN bevel ends at the limit as well.
    const Case cases[] = {
        {"inside the limit", 0.5f, 0.5f},
        {"too large", 5.0f, 0.9f},
        {"NaN", std::nanf(""), 0.9f},
        {"zero", 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder b(1.0f);
        b.rounded_box({2, 4, 6}, c.bevel);
        ASSERT_EQ(b.positions.size(), 96u) << c.name;
        ASSERT_EQ(b.indices.size(), 132u) << c.name;
        // The first face's corner sits the bevel in from the edges.
        EXPECT_VEC3_NEAR(b.positions[0], vec3(-1, -(2 - c.used), -(3 - c.used)), 1e-6f);
    }

    // Without a bevel the strips and corners have no area and face up.
    MeshBuilder b(1.0f);
    // The vertex count does not depend on the bevel. Strips and corners are still emitted, with
    // zero area, so the fixed offsets into a box stay valid.
    b.rounded_box({2, 4, 6}, 0.0f);
    for (std::size_t i = kFirstStrip; i < 96; ++i)
        ASSERT_EQ(b.normals[i], vec3(0, 1, 0)) << "vertex " << i;
}

TEST(MeshBuilderBeam, LiesAlongTheSegmentWithWidthAndDepthAcross) {
    struct Case {
        const char* name;
        vec3 from, to;
        float width, depth;
        vec3 min, max;
    };
    // Every beam runs along an axis, so its bounds give its length, width and depth directly. The
    // bounds end exactly at the two points: the chamfer does not lengthen the beam.
    const Case cases[] = {
        // Vertical: up becomes +X, so depth runs along X and width along Z.
        {"vertical", {1, 2, 3}, {1, 5, 3}, 0.4f, 0.2f, {0.9f, 2, 2.8f}, {1.1f, 5, 3.2f}},
        // Level along Z: width along X, depth along Y.
        {"along z", {0, 0, -1}, {0, 0, 1}, 0.4f, 0.2f, {-0.2f, -0.1f, -1}, {0.2f, 0.1f, 1}},
        {"along -x", {2, 0, 0}, {-2, 0, 0}, 0.4f, 0.2f, {-2, -0.1f, -0.2f}, {2, 0.1f, 0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder b(1.0f);
        b.beam(c.from, c.to, c.width, c.depth, 0.02f);
        ASSERT_EQ(b.positions.size(), 96u) << c.name;
        const Bounds box = bounds_of(b.positions);
        EXPECT_VEC3_NEAR(box.min, c.min, 1e-5f);
        EXPECT_VEC3_NEAR(box.max, c.max, 1e-5f);
        for (const vec3& n : b.normals)
            ASSERT_NEAR(glm::length(n), 1.0f, 1e-5f) << c.name;
    }

    MeshBuilder none(1.0f);
    // The ends are only 0.00005 apart, too short to build, so neither vertices nor indices are
    // added.
    none.beam({1, 1, 1}, {1, 1, 1.00005f}, 0.1f, 0.1f, 0.01f);
    EXPECT_TRUE(none.positions.empty());
    EXPECT_TRUE(none.indices.empty());
}

TEST(MeshBuilderAppend, PlacesPointsTurnsNormalsAndKeepsThePartsColoursButNotItsUvs) {
    MeshBuilder part(1.0f);
    part.colour = glm::vec4(0.2f, 0.3f, 0.4f, 0.5f);
    // The uv of (9, 9) is a marker: if it showed up in the target, the part's uvs would have been
    // copied and not worked out again.
    part.vertex({1, 0, 0}, {1, 0, 0}, vec2(9, 9));
    part.vertex({0, 1, 0}, {0, 0, 0}, vec2(9, 9));
    part.vertex({0, 0, 1}, {0, 0, 1}, vec2(9, 9));
    // vertex() adds no triangles, so the indices are set by hand.
    part.indices = {0, 1, 2};

    MeshBuilder target(2.0f);
    target.colour = glm::vec4(1, 0, 0, 1);
    // One vertex already in the target makes the index offset visible: the part's 0, 1, 2 must
    // become 1, 2, 3.
    target.vertex({0, 0, 0}, {0, 1, 0});
    eng::Transform placement;
    placement.translation = {10, 0, 0};
    placement.rotation = glm::angleAxis(1.5707963f, vec3(0, 1, 0)); // +X turns to -Z
    placement.scale = {2, 3, 4};
    target.append(part, placement);
    expect_consistent(target);

    ASSERT_EQ(target.positions.size(), 4u);
    // Scale comes first, then the turn, then the move: (1, 0, 0) becomes (2, 0, 0), then (0, 0,
    // -2), then (10, 0, -2). Another order would give a different point under this uneven scale.
    EXPECT_VEC3_NEAR(target.positions[1], vec3(10, 0, -2), 1e-5f);
    EXPECT_VEC3_NEAR(target.positions[2], vec3(10, 3, 0), 1e-5f);
    EXPECT_VEC3_NEAR(target.positions[3], vec3(14, 0, 0), 1e-5f);
    EXPECT_VEC3_NEAR(target.normals[1], vec3(0, 0, -1), 1e-5f); // turned, never scaled
    EXPECT_VEC3_NEAR(target.normals[2], vec3(0, 1, 0), 0.0f);   // zero length: up
    EXPECT_VEC2_NEAR(target.uvs[1], vec2(5, 0), 1e-5f);         // (x, y) / 2: it faces -Z
    EXPECT_VEC2_NEAR(target.uvs[2], vec2(5, 0), 1e-5f);         // (x, z) / 2: it faces up
    EXPECT_VEC2_NEAR(target.uvs[3], vec2(0, 0), 1e-5f);         // (z, y) / 2: it faces +X
    EXPECT_EQ(target.colours[1], glm::vec4(0.2f, 0.3f, 0.4f, 0.5f));
    EXPECT_EQ(target.indices, (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST(MeshBuilderMesh, IntoMeshMovesTheListsAndAddsTangents) {
    MeshBuilder b(1.0f);
    b.rounded_box({1, 1, 1}, 0.1f);
    // into_mesh takes over the builder's lists, which is why it is called on an rvalue; b is not
    // read again afterwards.
    const eng::Mesh mesh = std::move(b).into_mesh();
    EXPECT_EQ(mesh.positions.size(), 96u);
    EXPECT_EQ(mesh.normals.size(), 96u);
    EXPECT_EQ(mesh.uv0.size(), 96u);
    EXPECT_EQ(mesh.colors.size(), 96u);
    EXPECT_EQ(mesh.tangents.size(), 96u);
    EXPECT_EQ(mesh.indices.size(), 132u);
}

TEST(MeshBuilderMesh, ATangentFailureIsAWarningAndTheMeshStillComes) {
    std::vector<std::string> warnings;
    eng::Log log;
    // The text is copied into a string, since a view need not stay valid once the sink returns.
    log.sink = [&](eng::LogLevel, std::string_view text) { warnings.emplace_back(text); };
    MeshBuilder b(1.0f);
    // The public lists are filled directly because quad, tri and vertex would each add a uv, and
    // this case needs that list empty.
    b.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    b.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    b.colours = {glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f)};
    b.indices = {0, 1, 2}; // no uvs: the tangents cannot be made
    const eng::Mesh mesh = std::move(b).into_mesh(log);
    EXPECT_EQ(mesh.positions.size(), 3u);
    EXPECT_TRUE(mesh.tangents.empty());
    ASSERT_EQ(warnings.size(), 1u);
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // rest of the message free.
    EXPECT_EQ(warnings[0].rfind("mesh tangents: ", 0), 0u) << warnings[0];
}

// The sky dome's gradient and the backdrop mountains: their sizes, the theme table and the
// worked values at the edges of the ring.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ew/terrain/theme_palette.hpp"
#include "visuals/environment/backdrop_ring.hpp"
#include "visuals/environment/sky_dome.hpp"

namespace {

using ew::sky_sun_direction;

// Each case passes one position and checks the colour computed for it. The glow towards the sun
// adds to white and goes above 1, up to 1.22 in red, so the colours must not be clamped.
TEST(SkyDome, ColoursRunFromAWhiteHorizonToTheBlueZenith) {
    struct Case {
        const char* name;
        glm::vec3 position;
        glm::vec4 colour;
    };
    // The sun direction has two components, for world x and z. Scaled by the radius of 300 it
    // gives the point on the horizon below the sun.
    const float sx = sky_sun_direction.x * 300.0f;
    const float sz = sky_sun_direction.y * 300.0f;
    // 165 is 55 % of 300. The last case uses (sz, -sx), which is at a right angle to (sx, sz), so
    // the glow has dropped to nothing there.
    const Case cases[] = {
        {"zenith, straight above the origin: no sun glow", {0.0f, 300.0f, 0.0f}, {0.52f, 0.66f, 0.92f, 1.0f}},
        {"at 55 % of the radius the blue is reached", {0.0f, 165.0f, -250.0f}, {0.52f, 0.66f, 0.92f, 1.0f}},
        {"below the horizon, away from the sun", {-sx, -50.0f, -sz}, {1.0f, 1.0f, 1.0f, 1.0f}},
        {"the horizon towards the sun", {sx, 0.0f, sz}, {1.22f, 1.14f, 1.04f, 1.0f}},
        {"the horizon across the sun", {sz, 0.0f, -sx}, {1.0f, 1.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        const auto colours = ew::sky_dome_vertex_colours({c.position}, sky_sun_direction);
        ASSERT_EQ(colours.size(), 1u);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(colours[0][k], c.colour[k], 1e-5f) << c.name << " channel " << k;
    }
}

TEST(SkyDome, IsALatitudeLongitudeSphereSeenFromInside) {
    const eng::Mesh dome = ew::sky_dome_mesh();
    EXPECT_EQ(dome.colors.size(), dome.positions.size());
    for (const glm::vec3& p : dome.positions)
        EXPECT_NEAR(glm::length(p), 300.0f, 0.01f);
    const eng::StandardMaterial m = ew::sky_dome_material();
    EXPECT_TRUE(m.unlit);
    // The dome is 300 away, beyond the distance of 120 at which the level's fog is complete, so
    // fog would cover it entirely.
    EXPECT_FALSE(m.fog_enabled);
    // The camera is inside the sphere and sees the back of its faces, which culling could remove.
    EXPECT_EQ(m.cull_mode, eng::FaceCull::None);
}

TEST(BackdropRing, ThemesPickTheirSnowLineRidgesAndPeaks) {
    struct Case {
        const char* theme;
        ew::RingShape shape;
    };
    // Names are matched exactly, including case: "Frost" and the unlisted "moon" both get the
    // shape that swamp, ruins and sunken have.
    const Case cases[] = {
        {"hell", {2.0f, 1.0f, 19.0f}},     {"void", {2.0f, 1.0f, 19.0f}},
        {"volcano", {2.0f, 1.0f, 19.0f}},  {"crystal", {2.0f, 1.0f, 19.0f}},
        {"frost", {0.4f, 0.8f, 20.0f}},    {"storm", {0.55f, 0.95f, 22.0f}},
        {"desert", {2.0f, 0.3f, 9.0f}},    {"canyon", {2.0f, 0.3f, 9.0f}},
        {"verdant", {0.75f, 0.7f, 17.0f}}, {"graveyard", {0.75f, 0.7f, 17.0f}},
        {"swamp", {2.0f, 0.6f, 13.0f}},    {"ruins", {2.0f, 0.6f, 13.0f}},
        {"sunken", {2.0f, 0.6f, 13.0f}},   {"Frost", {2.0f, 0.6f, 13.0f}},
        {"moon", {2.0f, 0.6f, 13.0f}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ew::ring_shape(c.theme), c.shape) << c.theme;
}

// The larger half extent sets the apron and the mountains: 10 + 9 = 19 and 10 + 19 = 29. The inner
// radius comes from the smaller one, 7 + 8 = 15. A liquid adds 22 to the start of the mountains,
// 29 to 51.
TEST(BackdropRing, ALiquidPushesTheMountainsOut) {
    const ew::RingRadii dry = ew::ring_radii(10.0f, 7.0f, false);
    const ew::RingRadii wet = ew::ring_radii(10.0f, 7.0f, true);
    EXPECT_FLOAT_EQ(dry.apron_start, 19.0f);
    EXPECT_FLOAT_EQ(dry.mountain_start, 29.0f);
    EXPECT_FLOAT_EQ(wet.mountain_start, 51.0f);
    EXPECT_FLOAT_EQ(dry.outer, 119.0f);
    EXPECT_FLOAT_EQ(dry.inner, 15.0f);
}

TEST(BackdropRing, HasFortyOneRingsOf221VerticesAnd17600FacingUpTriangles) {
    const eng::Mesh ring =
        ew::backdrop_ring_mesh(8.0f, 8.0f, ew::terrain::theme_palette("verdant"), "verdant");
    // 41 rings of 221 vertices make 9061. Between them lie 40 bands of 220 squares with two
    // triangles each, 17600 in all. This is an assertion because the checks below index into the
    // mesh.
    ASSERT_EQ(ring.positions.size(), 9061u);
    EXPECT_EQ(ring.colors.size(), 9061u);
    EXPECT_EQ(ring.normals.size(), 9061u);
    ASSERT_EQ(ring.indices.size(), 17600u * 3u);
    // The last vertex of a ring repeats its first, so the seam is closed.
    EXPECT_NEAR(glm::distance(ring.positions[220], ring.positions[0]), 0.0f, 1e-3f);
    // Seen from above the ground rises towards the mountains: normals point up.
    for (std::size_t v = 0; v < ring.normals.size(); v += 97)
        EXPECT_GT(ring.normals[v].y, 0.0f) << v;
}

TEST(BackdropRing, OnASquareBoardTheInnerRingsKeepTheApronHeight) {
    // hx = hz = 8: the first ring lies at 16, one inside the apron's start at 17, and everything
    // inside 27 is the low apron below the board's edge.
    const eng::Mesh ring = ew::backdrop_ring_mesh(8.0f, 8.0f, ew::terrain::theme_palette("ruins"), "ruins");
    // Counts the vertices the height check has covered. More than three full rings are required
    // below, otherwise the loop could pass having tested almost nothing.
    int apron = 0;
    for (const glm::vec3& p : ring.positions) {
        const float r = std::sqrt(p.x * p.x + p.z * p.z);
        if (r < 27.0f) {
            ++apron;
            EXPECT_GE(p.y, -2.8f) << r;
            EXPECT_LE(p.y, -2.2f) << r;
        }
    }
    EXPECT_GT(apron, 221 * 3);
    EXPECT_NEAR(
        std::sqrt(ring.positions[0].x * ring.positions[0].x + ring.positions[0].z * ring.positions[0].z),
        16.0f, 1e-4f);
}

TEST(BackdropRing, TheOutermostRingLiesAtTheOuterRadius) {
    const ew::RingRadii radii = ew::ring_radii(8.0f, 8.0f, false);
    const eng::Mesh ring = ew::backdrop_ring_mesh(8.0f, 8.0f, ew::terrain::theme_palette("frost"), "frost");
    // Rings are stored from the inside out, 221 vertices each, so this index is the first vertex
    // of the 41st ring.
    const glm::vec3 last = ring.positions[221 * 40];
    EXPECT_NEAR(std::sqrt(last.x * last.x + last.z * last.z), radii.outer, 1e-3f);
}

} // namespace

namespace {

// One corner with everything the renderer reads of it, compared exactly.
using Corner = std::array<float, 10>;

// Gathers position, normal and colour of one vertex. The values are compared bit for bit later, so
// a piece has to copy its vertices and not compute them again.
Corner corner_of(const eng::Mesh& mesh, std::uint32_t v) {
    const glm::vec3 p = mesh.positions[v];
    const glm::vec3 n = mesh.normals[v];
    const glm::vec4 c = mesh.colors[v];
    return {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a};
}

// Resolves the indices, so meshes that number their vertices differently can still be compared.
// The corners keep their order, which means a triangle with flipped winding counts as a different
// one.
std::vector<std::array<Corner, 3>> triangles_of(const eng::Mesh& mesh) {
    std::vector<std::array<Corner, 3>> triangles;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
        triangles.push_back({corner_of(mesh, mesh.indices[t]), corner_of(mesh, mesh.indices[t + 1]),
                             corner_of(mesh, mesh.indices[t + 2])});
    return triangles;
}

TEST(BackdropRing, ThePiecesHoldExactlyTheWholeRingsTrianglesEachInsideItsOwnWedge) {
    struct Case {
        const char* theme;
        float hx;
        float hz;
    };
    // A square board, a wide one and a deep one, so that each half extent is the larger one once.
    const Case cases[] = {{"verdant", 8.0f, 8.0f}, {"frost", 14.0f, 9.0f}, {"volcano", 11.0f, 16.0f}};
    for (const Case& c : cases) {
        const eng::Mesh ring =
            ew::backdrop_ring_mesh(c.hx, c.hz, ew::terrain::theme_palette(c.theme), c.theme);
        const std::vector<eng::Mesh> pieces = ew::backdrop_ring_sectors(ring);
        ASSERT_EQ(pieces.size(), static_cast<std::size_t>(ew::ring_band_count * ew::ring_sector_count))
            << c.theme;

        // Same triangles, same winding, each once: no gap, no overlap, no shading seam.
        std::vector<std::array<Corner, 3>> whole = triangles_of(ring);
        std::vector<std::array<Corner, 3>> cut;
        for (const eng::Mesh& piece : pieces) {
            ASSERT_EQ(piece.normals.size(), piece.positions.size());
            ASSERT_EQ(piece.colors.size(), piece.positions.size());
            ASSERT_EQ(piece.uv0.size(), piece.positions.size());
            const auto triangles = triangles_of(piece);
            cut.insert(cut.end(), triangles.begin(), triangles.end());
        }
        // The pieces list the triangles in another order than the ring does. Sorting both sides
        // leaves only the content to compare, and a triangle missing or present twice still shows.
        std::sort(whole.begin(), whole.end());
        std::sort(cut.begin(), cut.end());
        EXPECT_TRUE(cut == whole) << c.theme;

        // Each piece lies in its own wedge and band, so its bounds leave the rest of the ring out.
        const ew::RingRadii radii =
            ew::ring_radii(c.hx, c.hz, ew::terrain::theme_palette(c.theme).liquid.has_value());
        const float wedge = 2.0f * std::numbers::pi_v<float> / static_cast<float>(ew::ring_sector_count);
        for (int b = 0; b < ew::ring_band_count; ++b) {
            // Rings are spaced by the square of their step, closer together near the board: a ring
            // half-way by number is only a quarter of the way out. The band's two edges are
            // computed with the same rule.
            const float step = static_cast<float>(ew::ring_band_steps) / 40.0f;
            const float r_in = radii.inner + (radii.outer - radii.inner) * (b * step) * (b * step);
            const float r_out =
                radii.inner + (radii.outer - radii.inner) * ((b + 1) * step) * ((b + 1) * step);
            for (int s = 0; s < ew::ring_sector_count; ++s) {
                // Pieces are ordered band by band, with all sectors of a band next to each other.
                const eng::Mesh& piece = pieces[static_cast<std::size_t>(b * ew::ring_sector_count + s)];
                const glm::vec3 mid(std::cos((s + 0.5f) * wedge), 0.0f, std::sin((s + 0.5f) * wedge));
                for (const glm::vec3& p : piece.positions) {
                    const glm::vec3 flat(p.x, 0.0f, p.z);
                    const float r = glm::length(flat);
                    // Both vectors have length 1, so the dot product is the cosine of the angle
                    // between them. Staying at or above the cosine of half a wedge means the point
                    // is no further than that from the wedge's middle. The small tolerance is for
                    // vertices lying exactly on the border.
                    EXPECT_GE(glm::dot(flat / r, mid), std::cos(0.5f * wedge) - 1e-5f) << c.theme << " " << s;
                    EXPECT_GE(r, r_in - 1e-3f) << c.theme << " band " << b;
                    EXPECT_LE(r, r_out + 1e-3f) << c.theme << " band " << b;
                }
            }
        }
    }
}

} // namespace

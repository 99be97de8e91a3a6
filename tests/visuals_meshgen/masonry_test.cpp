// Masonry walls against their worked stones: counts, centres, sizes and colours.

#include <cmath>
#include <map>
#include <string_view>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "geometry_checks.hpp"
#include "visuals/meshgen/stone_hash.hpp"

using ew::MeshBuilder;
using glm::vec3;
using glm::vec4;

namespace {

// Each chamfered box adds 96 vertices: 6 faces and 12 edge strips of 4, and 8 corner triangles of
// 3. Box k of a run that begins at `first` therefore starts at first + k * kBox.
constexpr std::size_t kBox = 96;

// Plain average of one run of vertices. The caller keeps `count` above zero and the run inside
// `points`, since neither is checked here.
vec3 mean_of(const std::vector<vec3>& points, std::size_t first, std::size_t count) {
    vec3 sum(0.0f);
    for (std::size_t i = first; i < first + count; ++i)
        sum += points[i];
    return sum / static_cast<float>(count);
}

// Centre of the box whose vertices start at `first` (a box is symmetric about its centre).
vec3 box_centre(const MeshBuilder& b, std::size_t first) {
    return mean_of(b.positions, first, kBox);
}

// Full size of that box along its own axes: the distance between opposite face centres.
vec3 box_size(const MeshBuilder& b, std::size_t first) {
    // The faces fill the first 24 vertices of a box, in opposite pairs. The chamfer pulls a face's
    // corners in within its plane but leaves the plane in place, so the distance between centres
    // is the full size, even for a turned stone whose axis-aligned bounds would be too large.
    auto face = [&](int k) { return mean_of(b.positions, first + 4 * k, 4); };
    return vec3(glm::distance(face(0), face(1)), glm::distance(face(2), face(3)),
                glm::distance(face(4), face(5)));
}

MeshBuilder worked_block(float alpha = 1.0f) {
    MeshBuilder b(1.0f);
    // The centre height of 0.35 is half of the 0.7 height, so the wall stands on y = 0.
    b.masonry_block({1, 0.7f, 0.6f}, {0, 0.35f, 0}, 2, 0.3f, eng::Color::srgb(0.5f, 0.5f, 0.5f, alpha), 11);
    return b;
}

MeshBuilder worked_ring(std::uint32_t courses = 2, std::uint32_t stones = 6) {
    MeshBuilder b(1.0f);
    b.masonry_ring(1.0f, 0.5f, 0.8f, courses, stones, 0.1f, eng::Color::srgb(0.6f, 0.5f, 0.4f), 8);
    return b;
}

} // namespace

// Two thousand draws must stay within 0 to 1 and come within 0.01 of both ends, so a hash squeezed
// into part of the range fails. After that each argument is changed alone against one base value.
TEST(StoneHash, ValuesLieInTheUnitRangeAndDependOnEveryInput) {
    float lo = 1.0f;
    float hi = 0.0f;
    for (std::uint32_t g = 0; g < 2000; ++g) {
        const float v = ew::stone_hash(7, ew::StoneField::brightness, g);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    const float base = ew::stone_hash(7, ew::StoneField::tint, 3);
    EXPECT_NE(base, ew::stone_hash(8, ew::StoneField::tint, 3));
    EXPECT_NE(base, ew::stone_hash(7, ew::StoneField::moss, 3));
    EXPECT_NE(base, ew::stone_hash(7, ew::StoneField::tint, 4));
}

TEST(MasonryBlock, WorkedWallHasItsCoreStonesAndColours) {
    const MeshBuilder b = worked_block();
    expect_consistent(b);
    ASSERT_EQ(b.positions.size(), 17 * kBox); // the core and 16 stones

    // sRGB 0.5 is about 0.21404 in linear light, so the core is darker than the colour passed in.
    EXPECT_VEC4_NEAR(b.colours[0], vec4(0.16404f, 0.16404f, 0.16404f, 1.0f), 1e-5f);
    EXPECT_EQ(b.colour, b.colours[0]); // the darkened colour stays current
    const Bounds core = bounds_of(b.positions, 0, kBox);
    // The core is drawn in by 0.03 on each of the four sides (0.5 to 0.47, 0.3 to 0.27) but keeps
    // the full height from 0 to 0.7.
    EXPECT_VEC3_NEAR(core.min, vec3(-0.47f, 0.0f, -0.27f), 1e-5f);
    EXPECT_VEC3_NEAR(core.max, vec3(0.47f, 0.7f, 0.27f), 1e-5f);

    // Three stones share the front's length of 1, so the first centre is at -0.5 + 1/6 = -0.33333.
    // Its height is half of a 0.35 course, and its z is the wall's nominal face at 0.6 / 2.
    EXPECT_VEC3_NEAR(box_centre(b, kBox), vec3(-0.33333f, 0.175f, 0.3f), 1e-4f);
    // A grey wall still gives a stone with more green than red or blue, so the variation is in hue
    // as well as brightness.
    EXPECT_VEC4_NEAR(b.colours[kBox], vec4(0.18344f, 0.20168f, 0.18344f, 1.0f), 1e-5f);

    // Stones per (course, side): front +z, right +x, back -z, left -x.
    std::map<std::pair<int, int>, int> counts;
    // Box 0 is the core, so the stones start at 1.
    for (std::size_t s = 1; s < 17; ++s) {
        const vec3 c = box_centre(b, s * kBox);
        const int course = c.y < 0.35f ? 0 : 1;
        // The tests run in order and the left side is what remains. Front and back stones have
        // centres near z = ±0.3 and side stones near x = ±0.5, so limits just inside those planes
        // keep the sides apart.
        const int side = c.z > 0.29f ? 0 : c.x > 0.49f ? 1 : c.z < -0.29f ? 2 : 3;
        ++counts[{course, side}];
    }
    // The lower course has 3 + 2 + 3 + 2 = 10 stones and the upper one fewer on each side, which
    // makes 6 and 16 in all. Comparing whole maps also catches a stone counted under an unexpected
    // key.
    const std::map<std::pair<int, int>, int> expected = {{{0, 0}, 3}, {{0, 1}, 2}, {{0, 2}, 3}, {{0, 3}, 2},
                                                         {{1, 0}, 2}, {{1, 1}, 1}, {{1, 2}, 2}, {{1, 3}, 1}};
    EXPECT_EQ(counts, expected);
}

TEST(MasonryBlock, StonesAreOpaqueWhateverTheWallsAlpha) {
    const MeshBuilder b = worked_block(0.5f);
    EXPECT_EQ(b.colours[0].w, 0.5f);
    // Starting at kBox skips the core, which alone keeps the wall's alpha of 0.5.
    for (std::size_t i = kBox; i < b.colours.size(); ++i)
        ASSERT_EQ(b.colours[i].w, 1.0f) << "vertex " << i;
}

TEST(MasonryRing, WorkedRingHasItsCoreAndStones) {
    const MeshBuilder b = worked_ring();
    expect_consistent(b);
    // Twelve segments are two for each of the six stones, and the band has 2 * (12 + 1) = 26
    // vertices because the seam is doubled.
    constexpr std::size_t core = 26; // a 12-segment lathe band
    ASSERT_EQ(b.positions.size(), core + 12 * kBox);
    const Bounds c = bounds_of(b.positions, 0, core);
    // The core's radius is 0.045 less than the ring's radius of 1, so the stones stand out from
    // it.
    EXPECT_NEAR(c.max.x, 0.955f, 1e-5f);
    EXPECT_NEAR(c.min.y, 0.5f, 1e-6f);
    EXPECT_NEAR(c.max.y, 1.3f, 1e-6f);
    EXPECT_VEC4_NEAR(b.colours[0], vec4(0.24942f, 0.16759f, 0.10403f, 1.0f), 1e-5f);

    // The centre lies at radius 1, and y is 0.5 plus half of a 0.4 course. The small negative z is
    // a turn of about 3 degrees from the +X axis.
    EXPECT_VEC3_NEAR(box_centre(b, core), vec3(0.9983f, 0.7f, -0.0576f), 1e-4f);
    // The length 1.0222 is just under the arc 2π / 6 = 1.0472, and the height 0.3683 is under the
    // course's 0.4, which leaves room for joints.
    EXPECT_VEC3_NEAR(box_size(b, core), vec3(1.0222f, 0.3683f, 0.1057f), 1e-4f);
    EXPECT_VEC4_NEAR(b.colours[core], vec4(0.26959f, 0.18746f, 0.11245f, 1.0f), 1e-5f);
    // Six stones on is the first of the upper course. It sits near 30.6 degrees, about half of the
    // 60 degree spacing, so the vertical joints are staggered between courses.
    EXPECT_VEC3_NEAR(box_centre(b, core + 6 * kBox), vec3(0.8610f, 1.1f, 0.5087f), 1e-4f);
}

TEST(Masonry, NoCoursesOrNoStonesLeaveOnlyTheCore) {
    EXPECT_EQ(worked_ring(0, 6).positions.size(), 26u);
    // Triangles are checked here and not vertices, because the band's count of 2(N + 1) does not
    // fall to zero at N = 0.
    EXPECT_TRUE(worked_ring(2, 0).indices.empty()); // a core of no segments, and no stones
    MeshBuilder block(1.0f);
    block.masonry_block({1, 0.7f, 0.6f}, {0, 0.35f, 0}, 0, 0.3f, eng::Color::white(), 11);
    EXPECT_EQ(block.positions.size(), kBox);
}

TEST(Masonry, TheSameCallGivesTheSameWall) {
    const MeshBuilder a = worked_ring();
    const MeshBuilder b = worked_ring();
    // The comparison is exact, with no tolerance: the variation between stones must come from the
    // arguments alone.
    EXPECT_EQ(a.positions, b.positions);
    EXPECT_EQ(a.colours, b.colours);
    EXPECT_EQ(worked_block().positions, worked_block().positions);
    EXPECT_EQ(worked_block().colours, worked_block().colours);
}

TEST(Masonry, PlainStonesAreSharpBoxesOfTheSameStonesColoursAndExtent) {
    struct Case {
        const char* wall;
        MeshBuilder (*build)(bool plain);
    };
    // Lambdas without captures convert to the plain function pointer in Case. Each sets
    // plain_stones before it builds the wall, since the flag has to be in place when the stones
    // are added.
    const Case cases[] = {
        {"ring",
         [](bool plain) {
             MeshBuilder b(1.0f);
             b.plain_stones = plain;
             b.masonry_ring(1.0f, 0.5f, 0.8f, 2, 6, 0.1f, eng::Color::srgb(0.6f, 0.5f, 0.4f), 8);
             return b;
         }},
        {"block",
         [](bool plain) {
             MeshBuilder b(1.0f);
             b.plain_stones = plain;
             b.masonry_block({1, 0.7f, 0.6f}, {0, 0.35f, 0}, 2, 0.3f, eng::Color::srgb(0.5f, 0.5f, 0.5f), 11);
             return b;
         }},
    };
    // A sharp box has only its 6 faces of 4 vertices, with no strips or corner triangles.
    constexpr std::size_t kSharp = 24;
    for (const Case& c : cases) {
        const MeshBuilder worked = c.build(false);
        const MeshBuilder plain = c.build(true);
        expect_consistent(plain);
        // The core is the same shape either way; the stones follow it.
        const std::size_t core =
            c.wall == std::string_view("ring") ? worked.positions.size() - 12 * kBox : kBox;
        // This gives 12 stones for the ring and 16 for the block.
        const std::size_t stones = (worked.positions.size() - core) / kBox;
        // This has to hold before the colours are read, because the loop below indexes both lists
        // by stone number with different strides, 24 and 96.
        ASSERT_EQ(plain.positions.size(), core + stones * kSharp) << c.wall;
        for (std::size_t k = 0; k < stones; ++k)
            EXPECT_EQ(plain.colours[core + k * kSharp], worked.colours[core + k * kBox])
                << c.wall << " stone " << k;
        // The limits start far outside the walls, so the first vertex replaces them all.
        vec3 lo_w(1e9f), hi_w(-1e9f), lo_p(1e9f), hi_p(-1e9f);
        for (const vec3& p : worked.positions) {
            lo_w = glm::min(lo_w, p);
            hi_w = glm::max(hi_w, p);
        }
        for (const vec3& p : plain.positions) {
            lo_p = glm::min(lo_p, p);
            hi_p = glm::max(hi_p, p);
        }
        // Turned stones' sharp corners reach past the chamfered ones by at most the chamfer.
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(lo_w[k], lo_p[k], 0.012f) << c.wall;
            EXPECT_NEAR(hi_w[k], hi_p[k], 0.012f) << c.wall;
        }
    }
}

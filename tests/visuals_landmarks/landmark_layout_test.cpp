// The keep's and the gate's jittered numbers, checked against hand-worked values.

#include <cmath>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "visuals/landmarks/gate_layout.hpp"
#include "visuals/landmarks/keep_layout.hpp"

namespace ew::visuals::landmarks {
namespace {

// Matches expected values written to five decimals; tables with four decimals pass 1e-4 instead.
constexpr float tol = 5e-5f;
constexpr float degree = 3.14159265358979f / 180.0f;

void expect_near(glm::vec3 got, glm::vec3 want, float eps = tol) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

// The expected value is in x, y, z, w order, while glm's quaternion constructor takes w first.
// Components are compared directly, so the negated quaternion fails although it is the same
// rotation.
void expect_near(glm::quat got, glm::vec4 want_xyzw) {
    EXPECT_NEAR(got.x, want_xyzw.x, tol);
    EXPECT_NEAR(got.y, want_xyzw.y, tol);
    EXPECT_NEAR(got.z, want_xyzw.z, tol);
    EXPECT_NEAR(got.w, want_xyzw.w, tol);
}

TEST(KeepLayout, BoulderShadesFromMortarGreyToBlack) {
    struct Case {
        std::uint32_t k;
        float darkening;
        glm::vec3 linear;
    };
    const Case cases[] = {
        {0, 0.0942f, {0.0028f, 0.0025f, 0.0023f}}, // almost black
        {1, 0.1499f, {0.0f, 0.0f, 0.0f}},          // past mortar grey's luminance
        {2, 0.0733f, {0.0258f, 0.0229f, 0.0216f}},
    };
    for (const Case& c : cases) {
        const KeepBoulder b = keep_boulder(c.k);
        EXPECT_NEAR(b.darkening, c.darkening, 1e-4f) << c.k;
        // Darkening is applied to the mortar grey, and the channels stop at 0 instead of going
        // negative, as boulder 1 shows.
        const eng::Color shade = eng::darker(keep_mortar_grey(), b.darkening);
        expect_near({shade.r, shade.g, shade.b}, c.linear, 1e-4f);
    }
    const KeepBoulder b0 = keep_boulder(0);
    expect_near(b0.at.translation, {1.21975f, 0.04f, 0.33403f});
    expect_near(b0.size, {0.28022f, 0.21131f, 0.24248f});
    expect_near(b0.at.rotation, {-0.08815f, 0.99513f, 0.03486f, 0.02693f});
}

TEST(KeepLayout, RoundTowerStoneCounts) {
    struct Case {
        float height, radius;
        std::uint32_t courses, stones;
    };
    const Case cases[] = {
        {1.0f, 0.22f, 12, 13}, // corner towers
        {0.4f, 0.13f, 5, 8},   // turrets
        {0.72f, 0.27f, 8, 15}, // the top tower
        {0.2f, 0.22f, 3, 13},  // a short tower still gets three courses
        {1.0f, 0.05f, 12, 8},  // a thin one still gets eight stones around
    };
    for (const Case& c : cases) {
        // Courses follow from the height and stones from the radius, separately: the two rows with
        // height 1.0 both have 12 courses, and the two with radius 0.22 both have 13 stones. The
        // last two rows hit the minimums of 3 and 8.
        const RingCounts n = round_tower_counts(c.height, c.radius);
        EXPECT_EQ(n.courses, c.courses) << c.height;
        EXPECT_EQ(n.stones, c.stones) << c.radius;
    }
}

TEST(KeepLayout, PennantIsCutUpTowardItsTip) {
    // The edge is flat at -0.4 up to x = 0.462, then rises in a straight line to -0.26 at 0.66. At
    // 0.495 it has covered a sixth of that run: -0.4 + 0.14 / 6 = -0.37667.
    const std::pair<float, float> cases[] = {
        {0.0f, -0.4f}, {0.462f, -0.4f}, {0.495f, -0.37667f}, {0.5775f, -0.31833f}, {0.66f, -0.26f}};
    for (const auto& [x, y] : cases)
        EXPECT_NEAR(pennant_edge(x), y, tol) << x;
}

TEST(GateLayout, CracksOfTheFirstGate) {
    const std::vector<BeamSpec> cracks = gate_cracks(0);
    EXPECT_EQ(cracks.size(), 43u);
    expect_near(cracks[0].from, {0.2278f, 0.226f, 0.103f}, 1e-4f);
    expect_near(cracks[0].to, {0.34216f, 0.226f, 0.18016f});
    EXPECT_NEAR(cracks[0].width, 0.02245f, tol);
    for (const BeamSpec& b : cracks) {
        EXPECT_GE(b.width, 0.0052f - 1e-6f);
        EXPECT_LE(b.width, 0.0225f);
        EXPECT_LE(std::hypot(b.to.x, b.to.z), 1.22f + 1e-5f);
    }
    // Every crack ends past radius 1.15: the end of one is followed by the start of the next,
    // back near the centre stone.
    for (std::size_t i = 0; i < cracks.size(); ++i) {
        // The segments of all cracks sit in one flat list with no marker between them, so a
        // crack's end is found from the next segment starting within 0.3 of the centre. The final
        // segment has no successor and counts as an end.
        const bool last =
            i + 1 == cracks.size() || std::hypot(cracks[i + 1].from.x, cracks[i + 1].from.z) < 0.3f;
        if (last) {
            EXPECT_GE(std::hypot(cracks[i].to.x, cracks[i].to.z), 1.15f) << i;
        }
    }
}

TEST(GateLayout, ShardsLeaveThePortalSideOpen) {
    // The count holds for 32 gates, so the jitter may move and size shards but not add or drop
    // one.
    for (std::uint32_t g = 0; g < 32; ++g)
        EXPECT_EQ(gate_shards(g).size(), 18u) << g;
    const std::vector<Shard> shards = gate_shards(0);
    EXPECT_NEAR(shards[0].size, 0.49733f, tol);
    expect_near(shards[0].at.translation, {0.99744f, 0.0f, 0.86459f});
    expect_near(shards[0].at.rotation, {-0.20507f, 0.9036f, 0.04607f, 0.37328f});
    // Shard 2 of a cluster stands further out and a little to the side.
    const glm::vec3 radial = glm::normalize(shards[0].at.translation);
    const glm::vec3 p = shards[2].at.translation;
    // Shard 0 stands 1.32 from the centre, so shard 2 is 0.12 further out along the same
    // direction. Subtracting that radial part leaves the sideways offset, 0.13.
    EXPECT_NEAR(glm::dot(p, radial), 1.44f, tol);
    EXPECT_NEAR(glm::length(p - glm::dot(p, radial) * radial), 0.13f, tol);
}

TEST(GateLayout, OrbitStonesOfTheFirstGate) {
    const OrbitStone s0 = gate_orbit_stone(0, 0);
    EXPECT_NEAR(s0.size, 0.14308f, tol);
    // Stone 0 starts on the x axis, so its x of 1.34527 is also its horizontal distance from the
    // centre.
    expect_near(s0.position, {1.34527f, -0.11445f, 0.0f});
    EXPECT_NEAR(s0.bob_speed, 0.81935f, tol);
    const OrbitStone s1 = gate_orbit_stone(0, 1);
    EXPECT_NEAR(s1.size, 0.12072f, tol);
    EXPECT_EQ(s1.bob_phase, 1.0f);
}

TEST(GateLayout, HornsCurlOverThePortal) {
    // The side changes just the sign of x; heights and depths are the same for both horns.
    for (const float side : {-1.0f, 1.0f}) {
        const auto p = curved_horn_points(side);
        expect_near(p[0], {side * 0.95f, 0.18f, 0.0f});
        expect_near(p[8], {side * 0.37385f, 2.03032f, 0.02286f});
        expect_near(p[9], {side * 0.27422f, 1.99677f, 0.00706f});
        // Point 8 is the peak and point 9 hangs lower, at 1.99677 against 2.03032, while x keeps
        // moving inward: that is the curl.
        for (const glm::vec3& q : p)
            EXPECT_LE(q.y, p[8].y);
    }
    const auto left = curved_horn_points(-1.0f);
    const std::vector<BeamSpec> beams = horn_beams(left, 0.44f, 2); // gate 0's left horn
    ASSERT_EQ(beams.size(), 15u);                                   // nine segments, six spikes
    EXPECT_NEAR(beams[0].width, 0.40833f, tol);
    EXPECT_NEAR(beams[0].depth, 0.8f * beams[0].width, 1e-6f);
    // A segment starts 0.02 before its horn point, here (-0.95, 0.18, 0), so neighbouring beams
    // overlap at the bend.
    expect_near(beams[0].from, {-0.95124f, 0.16006f, -0.0009f});
    expect_near(beams[0].to, {-0.9261f, 0.56363f, 0.01726f});
    // Spikes leave the horn from points 2, 3, 4, 5, 7 and 8.
    std::vector<std::size_t> spiked;
    // Spikes start exactly on a horn point, while segments start a little before one, so exact
    // equality picks out the spikes alone.
    for (const BeamSpec& b : beams)
        for (std::size_t i = 0; i < left.size(); ++i)
            if (b.from == left[i])
                spiked.push_back(i);
    EXPECT_EQ(spiked, (std::vector<std::size_t>{2, 3, 4, 5, 7, 8}));
    // One point makes no segment, so the result is empty.
    EXPECT_TRUE(horn_beams(std::span(left).first(1), 0.44f, 2).empty());
}

TEST(GateLayout, FlagstonesLeaveGapsAndStagger) {
    const Flagstone first = gate_flagstone(0, 0, 0);
    EXPECT_NEAR(first.height, 0.21938f, tol);
    // The stone spans 36.8 degrees centred on 20, which is a 40-degree slot with a gap of 1.6 at
    // each end.
    EXPECT_NEAR(first.from_angle / degree, 1.6f, 1e-3f);
    EXPECT_NEAR(first.to_angle / degree, 38.4f, 1e-3f);
    // Raising the second argument shifts the start by about 12.29 degrees, so the joints do not
    // line up.
    EXPECT_NEAR(gate_flagstone(0, 1, 0).from_angle / degree, 13.886f, 1e-3f);
}

} // namespace
} // namespace ew::visuals::landmarks

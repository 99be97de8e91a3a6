// The blocked-cell dressing plan: weighted picks, rings around pools, draw counts per piece
// and per cloud, and the same plan for the same level.

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "visuals/flora/flora_placement.hpp"
#include "visuals/flora/flora_random.hpp"

using namespace ew::flora;
using glm::vec3;

namespace {

// The centres lie at height 0.3, the same as the ground kFlat reports everywhere, so the expected
// heights below are plain offsets from 0.3.
const std::vector<vec3> kCentres = {{0.5f, 0.3f, 0.5f}, {-1.5f, 0.3f, 2.5f}, {3.5f, 0.3f, -0.5f}};
const auto kFlat = [](float, float) { return 0.3f; };

// Compares floats exactly on purpose: the same level must repeat the same draws and so the same
// bits.
bool same(const FloraPlacement& a, const FloraPlacement& b) {
    return a.entry == b.entry && a.translation == b.translation && a.yaw == b.yaw && a.scale == b.scale;
}

} // namespace

TEST(FloraPick, LandingOnACumulativeWeightChoosesThatEntry) {
    // The weights add up to 3, 4.5 and 6.5. A pick equal to a sum stays with that entry, and one
    // beyond the total chooses nothing. The result is the index in this list, not the first member
    // of the entry.
    const FloraWeight entries[] = {{0, 3.0f}, {0, 1.5f}, {1, 2.0f}};
    const std::pair<float, std::optional<std::uint32_t>> cases[] = {
        {0.0f, 0u}, {3.0f, 0u}, {3.01f, 1u}, {4.5f, 1u}, {6.5f, 2u}, {6.51f, std::nullopt}};
    for (auto [pick, expected] : cases) {
        EXPECT_EQ(pick_weighted(entries, pick), expected) << pick;
    }
}

TEST(FloraPlacementPlan, ThreePiecesPerCellSeatedOnTheGroundAndRepeatable) {
    const FloraWeight boulders[] = {{0, 3.0f}, {0, 1.0f}, {0, 2.0f}};
    const auto a = place_flora(kCentres, boulders, 2.0f, false, 4, kFlat);
    const auto b = place_flora(kCentres, boulders, 2.0f, false, 4, kFlat);
    ASSERT_EQ(a.size(), 9u);
    ASSERT_EQ(b.size(), 9u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_TRUE(same(a[i], b[i]));
        // Pieces come out cell by cell, three to each, so i / 3 is the cell's index.
        const vec3 c = kCentres[i / 3];
        EXPECT_LE(glm::length(glm::vec2(a[i].translation.x - c.x, a[i].translation.z - c.z)),
                  0.32f * 2.0f + 1e-5f);
        // Pieces sit 0.04 below the ground, 0.3 - 0.04, so their undersides don't show on uneven
        // terrain.
        EXPECT_FLOAT_EQ(a[i].translation.y, 0.26f);
        EXPECT_GE(a[i].scale, 0.8f);
        EXPECT_LE(a[i].scale, 1.2f);
    }
    const auto other = place_flora(kCentres, boulders, 2.0f, false, 5, kFlat);
    EXPECT_FALSE(same(a[0], other[0]));
    EXPECT_TRUE(place_flora({}, boulders, 2.0f, false, 4, kFlat).empty());
}

TEST(FloraPlacementPlan, PoolLevelsRingTheWaterAndFloatThePads) {
    const FloraWeight swamp[] = {{0, 3.0f}, {1, 2.0f}, {0, 0.5f}};
    // Twenty cells at one point give enough pieces to see both kinds and let every distance be
    // measured from the same centre.
    const auto plan = place_flora(std::vector<vec3>(20, vec3(1.0f, 0.3f, 1.0f)), swamp, 1.0f, true, 9, kFlat);
    bool saw_pad = false, saw_ground = false;
    for (const FloraPlacement& p : plan) {
        const float d = glm::length(glm::vec2(p.translation.x - 1.0f, p.translation.z - 1.0f));
        // Entry 1 is the one marked 1 in the weights: a pad, which floats at a fixed height and
        // ignores the ground. The others start at 0.336, just outside the 0.32 that pads may
        // reach.
        if (p.entry == 1) {
            saw_pad = true;
            EXPECT_EQ(p.translation.y, 0.09f);
            EXPECT_LE(d, 0.32f + 1e-5f);
        } else {
            saw_ground = true;
            EXPECT_GE(d, 0.336f - 1e-5f);
            EXPECT_LE(d, 0.42f + 1e-5f);
        }
    }
    EXPECT_TRUE(saw_pad && saw_ground);
}

TEST(FloraPlacementPlan, EveryPlacedPieceTakesFiveDraws) {
    const FloraWeight one[] = {{0, 1.0f}};
    const std::vector<vec3> centre = {{0, 0.3f, 0}};
    const auto plan = place_flora(centre, one, 1.0f, false, 2, kFlat);
    ASSERT_EQ(plan.size(), 3u);
    // Must be seeded exactly as place_flora seeds itself for level 2, or the replay follows
    // another sequence.
    Wyrand g{2 * 0x2545F491ull + 29u};
    for (int i = 0; i < 5 + 1; ++i) { // the first piece, then the second one's pick
        g.next_unit();
    }
    // Angle and distance are separate statements because their order matters: the angle takes the
    // first draw after the pick.
    const float angle = 2.0f * 3.14159265f * g.next_unit(); // the second piece's angle
    const float distance = 0.32f * g.next_unit();
    EXPECT_NEAR(plan[1].translation.x, distance * std::cos(angle), 1e-5f);
    EXPECT_NEAR(plan[1].translation.z, distance * std::sin(angle), 1e-5f);
}

TEST(CloudPlan, CloudsHangBelowTheBoardAndSkippedCellsTakeOneDraw) {
    const std::vector<vec3> centres(40, vec3(2.0f, 0.3f, -1.0f));
    const auto clouds = place_clouds(centres, 3);
    // With the 0.45 threshold below about 18 of 40 cells should get a cloud, so having none or all
    // would mean the draw is not used.
    EXPECT_GT(clouds.size(), 0u);
    EXPECT_LT(clouds.size(), centres.size());
    for (const CloudPlacement& c : clouds) {
        EXPECT_LT(c.puff, 3u);
        EXPECT_LE(c.translation.y, -1.6f);
        EXPECT_GE(c.translation.y, -2.8f);
        EXPECT_LE(std::fabs(c.translation.x - 2.0f), 0.6f);
        EXPECT_GE(c.rate, 0.1f);
        EXPECT_LE(c.rate, 0.2f);
    }
    // Replaying the draws: one for a skipped cell, nine for a placed one.
    Wyrand g{3 * 0x12345679ull + 41u};
    std::size_t placed = 0;
    for (std::size_t i = 0; i < centres.size(); ++i) {
        if (g.next_unit() > 0.45f) {
            continue;
        }
        // After the threshold draw come three draws, the puff's and four more, which makes nine. A
        // wrong count would misalign every later cell, so the puffs and the final total would stop
        // matching.
        g.next_unit(), g.next_unit(), g.next_unit();
        EXPECT_EQ(g.below(3), clouds[placed].puff);
        for (int k = 0; k < 4; ++k) {
            g.next_unit();
        }
        ++placed;
    }
    EXPECT_EQ(placed, clouds.size());
}

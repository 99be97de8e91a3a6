#include <gtest/gtest.h>

#include <cmath>

#include "ew/terrain/surface_features.hpp"

namespace ew::terrain {
namespace {

// Points of a small patch of ground, both sides of zero.
template <typename Fn>
void for_patch(float step, Fn&& fn) {
    for (float x = -1.5f; x < 1.5f; x += step)
        for (float z = -1.5f; z < 1.5f; z += step)
            fn(x, z);
}

TEST(ScatterDiscs, DensityIsTheShareOfCellsHoldingADisc) {
    int empty_hits = 0, full_hits = 0, points = 0;
    for_patch(0.05f, [&](float x, float z) {
        ++points;
        empty_hits += scatter_discs(x, z, 0.3f, 0.0f, 0.1f, 0.14f, 5).hit ? 1 : 0;
        // A disc in every cell whose radius exceeds the cell's diagonal covers every point.
        full_hits += scatter_discs(x, z, 0.3f, 1.0f, 0.43f, 0.43f, 5).hit ? 1 : 0;
    });
    EXPECT_EQ(empty_hits, 0);
    EXPECT_EQ(full_hits, points);
}

TEST(ScatterDiscs, AHitLiesInsideItsRadiusAndPicksInTheUnitRange) {
    int hits = 0;
    for_patch(0.013f, [&](float x, float z) {
        const DiscHit h = scatter_discs(x, z, 0.2f, 0.5f, 0.02f, 0.08f, 11);
        if (!h.hit)
            return;
        ++hits;
        EXPECT_LT(h.distance, h.radius);
        EXPECT_GE(h.radius, 0.02f);
        EXPECT_LE(h.radius, 0.08f);
        EXPECT_GE(h.pick, 0.0f);
        EXPECT_LE(h.pick, 1.0f);
    });
    EXPECT_GT(hits, 100);
}

TEST(ScatterDiscs, NegativeCoordinatesUseTheFloorCell) {
    // Huge discs in every cell all cover the point, so the last candidate cell (gx + 1, gz + 1)
    // wins, and its random radius tells which cell that was: with cell 1 the point -0.01 lies
    // in cell -1 like -0.99, not in cell 0 like +0.01.
    const auto last_cell_radius = [](float x, std::uint32_t seed) {
        return scatter_discs(x, 0.5f, 1.0f, 1.0f, 100.0f, 200.0f, seed).radius;
    };
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        EXPECT_EQ(last_cell_radius(-0.01f, seed), last_cell_radius(-0.99f, seed)) << seed;
        EXPECT_NE(last_cell_radius(-0.01f, seed), last_cell_radius(0.01f, seed)) << seed;
    }
}

TEST(CellNoise, NearestIsNeverFartherThanSecondAndUFollowsTheNearestPoint) {
    for_patch(0.021f, [&](float x, float z) {
        const CellSample s = cell_noise(x, z, 0.3f, 241);
        EXPECT_LE(s.f1, s.f2);
        EXPECT_GE(s.u, 0.0f);
        EXPECT_LE(s.u, 1.0f);
        // A nudge that keeps the same nearest point keeps u.
        const CellSample t = cell_noise(x + 1e-4f, z, 0.3f, 241);
        if (s.f2 - s.f1 > 1e-3f) {
            EXPECT_EQ(s.u, t.u) << x << "," << z;
        }
    });
    // The same inputs always give the same sample.
    const CellSample a = cell_noise(0.77f, -1.3f, 0.42f, 9), b = cell_noise(0.77f, -1.3f, 0.42f, 9);
    EXPECT_EQ(a.f1, b.f1);
    EXPECT_EQ(a.f2, b.f2);
    EXPECT_EQ(a.u, b.u);
}

TEST(ScatterPebbles, AmountAtOrBelowTheThresholdChangesNothing) {
    for_patch(0.01f, [&](float x, float z) {
        Rgb c{0.3f, 0.4f, 0.5f};
        float h = 0.7f;
        scatter_pebbles(c, h, x, z, Rgb{0.5f, 0.5f, 0.5f}, 0.01f);
        ASSERT_EQ(c, (Rgb{0.3f, 0.4f, 0.5f}));
        ASSERT_EQ(h, 0.7f);
    });
}

TEST(ScatterPebbles, FullAmountFillsAboutTheStatedShareOfCells) {
    // With discs three cells wide, a point is missed only when none of its nine cells holds
    // one: (1 - density)^9 of the points, for the pebble layers' cells, densities and seeds.
    struct Layer {
        float cell, density;
        std::uint32_t seed;
    } layers[] = {{0.09f, 0.45f, 31}, {0.2f, 0.22f, 37}};
    for (const Layer& l : layers) {
        int missed = 0, points = 0;
        for (int i = 0; i < 60; ++i) {
            for (int j = 0; j < 60; ++j) {
                ++points;
                const float x = (i * 3 + 0.5f) * l.cell, z = (j * 3 + 0.5f) * l.cell;
                missed += scatter_discs(x, z, l.cell, l.density, 3 * l.cell, 3 * l.cell, l.seed).hit ? 0 : 1;
            }
        }
        EXPECT_NEAR(missed / float(points), std::pow(1.0f - l.density, 9.0f), 0.02f) << l.seed;
    }
}

TEST(ScatterStones, StoneCoverAndRimDarkening) {
    // Every cell holds a stone of radius 0.1 exactly (rmin = rmax).
    int inner = 0, rim = 0;
    for_patch(0.0071f, [&](float x, float z) {
        const DiscHit h = scatter_discs(x, z, 0.5f, 1.0f, 0.1f, 0.1f, 3);
        if (!h.hit)
            return;
        const Rgb ground{0.2f, 0.6f, 0.4f};
        Rgb c = ground;
        float relief = 0.0f;
        scatter_stones(c, relief, x, z, Rgb{0.5f, 0.5f, 0.5f}, 0.5f, 1.0f, 0.1f, 0.1f, 3);
        if (h.distance <= 0.82f * h.radius) {
            ++inner; // the stone fully replaces the ground: a grey colour
            EXPECT_NEAR(c.r, c.g, 1e-5f);
            EXPECT_NEAR(c.g, c.b, 1e-5f);
        } else if (h.distance >= 0.95f * h.radius) {
            ++rim; // the ground shows through, darkened by 29 % to 35 %
            const float k = c.g / ground.g;
            EXPECT_GE(k, 0.65f - 1e-5f);
            EXPECT_LE(k, 0.71f + 1e-5f);
            EXPECT_NEAR(c.r / ground.r, k, 1e-5f);
        }
    });
    EXPECT_GT(inner, 50);
    EXPECT_GT(rim, 5);
}

} // namespace
} // namespace ew::terrain

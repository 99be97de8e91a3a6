#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "ew/terrain/value_noise.hpp"

namespace ew::terrain {
namespace {

// Prints a float to eight significant digits, the way the reference values are written.
std::string digits8(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.8g", static_cast<double>(v));
    return buf;
}

struct NoiseCase {
    const char* name;
    float x, y;
    std::int32_t period;
    std::uint32_t seed;
    const char* expected;
};

TEST(ValueNoise, ReferenceValues) {
    const NoiseCase cases[] = {
        {"origin hashes to zero", 0.0f, 0.0f, 4, 0, "0"},
        {"cell centre", 0.5f, 0.5f, 4, 0, "0.41111621"},
        {"off-centre", 1.25f, 2.75f, 8, 913, "0.79427332"},
        {"negative x continues the lattice", -0.3f, 5.6f, 4, 7, "0.62448221"},
        {"integer corner", 3.0f, 1.0f, 4, 1, "0.053921107"},
        {"one period further", 7.0f, 1.0f, 4, 1, "0.053921107"},
        {"world period", 10.5f, 20.25f, 65536, 7, "0.48183143"},
        {"period 1 at a corner", 2.0f, 9.0f, 1, 5, "0.39813814"},
        {"period 1 anywhere", 0.7f, 0.2f, 1, 5, "0.39813814"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(digits8(value_noise(c.x, c.y, c.period, c.seed)), c.expected) << c.name;
}

TEST(ValueNoise, FractalSumsAndHashReferenceValues) {
    EXPECT_EQ(digits8(tileable_fbm(0.3f, 0.7f, 24, 3, 913)), "0.57060862");
    EXPECT_EQ(digits8(tileable_fbm(0.3f, 0.7f, 4, 5, 131)), "0.33061016");
    EXPECT_EQ(digits8(world_fbm(1.2f, 3.4f, 3, 7)), "0.33088973");
    EXPECT_EQ(digits8(lattice_hash(2, 5, 0x92157D79u)), "0.58227998");
}

TEST(ValueNoise, ZeroAtTheOriginForAnyPeriod) {
    for (std::int32_t period : {1, 2, 7, 64, 65536})
        EXPECT_EQ(value_noise(0.0f, 0.0f, period, 0), 0.0f) << period;
}

TEST(ValueNoise, WholePeriodShiftsRepeatAlsoBelowZero) {
    const float points[][2] = {{0.375f, 0.625f}, {-2.75f, 1.125f}, {-0.25f, -3.5f}, {5.5f, -7.75f}};
    for (const auto& p : points) {
        const float here = value_noise(p[0], p[1], 4, 913);
        EXPECT_EQ(value_noise(p[0] + 4.0f, p[1], 4, 913), here) << p[0] << "," << p[1];
        EXPECT_EQ(value_noise(p[0], p[1] - 8.0f, 4, 913), here) << p[0] << "," << p[1];
    }
}

TEST(ValueNoise, ResultsStayInTheUnitRange) {
    for (int i = -200; i <= 200; ++i) {
        const float x = static_cast<float>(i) * 0.37f;
        const float y = static_cast<float>(i) * -1.13f + 0.5f;
        for (std::uint32_t seed : {0u, 7u, 0xFFFFFFFFu}) {
            const float v = value_noise(x, y, 65536, seed);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            const float f = world_fbm(x, y, 5, seed);
            ASSERT_GE(f, 0.0f);
            ASSERT_LE(f, 1.0f);
        }
    }
}

// A 256 x 256 tile sampled at column / 256 meets itself across both pairs of edges: the
// value one step past the last column is the value of column 0.
TEST(TileableFbm, TileMatchesItselfAcrossItsEdges) {
    constexpr int n = 256;
    for (int i = 0; i < n; i += 5) {
        const float t = static_cast<float>(i) / n;
        EXPECT_EQ(tileable_fbm(1.0f, t, 4, 3, 77), tileable_fbm(0.0f, t, 4, 3, 77)) << i;
        EXPECT_EQ(tileable_fbm(t, 1.0f, 4, 3, 77), tileable_fbm(t, 0.0f, 4, 3, 77)) << i;
    }
}

// Periods that are not powers of two wrap by the remainder, powers of two by a mask: both must
// continue the lattice the same way below zero.
TEST(ValueNoise, OddAndPowerOfTwoPeriodsWrapAlike) {
    for (std::int32_t period : {3, 4, 5, 24, 65536}) {
        for (float x : {-7.25f, -0.5f, 0.75f, 9.5f}) {
            const float p = static_cast<float>(period);
            EXPECT_EQ(value_noise(x, 0.25f, period, 3), value_noise(x + p, 0.25f, period, 3))
                << period << " " << x;
        }
    }
    // Saturated cells far out of range stay defined.
    (void)value_noise(3e9f, -3e9f, 7, 1);
    (void)value_noise(-2147483648.0f, 2147483520.0f, 65536, 1);
}

TEST(ValueNoiseDeathTest, ZeroPeriodStopsTheProgram) {
    EXPECT_DEATH(value_noise(0.5f, 0.5f, 0, 1), "period");
}

} // namespace
} // namespace ew::terrain

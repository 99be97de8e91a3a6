// The flora randomness against hand-computed values: the hash, its unit draw, the direction
// jitter, the fractal noise, the saturating floor and the branch generator.

#include <cmath>
#include <cstdint>
#include <limits>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "visuals/flora/flora_random.hpp"

using namespace ew::flora;

TEST(FloraHash, MatchesHandComputedValues) {
    struct Case {
        std::uint32_t seed, index, salt, expected;
    };
    const Case cases[] = {
        {0, 0, 0, 0x0u},
        {0, 0, 0x2e9de7c5u, 0xc14419aeu}, // seed 0, index 0: the salt alone is hashed
        {1, 0, 0, 0x821471d6u},
        {7, 3, 0x5cbe3854u, 0x683333bcu},
        {0xffffffffu, 0xffffffffu, 0xffffffffu, 0x91da7b90u}, // products wrap
    };
    for (const Case& c : cases) {
        EXPECT_EQ(flora_hash(c.seed, c.index, c.salt), c.expected)
            << c.seed << " " << c.index << " " << c.salt;
        // The integer is rounded to a float's 24 significant bits first; scaling by 2^-32 is then
        // exact, so the draw can be compared with EXPECT_EQ instead of a tolerance.
        EXPECT_EQ(flora_unit(c.seed, c.index, c.salt), static_cast<float>(c.expected) * 0x1p-32f);
    }
}

TEST(FloraHash, UnitDrawsStayInTheClosedUnitRangeAndTwoIndexDrawsFoldIntoTheSalt) {
    for (std::uint32_t s = 0; s < 2000; ++s) {
        // The unsigned product wraps, which spreads the seeds over the 32-bit range instead of
        // testing just small ones.
        const float u = flora_unit(s * 2654435761u, s, 0x1234u);
        EXPECT_GE(u, 0.0f);
        EXPECT_LE(u, 1.0f);
    }
    // The largest hash rounds to the float 2^32: exactly 1.
    EXPECT_EQ(static_cast<float>(0xFFFFFFFFu) * 0x1p-32f, 1.0f);
    // The second index, 5, is multiplied by a constant and XORed into the salt, so a two-index
    // draw equals the one-index draw under that folded salt.
    EXPECT_EQ(flora_unit2(9, 4, 5, 0x52e2c3abu), flora_unit(9, 4, 0x52e2c3abu ^ (5u * 0x85ebca77u)));
}

TEST(FloraJitter, DirectionsAreUnitLeanUpwardAndRangesCollectInOrder) {
    // A start equal to or past the end gives an empty list; 6 to 5 must not wrap to a huge
    // unsigned count.
    EXPECT_TRUE(collect_flora_jitter(3, 5, 5).empty());
    EXPECT_TRUE(collect_flora_jitter(3, 6, 5).empty());
    const auto list = collect_flora_jitter(42, 10, 30);
    // The end is exclusive: 10 to 30 covers indices 10 through 29, and the loop relies on entry k
    // belonging to index 10 + k.
    ASSERT_EQ(list.size(), 20u);
    double mean_y = 0.0;
    for (std::uint32_t k = 0; k < list.size(); ++k) {
        const glm::vec4 d = hash_unit_directions(42, 10 + k);
        EXPECT_EQ(list[k], d);
        EXPECT_NEAR(glm::length(glm::vec3(d)), 1.0f, 1e-5f);
        EXPECT_GE(d.w, 0.62f);
        EXPECT_LE(d.w, 0.87f);
        mean_y += d.y;
    }
    // The loop does not forbid a single direction from pointing down; the sum over the 20 draws
    // has to lean upward.
    EXPECT_GT(mean_y, 0.0);
}

TEST(FloraNoise, SmoothStepAndSaturatingFloor) {
    const std::pair<float, float> smooth[] = {
        {-1.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {3.0f, 1.0f}};
    for (auto [x, y] : smooth) {
        EXPECT_EQ(smooth01(x), y) << x;
    }
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    // Rounding goes toward minus infinity, so -0.5 gives -1 where a plain cast gives 0. Values
    // beyond int32 clamp to its ends and NaN gives 0, because casting those directly is undefined
    // behaviour.
    const std::pair<float, std::int32_t> floors[] = {
        {2.7f, 2},
        {-0.5f, -1},
        {-3.0f, -3},
        {1e20f, kMax},
        {-1e20f, kMin},
        {std::numeric_limits<float>::infinity(), kMax},
        {-std::numeric_limits<float>::infinity(), kMin},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (auto [x, expected] : floors) {
        EXPECT_EQ(saturating_floor_i32(x), expected) << x;
    }
}

TEST(FloraNoise, FractalNoiseIsRepeatableBoundedAndOneOctaveIsOneLatticeValue) {
    const glm::vec3 points[] = {
        {0.3f, 1.7f, -2.2f}, {100.5f, -40.25f, 7.0f}, {1e12f, -1e12f, 0.5f}, {0, 0, 0}};
    for (glm::vec3 p : points) {
        for (std::uint32_t octaves : {1u, 2u, 3u}) {
            const float v = value_fbm3(p, octaves, 77);
            EXPECT_EQ(v, value_fbm3(p, octaves, 77));
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
        }
    }
    // At the origin every weight is 0: one octave gives the corner value (0, 0, 0), whose hash
    // input is the scrambled seed alone.
    const std::uint32_t s = 5u * 0xc2b2ae3du;
    const std::uint32_t m = (s ^ (s >> 13)) * 1274126177u;
    EXPECT_EQ(value_fbm3({0, 0, 0}, 1, 5), static_cast<float>(m ^ (m >> 16)) * 0x1p-32f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // No value is compared here: the call has to return with a NaN coordinate and two huge ones.
    EXPECT_NO_FATAL_FAILURE(value_fbm3({nan, 1e30f, -1e30f}, 3, 1));
}

TEST(FloraWyrand, OutputsMatchHandComputedValuesAndUnitsStayBelowOne) {
    Wyrand r{5};
    EXPECT_EQ(r.next_u64(), 0x2c6731e6a2df08f2ull);
    EXPECT_EQ(r.next_u64(), 0x39a62695ca733b6aull);
    // A second generator with the same seed restarts the sequence, so its first unit comes from
    // the first output above, which loses its lowest bit and is scaled by 2^-63.
    Wyrand u{5};
    EXPECT_EQ(u.next_unit(), static_cast<float>(0x2c6731e6a2df08f2ull >> 1) * 0x1p-63f);
    for (int i = 0; i < 10000; ++i) {
        const float v = u.next_unit();
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
    }
}

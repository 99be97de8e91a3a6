/*
 * Checks numeric helpers at the points where plain C++ casts, comparisons and signed arithmetic
 * give no defined or no useful answer: float to integer conversion, ordering of floats, and
 * overflow in 32-bit add, subtract and multiply. Most cases sit in tables of inputs and expected
 * results, run through one loop whose failure message prints the inputs to show which row broke.
 * The tests share only the constants below, so they can run in any order.
 */
#include "ew/core/arith.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr std::int32_t i32max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t i32min = std::numeric_limits<std::int32_t>::min();

TEST(Arith, TruncSatToI32) {
    struct Case {
        float in;
        std::int32_t out;
    };
    // Floats just below 2^31 are 128 apart, so 2147483520 is the last one that fits and must
    // convert exactly; the next, 2147483648, clamps. -2147483648 is i32min itself and needs no
    // clamping.
    const Case cases[] = {
        {0.0f, 0},          {-0.0f, 0},         {1.9f, 1},         {-1.9f, -1},
        {0.5f, 0},          {-0.5f, 0},         {2147483520.0f, 2147483520},
        {2147483648.0f, i32max},                {3e9f, i32max},    {-2147483648.0f, i32min},
        {-3e9f, i32min},    {inf, i32max},      {-inf, i32min},    {nan, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ew::trunc_sat<std::int32_t>(c.in), c.out) << c.in;
}

TEST(Arith, TruncSatToUnsignedAndWide) {
    EXPECT_EQ(ew::trunc_sat<std::uint32_t>(-5.0f), 0u);
    EXPECT_EQ(ew::trunc_sat<std::uint32_t>(5e9f), std::numeric_limits<std::uint32_t>::max());
    // Clamped to 255; keeping the low eight bits would give 44.
    EXPECT_EQ(ew::trunc_sat<std::uint8_t>(300.0f), 255);
    EXPECT_EQ(ew::trunc_sat<std::uint64_t>(1e30f), std::numeric_limits<std::uint64_t>::max());
    // A literal without the f suffix is a double, so this covers the other input type.
    EXPECT_EQ(ew::trunc_sat<std::int64_t>(-1e30), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(ew::trunc_sat<std::uint64_t>(nan), 0u);
    EXPECT_EQ(ew::trunc_sat<std::int64_t>(123.99), 123);
}

TEST(Arith, RoundSatHalfAwayFromZero) {
    struct Case {
        float in;
        std::int32_t out;
    };
    // 0.49999997f is the float just below 0.5. Adding 0.5 in float arithmetic rounds the sum up to
    // 1.0, so adding a half and truncating would wrongly give 1.
    const Case cases[] = {
        {0.5f, 1},  {-0.5f, -1}, {1.5f, 2},      {2.5f, 3},      {-2.5f, -3},      {0.49999997f, 0},
        {1.4f, 1},  {-1.6f, -2}, {nan, 0},      {inf, i32max}, {-inf, i32min},   {4e9f, i32max},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ew::round_sat<std::int32_t>(c.in), c.out) << c.in;
}

TEST(Arith, TotalOrder) {
    // Ascending total order; every element must compare below every later one.
    const float ordered[] = {-nan, -inf, -1e30f, -1.0f, -1e-45f, -0.0f, 0.0f, 1e-45f, 1.0f, inf, nan};
    const int n = sizeof ordered / sizeof ordered[0];
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(ew::total_cmp(ordered[i], ordered[i]), 0);
        // Both directions are checked for each pair. -0.0f and 0.0f are neighbours here although
        // == calls them equal, and the sign bit puts the two NaNs at opposite ends.
        for (int j = i + 1; j < n; ++j) {
            EXPECT_LT(ew::total_cmp(ordered[i], ordered[j]), 0) << i << " " << j;
            EXPECT_GT(ew::total_cmp(ordered[j], ordered[i]), 0) << i << " " << j;
        }
    }
    EXPECT_LT(ew::total_cmp(-0.0, 0.0), 0);
    EXPECT_LT(ew::total_cmp(1.0, std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(Arith, WrappingAndSaturating) {
    struct Case {
        std::int32_t a, b;
        std::int32_t wadd, sadd, wsub, ssub, wmul, smul;
    };
    // i32min * -1 is 2^31, one too large: it wraps back to i32min but saturates to i32max. 65536 *
    // 65536 is 2^32, whose low 32 bits are 0.
    const Case cases[] = {
        {1, 2, 3, 3, -1, -1, 2, 2},
        {i32max, 1, i32min, i32max, i32max - 1, i32max - 1, i32max, i32max},
        {i32min, -1, i32max, i32min, i32min + 1, i32min + 1, i32min, i32max},
        {i32min, 1, i32min + 1, i32min + 1, i32max, i32min, i32min, i32min},
        {65536, 65536, 131072, 131072, 0, 0, 0, i32max},
        {-65536, 65536, 0, 0, -131072, -131072, 0, i32min},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ew::wrapping_add(c.a, c.b), c.wadd) << c.a << " + " << c.b;
        EXPECT_EQ(ew::saturating_add(c.a, c.b), c.sadd) << c.a << " + " << c.b;
        EXPECT_EQ(ew::wrapping_sub(c.a, c.b), c.wsub) << c.a << " - " << c.b;
        EXPECT_EQ(ew::saturating_sub(c.a, c.b), c.ssub) << c.a << " - " << c.b;
        EXPECT_EQ(ew::wrapping_mul(c.a, c.b), c.wmul) << c.a << " * " << c.b;
        EXPECT_EQ(ew::saturating_mul(c.a, c.b), c.smul) << c.a << " * " << c.b;
    }
}

} // namespace

/*
 * Checks damage_number_text against a table of amounts and texts: halves round away from zero, a
 * small negative loses its sign, huge or infinite amounts stop at the 32-bit integer limits, and
 * not-a-number gives 0.
 */
#include <gtest/gtest.h>

#include <limits>

#include "visuals/board_feedback/floating_texts.hpp"

namespace ew {
namespace {

TEST(FloatingTexts, AmountsRoundHalvesAwayAndSaturate) {
    struct Case {
        float amount;
        const char* text;
    };
    const Case cases[] = {
        {2.5f, "3"},
        {-2.5f, "-3"},
        {0.4f, "0"},
        {-0.4f, "0"},
        {12.49f, "12"},
        {1e12f, "2147483647"},
        {-1e12f, "-2147483648"},
        {std::numeric_limits<float>::quiet_NaN(), "0"},
        {std::numeric_limits<float>::infinity(), "2147483647"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(damage_number_text(c.amount), c.text) << c.amount;
}

} // namespace
} // namespace ew

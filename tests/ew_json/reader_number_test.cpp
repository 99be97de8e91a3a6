// Numbers: their kind comes from the text, and reading them as 32-bit floats rounds once.

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "ew/json/reader.hpp"

namespace {

using ew::json::NumberKind;
using ew::json::Reader;

// Reads the text as one scalar and checks that nothing follows it. A failure is recorded without
// stopping the test, and the caller then gets a default Number.
ew::json::Number read_number(const std::string& text) {
    Reader r(text);
    auto s = r.read_scalar();
    EXPECT_TRUE(s.ok()) << text << ": " << (s.ok() ? "" : s.error().to_string());
    EXPECT_TRUE(r.finish().ok()) << text;
    return s.ok() ? s->number : ew::json::Number{};
}

TEST(JsonNumber, WholeNumbersKeepTheirKind) {
    struct Case {
        const char* text;
        NumberKind kind;
        std::uint64_t u;
        std::int64_t i;
    };
    const Case cases[] = {
        {"0", NumberKind::Unsigned, 0, 0},
        {"7", NumberKind::Unsigned, 7, 0},
        {"18446744073709551615", NumberKind::Unsigned, std::numeric_limits<std::uint64_t>::max(), 0},
        {"-1", NumberKind::Signed, 0, -1},
        {"-9223372036854775808", NumberKind::Signed, 0, std::numeric_limits<std::int64_t>::min()},
    };
    for (const Case& c : cases) {
        const auto n = read_number(c.text);
        // The kind must be right before going on, since it decides which field of the number is
        // compared. The other field of the row is just a filler 0.
        ASSERT_EQ(n.kind, c.kind) << c.text;
        if (c.kind == NumberKind::Unsigned)
            EXPECT_EQ(n.u, c.u) << c.text;
        else
            EXPECT_EQ(n.i, c.i) << c.text;
    }
}

TEST(JsonNumber, FractionsExponentsNegativeZeroAndHugeIntegersAreFloats) {
    struct Case {
        const char* text;
        double value;
    };
    // A whole number becomes a float once it leaves the 64-bit range: 18446744073709551616 is
    // 2^64, one past the unsigned maximum, and -9223372036854775809 is one below the signed
    // minimum. A value too small for a double reads as 0 and is no error, unlike 1e400 below.
    const Case cases[] = {
        {"1.5", 1.5},
        {"5.0", 5.0},
        {"1e3", 1000.0},
        {"1E+2", 100.0},
        {"25e-1", 2.5},
        {"-0.25", -0.25},
        {"18446744073709551616", 18446744073709551616.0},
        {"-9223372036854775809", -9223372036854775809.0},
        {"1e-400", 0.0},
    };
    for (const Case& c : cases) {
        const auto n = read_number(c.text);
        ASSERT_EQ(n.kind, NumberKind::Float) << c.text;
        EXPECT_EQ(n.f, c.value) << c.text;
    }
    const auto neg_zero = read_number("-0");
    ASSERT_EQ(neg_zero.kind, NumberKind::Float);
    // -0.0 equals 0.0, so only the sign bit can show that the minus was kept. No integer kind
    // could hold it.
    EXPECT_TRUE(std::signbit(neg_zero.f));
}

TEST(JsonNumber, ThirtyTwoBitFloatsRoundToNearest) {
    struct Case {
        const char* text;
        float expected;
    };
    // From 2^24 on, floats are 2 apart. 16777217 lies midway between 16777216 and 16777218, and
    // 16777219 midway between 16777218 and 16777220; each goes to the neighbour with the even
    // mantissa. 1e39 fits a double but no float, so narrowing gives infinity and no error.
    const Case cases[] = {
        {"16777217", 16777216.0f}, // a tie, resolved to the even neighbour
        {"16777219", 16777220.0f},
        {"1", 1.0f},
        {"-3", -3.0f},
        {"0.1", 0.1f},
        {"1.15", 1.15f},
        {"3.4028235e38", std::numeric_limits<float>::max()},
        {"1e39", std::numeric_limits<float>::infinity()},
        {"-1e39", -std::numeric_limits<float>::infinity()},
        // 2^53 + 2^29 + 1 lies just above a float midpoint: rounding through a double first
        // would land on the midpoint and then round down.
        {"9007199791611905", 9007200328482816.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read_number(c.text).to_f32(), c.expected) << c.text;
    EXPECT_TRUE(std::signbit(read_number("-0").to_f32()));
}

TEST(JsonNumber, MalformedNumbersFail) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Text that stops where a digit is due reports EOF, while a wrong character there is an
    // invalid number. A plus sign or a point cannot start a value at all, hence the different
    // message. 1e400 is well formed but larger than a double can hold.
    const Case cases[] = {
        {"01", "invalid number"},
        {"-01", "invalid number"},
        {"1.", "EOF while parsing a value"},
        {"1.x", "invalid number"},
        {"1e", "EOF while parsing a value"},
        {"1e+", "EOF while parsing a value"},
        {"-", "EOF while parsing a value"},
        {"-a", "invalid number"},
        {"1e400", "number out of range"},
        {"+1", "expected value"},
        {".5", "expected value"},
        {"1.5e-x", "invalid number"},
    };
    for (const Case& c : cases) {
        Reader r(c.text);
        auto s = r.read_scalar();
        ASSERT_FALSE(s.ok()) << c.text;
        EXPECT_EQ(s.error().message, c.message) << c.text;
    }
}

} // namespace

/*
 * Checks that a result holds either a value or an error, even when both have the same type, and
 * that EW_TRY passes a failure up through its caller.
 */
#include "ew/core/result.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

ew::Result<int, std::string> parse_digit(char c) {
    if (c < '0' || c > '9')
        return ew::err(std::string("not a digit"));
    return c - '0';
}

ew::Result<int, std::string> sum_two(char a, char b) {
    int x = EW_TRY(parse_digit(a));
    // For '3' and 'x' the function returns here with parse_digit's error, and the sum is not
    // computed.
    int y = EW_TRY(parse_digit(b));
    return x + y;
}

TEST(Result, ValueErrorAndPropagation) {
    auto ok = sum_two('3', '4');
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(*ok, 7);
    auto bad = sum_two('3', 'x');
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error(), "not a digit");
    EXPECT_EQ(bad.value_or(-1), -1);
}

TEST(Result, SameValueAndErrorType) {
    ew::Result<std::string, std::string> a = std::string("value");
    ew::Result<std::string, std::string> b = ew::err(std::string("error"));
    EXPECT_TRUE(a.ok());
    EXPECT_FALSE(b.ok());
    EXPECT_EQ(b.error(), "error");
}

} // namespace

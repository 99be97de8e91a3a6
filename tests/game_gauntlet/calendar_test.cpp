// The daily run's day and seed, a new run's seed and the short date.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ui/gauntlet/gauntlet_calendar.hpp"

namespace {

using ew::WallTime;

TEST(ShortDate, CivilCalendarWithoutTheYear) {
    struct Case {
        std::uint32_t day;
        const char* date;
    };
    // Days count from 1 January 1970. That year has no leap day, so day 59 is already 1 March,
    // while 19782 falls on a leap day. The largest value checks that the arithmetic does not
    // overflow.
    const Case cases[] = {
        {0, "Jan 1"},   {59, "Mar 1"},   {19782, "Feb 29"}, {20454, "Jan 1"}, {4294967295u, "Jan 20"},
        {58, "Feb 28"}, {364, "Dec 31"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ew::short_date(c.day), c.date) << c.day;
}

TEST(DayNumber, WholeUtcDaysAndZeroBefore1970) {
    EXPECT_EQ(ew::day_number(WallTime{true, 0, 0}), 0u);
    // Nanoseconds never round up: one short of midnight is still day 0.
    EXPECT_EQ(ew::day_number(WallTime{false, 86399, 999'999'999}), 0u);
    EXPECT_EQ(ew::day_number(WallTime{false, 86400, 0}), 1u);
    EXPECT_EQ(ew::day_number(WallTime{false, 20454ull * 86400 + 3600, 0}), 20454u);
}

TEST(RunSeeds, NewRunFromTheClockDailyFromTheDay) {
    EXPECT_EQ(ew::new_run_seed(WallTime{true, 0, 0}), 1u);
    // Seconds x 1,000,000,000 plus nanoseconds. A clock before 1970 gives the fixed seed 1
    // instead.
    EXPECT_EQ(ew::new_run_seed(WallTime{false, 2, 5}), 2'000'000'005u);
    // Day 0 is the splitmix64 finaliser of 0xDA117A11 alone.
    EXPECT_EQ(ew::daily_seed(0), 0xF5CE81E64D55155Aull);
    EXPECT_EQ(ew::daily_seed(20454), 0x1497867837B683B6ull);
    EXPECT_NE(ew::daily_seed(20455), ew::daily_seed(20454));
}

} // namespace

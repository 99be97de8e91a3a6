/*
 * Draws numbers from the calling thread's random source and checks their range, their rough spread
 * and that two threads get different sequences.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "eng/tasks/thread_random.hpp"

namespace eng {
namespace {

TEST(ThreadRandom, StaysInTheUnitRangeAndSpreadsOverIt) {
    int low = 0;
    int high = 0;
    for (int i = 0; i < 20000; ++i) {
        const float u = thread_unit();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        low += u < 0.1f;
        high += u >= 0.9f;
    }
    // An even spread puts about 2000 of the 20000 draws in each outer tenth; 1500 leaves room for
    // chance.
    EXPECT_GT(low, 1500);
    EXPECT_GT(high, 1500);
}

TEST(ThreadRandom, EachThreadHasItsOwnSource) {
    std::vector<float> a(8);
    std::vector<float> b(8);
    std::thread first([&] {
        for (float& u : a)
            u = thread_unit();
    });
    std::thread second([&] {
        for (float& u : b)
            u = thread_unit();
    });
    first.join();
    second.join();
    EXPECT_NE(a, b);
}

} // namespace
} // namespace eng

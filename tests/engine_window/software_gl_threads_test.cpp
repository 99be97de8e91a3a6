// The rasteriser thread count asked of software GL: a third thread on two cores only, and a
// count someone set is kept.

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <sched.h>

#include "eng/window/software_gl_threads.hpp"

using namespace eng;

namespace {

// Restores LP_NUM_THREADS and the thread's cores when a test ends.
class SoftwareGlThreads : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* v = std::getenv("LP_NUM_THREADS"))
            saved_ = v;
        CPU_ZERO(&cores_);
        ASSERT_EQ(sched_getaffinity(0, sizeof(cores_), &cores_), 0);
        unsetenv("LP_NUM_THREADS");
    }
    void TearDown() override {
        sched_setaffinity(0, sizeof(cores_), &cores_);
        if (saved_)
            setenv("LP_NUM_THREADS", saved_->c_str(), 1);
        else
            unsetenv("LP_NUM_THREADS");
    }
    // Keeps the calling thread to the first `n` of its cores; false when it has fewer.
    bool run_on(int n) {
        cpu_set_t fewer;
        CPU_ZERO(&fewer);
        int taken = 0;
        for (int c = 0; c < CPU_SETSIZE && taken < n; ++c)
            if (CPU_ISSET(c, &cores_)) {
                CPU_SET(c, &fewer);
                ++taken;
            }
        return taken == n && sched_setaffinity(0, sizeof(fewer), &fewer) == 0;
    }
    static std::string current() {
        const char* v = std::getenv("LP_NUM_THREADS");
        return v ? v : "(unset)";
    }

    std::optional<std::string> saved_;
    cpu_set_t cores_;
};

TEST_F(SoftwareGlThreads, OnlyTwoCoresGetAThirdThread) {
    const std::pair<int, std::optional<int>> cases[] = {
        {0, std::nullopt}, {1, std::nullopt},  {2, 3}, {3, std::nullopt}, {4, std::nullopt},
        {8, std::nullopt}, {64, std::nullopt},
    };
    for (const auto& [cores, threads] : cases)
        EXPECT_EQ(software_gl_threads_for(cores), threads) << cores << " cores";
}

TEST_F(SoftwareGlThreads, TwoCoresOfTheProcessAskForThree) {
    if (!run_on(2))
        GTEST_SKIP() << "fewer than two cores here";
    choose_software_gl_threads();
    EXPECT_EQ(current(), "3");
}

TEST_F(SoftwareGlThreads, OtherCoreCountsLeaveTheDriverToChoose) {
    if (!run_on(1))
        GTEST_SKIP() << "no core to run on";
    choose_software_gl_threads();
    EXPECT_EQ(current(), "(unset)");
}

TEST_F(SoftwareGlThreads, ACountAlreadySetIsKept) {
    if (!run_on(2))
        GTEST_SKIP() << "fewer than two cores here";
    setenv("LP_NUM_THREADS", "5", 1);
    choose_software_gl_threads();
    EXPECT_EQ(current(), "5");
}

} // namespace

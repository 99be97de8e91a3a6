#include "eng/tasks/thread_random.hpp"

#include <random>

namespace eng {

float thread_unit() {
    thread_local std::mt19937 source{std::random_device{}()};
    // 24 random bits fill a float's mantissa exactly, so the result never rounds up to 1.
    return static_cast<float>(source() >> 8) * 0x1p-24f;
}

} // namespace eng

#pragma once
// floor() of a float as a signed 32-bit cell index, saturated at the type's limits, NaN giving
// 0: the same as ew::trunc_sat of std::floor, without a call into the maths library (it sits
// in the innermost loop of every noise sample).

#include <cstdint>
#include <limits>

namespace ew::terrain {

inline std::int32_t floor_index(float x) {
    if (x != x)
        return 0;
    if (x >= 2147483648.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (x < -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    std::int32_t i = static_cast<std::int32_t>(x);
    if (static_cast<float>(i) > x)
        --i; // below -2^31 + 1 every float is whole, so this never steps past the minimum
    return i;
}

} // namespace ew::terrain

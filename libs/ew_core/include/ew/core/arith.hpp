#pragma once
// The battle's arithmetic helpers: float-to-integer conversion that truncates (or rounds half
// away from zero) and saturates, total-order float comparison, and 32-bit signed arithmetic
// that wraps or saturates instead of overflowing.

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace ew {

// Float to integer, truncated toward zero, saturated at the type's limits; NaN gives 0.
template <typename Int, typename F>
constexpr Int trunc_sat(F v) {
    static_assert(std::is_integral_v<Int> && std::is_floating_point_v<F>);
    if (v != v)
        return 0;
    // The limits as floats: max()+1 is a power of two and therefore exact in any float type.
    constexpr F upper = static_cast<F>(std::numeric_limits<Int>::max() / 2 + 1) * F(2);
    constexpr F lower = static_cast<F>(std::numeric_limits<Int>::min());
    if (v >= upper)
        return std::numeric_limits<Int>::max();
    if (v <= lower)
        return std::numeric_limits<Int>::min();
    return static_cast<Int>(v);
}

// Rounds half away from zero, then saturates as trunc_sat.
template <typename Int, typename F>
Int round_sat(F v) {
    return trunc_sat<Int>(std::round(v));
}

// Orders floats totally: -NaN < -inf < ... < -0 < +0 < ... < +inf < +NaN.
// Returns negative, zero or positive.
int total_cmp(float a, float b);
int total_cmp(double a, double b);
inline bool total_less(float a, float b) { return total_cmp(a, b) < 0; }

// 32-bit signed arithmetic that never overflows undefinedly.
constexpr std::int32_t wrapping_add(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrapping_sub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrapping_mul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
constexpr std::int32_t saturating_add(std::int32_t a, std::int32_t b) {
    std::int64_t r = std::int64_t(a) + std::int64_t(b);
    if (r > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (r < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}
constexpr std::int32_t saturating_sub(std::int32_t a, std::int32_t b) {
    std::int64_t r = std::int64_t(a) - std::int64_t(b);
    if (r > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (r < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}
constexpr std::int32_t saturating_mul(std::int32_t a, std::int32_t b) {
    std::int64_t r = std::int64_t(a) * std::int64_t(b);
    if (r > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (r < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

} // namespace ew

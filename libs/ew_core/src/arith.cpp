#include "ew/core/arith.hpp"

#include <bit>

namespace ew {

namespace {
// Maps the float's bits to a signed integer whose natural order is the total order: negative
// values have their magnitude bits flipped so larger magnitudes sort lower.
template <typename Bits, typename F>
Bits total_key(F v) {
    using S = std::make_signed_t<Bits>;
    S s = static_cast<S>(std::bit_cast<Bits>(v));
    Bits mask = static_cast<Bits>(s >> (sizeof(Bits) * 8 - 1)) >> 1;
    return static_cast<Bits>(s) ^ mask;
}
} // namespace

int total_cmp(float a, float b) {
    auto ka = static_cast<std::int32_t>(total_key<std::uint32_t>(a));
    auto kb = static_cast<std::int32_t>(total_key<std::uint32_t>(b));
    return (ka > kb) - (ka < kb);
}

int total_cmp(double a, double b) {
    auto ka = static_cast<std::int64_t>(total_key<std::uint64_t>(a));
    auto kb = static_cast<std::int64_t>(total_key<std::uint64_t>(b));
    return (ka > kb) - (ka < kb);
}

} // namespace ew

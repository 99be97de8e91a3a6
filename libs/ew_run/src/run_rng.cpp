#include "ew/run/run_rng.hpp"

namespace ew::run {

namespace {

constexpr std::uint64_t wyrand_increment = 0x2D358DCCAA6C78A5ULL;
constexpr std::uint64_t wyrand_mixer = 0x8BB84B93962EACC9ULL;
constexpr std::uint64_t node_seed_offset = 0xE6D5C63ADC8C3C1AULL;
constexpr std::uint64_t draw_offset = 0xA6EAF652BA3F2E1DULL;
// 2^-63, exact as a float.
constexpr float unit_scale = 1.0f / 9223372036854775808.0f;

// The compiler's 128-bit integer, for the full product of two 64-bit numbers.
__extension__ typedef unsigned __int128 u128;

} // namespace

std::uint64_t mix64(std::uint64_t z) {
    z ^= z >> 30;
    z *= 0xBF58476D1CE4E5B9ULL;
    z ^= z >> 27;
    z *= 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return z;
}

std::uint64_t node_seed(std::uint64_t seed, std::uint64_t index) {
    return mix64(seed ^ (index * golden_ratio + node_seed_offset));
}

RunRng map_stream(std::uint64_t seed) {
    return RunRng{mix64(seed ^ golden_ratio)};
}

RunRng draw_stream(std::uint64_t seed, std::uint64_t k) {
    return RunRng{mix64((k * golden_ratio + draw_offset) ^ seed)};
}

std::uint64_t RunRng::next_u64() {
    state += wyrand_increment;
    u128 product = static_cast<u128>(state) * static_cast<u128>(state ^ wyrand_mixer);
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

std::uint64_t RunRng::below(std::uint64_t n) {
    u128 m = static_cast<u128>(next_u64()) * n;
    std::uint64_t lo = static_cast<std::uint64_t>(m);
    // n == 0 never enters here, so the modulo below never divides by zero.
    if (lo < n) {
        std::uint64_t threshold = (0 - n) % n;
        while (lo < threshold) {
            m = static_cast<u128>(next_u64()) * n;
            lo = static_cast<std::uint64_t>(m);
        }
    }
    return static_cast<std::uint64_t>(m >> 64);
}

float RunRng::unit_f32() {
    for (;;) {
        // Below 2^63, so the signed conversion is exact in range; it rounds to nearest, ties to even.
        auto top = static_cast<std::int64_t>(next_u64() >> 1);
        float f = static_cast<float>(top) * unit_scale;
        if (f < 1.0f)
            return f;
    }
}

bool RunRng::coin() {
    return (next_u64() & 1u) != 0;
}

} // namespace ew::run

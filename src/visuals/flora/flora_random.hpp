#pragma once
// The randomness every flora builder draws from: an integer hash of (seed, index, salt), so a
// builder holds no generator and the same seed always gives the same plant, and a small
// counter-based generator for the one builder whose draws depend on what it drew before.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace ew::flora {

std::uint32_t flora_hash(std::uint32_t seed, std::uint32_t index, std::uint32_t salt);
// The hash as a float in [0, 1]; hashes within 128 of 2^32 round to exactly 1.
float flora_unit(std::uint32_t seed, std::uint32_t index, std::uint32_t salt);
// A draw that depends on two indices (ring k, vertex j) folds the second into the salt.
float flora_unit2(std::uint32_t seed, std::uint32_t k, std::uint32_t j, std::uint32_t salt);

// A unit direction leaning upward on average (xyz) and a plane offset in [0.62, 0.87] (w).
glm::vec4 hash_unit_directions(std::uint32_t seed, std::uint32_t i);
// hash_unit_directions for each i of first..end (end exclusive), in order.
std::vector<glm::vec4> collect_flora_jitter(std::uint32_t seed, std::uint32_t first, std::uint32_t end);

// q * q * (3 - 2q) with q = x clamped to [0, 1].
float smooth01(float x);
// floor(x) as a signed integer, saturating at the integer range; NaN gives 0.
std::int32_t saturating_floor_i32(float x);

// Fractal sum of 3-D value noise, in [0, 1]; octaves of at least 1.
float value_fbm3(glm::vec3 p, std::uint32_t octaves, std::uint32_t seed);

// A 64-bit counter generator; every draw advances the state, so the order of draws matters.
struct Wyrand {
    std::uint64_t state = 0;
    std::uint64_t next_u64();
    // A float in [0, 1): outputs that round up to 1 are dropped and the next one drawn.
    float next_unit();
    // A uniform integer below n (n > 0): multiply and reject the biased low products.
    std::uint32_t below(std::uint32_t n);
};

} // namespace ew::flora

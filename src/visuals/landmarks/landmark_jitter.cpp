#include "visuals/landmarks/landmark_jitter.hpp"

#include "visuals/meshgen/stone_hash.hpp"

namespace ew::visuals::landmarks {

float landmark_jitter(std::uint32_t seed, std::uint32_t salt, std::uint32_t k) {
    // The stone hash counts its stones from 1; the landmarks count from 0 (k - 1 wraps for 0).
    return stone_hash(seed, static_cast<StoneField>(salt), k - 1u);
}

} // namespace ew::visuals::landmarks

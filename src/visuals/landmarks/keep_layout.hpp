#pragma once
// The numbers the keep is built from that are worth checking on their own: its boulder ring,
// the stone counts of its round towers and the cut of its pennant.

#include <cstdint>

#include <glm/vec3.hpp>

#include "eng/render/color.hpp"
#include "eng/transform/transform.hpp"

namespace ew::visuals::landmarks {

// The keep's greys (sRGB). Mortar grey is so dark (linear luminance about 0.0967) that
// darkening it by that much or more gives black.
eng::Color keep_mortar_grey();
eng::Color keep_stone_grey();
eng::Color torch_orange();

inline constexpr std::uint32_t keep_boulder_count = 14;

// One boulder of the ring around the mound: how much darker than mortar grey, its box size and
// where it lies.
struct KeepBoulder {
    float darkening = 0.0f;
    glm::vec3 size{0.0f};
    eng::Transform at;
};
KeepBoulder keep_boulder(std::uint32_t k);

// A round tower of height `height` and radius `radius`: courses of about 0.085 (at least 3) and
// stones of about 0.11 around (at least 8).
struct RingCounts {
    std::uint32_t courses = 0;
    std::uint32_t stones = 0;
};
RingCounts round_tower_counts(float height, float radius);

// The height of the pennant's lower edge at `x` along it: level, then cut up toward the tip.
float pennant_edge(float x);

} // namespace ew::visuals::landmarks

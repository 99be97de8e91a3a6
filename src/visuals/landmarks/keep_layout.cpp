/*
 * Works out the keep's colours, boulders, tower stone counts and pennant cut from constants and
 * jitter. The jitter's first argument is fixed at 0, so every keep gets the same boulder ring.
 */
#include "visuals/landmarks/keep_layout.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "ew/core/angles.hpp"
#include "visuals/landmarks/landmark_jitter.hpp"

namespace ew::visuals::landmarks {

namespace {

float u(std::uint32_t salt, std::uint32_t k) {
    return landmark_jitter(0, salt, k);
}

std::uint32_t at_least(float count, std::uint32_t floor) {
    const float rounded = std::round(count); // half away from zero
    // Comparing before the cast means a negative or NaN count gives the floor and is never
    // converted to unsigned.
    return rounded > static_cast<float>(floor) ? static_cast<std::uint32_t>(rounded) : floor;
}

} // namespace

eng::Color keep_mortar_grey() {
    return eng::Color::srgb(0.36f, 0.34f, 0.33f);
}

eng::Color keep_stone_grey() {
    return eng::Color::srgb(0.56f, 0.555f, 0.54f);
}

eng::Color torch_orange() {
    return eng::Color::srgb(1.0f, 0.62f, 0.28f);
}

KeepBoulder keep_boulder(std::uint32_t k) {
    KeepBoulder b;
    b.darkening = 0.05f + 0.1f * u(0xA97288EDu, k);
    b.size = glm::vec3(0.22f + 0.12f * u(0xB54A1DC3u, k), 0.14f + 0.1f * u(0xC121B299u, k),
                       0.18f + 0.1f * u(0xCCF9476Fu, k));
    const float alpha =
        static_cast<float>(k) / static_cast<float>(keep_boulder_count) * kTwoPi + 0.3f * u(0x91C35F41u, k);
    const float r = 1.25f + 0.08f * u(0x9D9AF417u, k);
    b.at.translation = glm::vec3(r * std::cos(alpha), 0.04f, r * std::sin(alpha));
    // Yaw, pitch, roll: applied to a point, the roll acts first and the yaw last.
    b.at.rotation = glm::angleAxis(kTwoPi * u(0xE4A8711Bu, k), glm::vec3(0.0f, 1.0f, 0.0f)) *
                    glm::angleAxis(0.4f * u(0xF08005F1u, k) - 0.2f, glm::vec3(1.0f, 0.0f, 0.0f)) *
                    glm::angleAxis(0.4f * u(0x082F2F9Du, k) - 0.2f, glm::vec3(0.0f, 0.0f, 1.0f));
    return b;
}

RingCounts round_tower_counts(float height, float radius) {
    // A corner tower, 1.0 high with radius 0.22, gets 12 courses of 13 stones. A turret of height
    // 0.4 and radius 0.13 rounds to 7 stones and is raised to 8.
    return RingCounts{at_least(height / 0.085f, 3), at_least(kTwoPi * radius / 0.11f, 8)};
}

float pennant_edge(float x) {
    if (x <= 0.462f)
        return -0.4f;
    // At the free end, x = 0.66, the edge has risen by 0.14 to −0.26.
    return -0.4f + 0.14f * (x - 0.462f) / 0.198f;
}

} // namespace ew::visuals::landmarks

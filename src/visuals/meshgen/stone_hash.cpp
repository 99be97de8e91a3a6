/*
 * Turns a seed, a field salt and a stone number into a repeatable fraction, then mixes three such
 * fractions into one stone's colour.
 */
#include "visuals/meshgen/stone_hash.hpp"

#include <glm/vec3.hpp>

namespace ew {

float stone_hash(std::uint32_t seed, StoneField field, std::uint32_t stone) {
    const std::uint32_t key = seed * 0x85EBCA6Bu + static_cast<std::uint32_t>(field);
    // The + 1 keeps stone 0 from multiplying to zero, which would leave the key alone as the hash
    // input.
    std::uint32_t v = ((stone + 1u) * 0x9E3779B9u) ^ key;
    v = (v ^ (v >> 15)) * 0x2C1B3C6Du;
    return static_cast<float>((v ^ (v >> 12)) & 0xFFFFu) / 65535.0f;
}

glm::vec4 stone_colour(eng::Color wall, float weight, std::uint32_t seed, std::uint32_t stone) {
    const float tint_pick = stone_hash(seed, StoneField::tint, stone);
    glm::vec3 tint(1.0f);
    // Of evenly spread picks, about 14% turn warm, 12% cool and 74% stay untinted.
    if (tint_pick < 0.14f)
        tint = glm::vec3(1.1f, 1.0f, 0.82f); // warm
    else if (tint_pick < 0.26f)
        tint = glm::vec3(0.9f, 0.96f, 1.08f); // cool
    const float bright = 0.82f + 0.3f * stone_hash(seed, StoneField::brightness, stone);
    const float foot = 1.0f - 0.22f * weight;
    const float moss = 1.0f + stone_hash(seed, StoneField::moss, stone) * 0.1f * weight;
    return glm::vec4(wall.r * bright * tint.x * foot, wall.g * bright * tint.y * foot * moss,
                     wall.b * bright * tint.z * foot, 1.0f);
}

} // namespace ew

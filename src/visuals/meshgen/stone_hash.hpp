#pragma once
// The per-stone variation of masonry: one integer hash per (seed, field, stone number).

#include <cstdint>

#include <glm/vec4.hpp>

#include "eng/render/color.hpp"

namespace ew {

// Salts of the random fields of a stone (the angular jitter uses the seed itself).
enum class StoneField : std::uint32_t {
    angular = 0,
    brightness = 0xA97288EDu,
    tint = 0xFC579AC7u,
    moss = 0x082F2F9Du,
    length = 0x91C35F41u,
    height = 0x9D9AF417u,
    depth = 0xB54A1DC3u,
};

// A value in [0, 1] for stone number `stone` (from 0, in creation order over the whole call).
float stone_hash(std::uint32_t seed, StoneField field, std::uint32_t stone);

// Linear RGBA of one stone: the wall colour tinted warm or cool now and then, brightened or
// dimmed, darker and greener in the courses near the ground (`weight` 1 at the foot). Opaque.
glm::vec4 stone_colour(eng::Color wall, float weight, std::uint32_t seed, std::uint32_t stone);

} // namespace ew

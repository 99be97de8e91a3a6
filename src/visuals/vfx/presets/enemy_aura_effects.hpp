#pragma once
// The small continuous aura of an enemy with an effect style: a one-frame glow for some styles
// and a rate-limited burst that answers four state bits of the simulated enemy.
//
// Caller: the enemy aura system, every frame per enemy, with the style from enemy_fx_style, the
// enemy's translation, its model height, the state bits, the frame time and the accumulator of
// its aura record (starting at 0).

#include <cstdint>

#include <glm/vec3.hpp>

#include "visuals/vfx/vfx_state.hpp"

namespace ew {

// State bits of an enemy as the aura reads them.
inline constexpr std::uint32_t aura_enraged = 1u << 0;
inline constexpr std::uint32_t aura_ethereal = 1u << 8;
inline constexpr std::uint32_t aura_burrowed = 1u << 16;
inline constexpr std::uint32_t aura_moving = 1u << 24; // not stunned, effective speed above 0

std::uint32_t aura_state_bits(bool enraged, bool ethereal, bool burrowed, bool moving);

// Bursts at most once per call; the accumulator restarts at 0 when it bursts.
void vfx_enemy_aura(Vfx& vfx, std::uint8_t style, glm::vec3 position, float height, std::uint32_t state,
                    float dt, float& accumulator);

} // namespace ew

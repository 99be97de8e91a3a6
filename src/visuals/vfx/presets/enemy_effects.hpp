#pragma once
// Effects that answer the enemy side of the battle: an enemy enraging, a boss reaching a new
// phase, a shield pulse, a death blast, a tower being disabled, the smoulder on a tower while it
// stays disabled, and the effect style of an enemy look.
//
// Callers: the enemy event effects call vfx_enrage and vfx_boss_phase with the enemy entity's
// translation and 0.85 x its model height (boss_fire when its look is "boss_fire"),
// vfx_shield_pulse at (x, 0.18, z), vfx_blast at (x, 0.78, z), and vfx_tower_disabled on
// TowerDisabled / TowerEmbered with to = the tower's translation + (0, 0.9, 0); the disabled-tower
// system calls vfx_disabled_tick every frame with the same point and the accumulator of the
// tower's disabled record; the enemy visuals call enemy_fx_style once per enemy.

#include <cstdint>
#include <string_view>

#include <glm/vec3.hpp>

#include "visuals/vfx/vfx_state.hpp"

namespace ew {

// How a tower was put out of action; only the low byte of the word a caller passes counts.
enum class DisableStyle : std::uint8_t { Frost = 0, Void = 1, BossFire = 2, Eruption = 3, Embers = 4 };

// Enemy effect styles (the aura record keeps the number).
enum class EnemyFxStyle : std::uint8_t {
    Rage = 0,
    Brood = 1,
    Ember = 2,
    Ghost = 3,
    Shaman = 4,
    Dust = 5,
    Frost = 6,
    Void = 7,
    Boss = 8,
    BossFire = 9,
    Runes = 10,
    None = 11,
};

// Exact, case-sensitive match of the whole look name; anything else is None.
std::uint8_t enemy_fx_style(std::string_view look);

void vfx_enrage(Vfx& vfx, glm::vec3 position, float scale);
void vfx_boss_phase(Vfx& vfx, glm::vec3 position, float scale, bool boss_fire);
void vfx_shield_pulse(Vfx& vfx, glm::vec3 point, float radius);
void vfx_blast(Vfx& vfx, glm::vec3 point, float radius);

// `from` is where the disabling came from (the source point raised to the tower top, or the
// tower itself for embers); `to` the tower's effect point.
void vfx_tower_disabled(Vfx& vfx, std::uint32_t style, glm::vec3 from, glm::vec3 to);

// Emits once per 0.08 s of accumulated frame time and at most once per call.
void vfx_disabled_tick(Vfx& vfx, std::uint32_t style, glm::vec3 point, float dt, float& accumulator);

} // namespace ew

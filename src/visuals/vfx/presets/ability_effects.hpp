#pragma once
// The looks of the player's abilities and of a few battle statuses: the meteor's marker and
// impact, the spark at the end of a chain arc, the holy strike, the war horn (a burst per tower
// and an aura while it sounds), the gold rush (a burst per enemy, coins per kill, a glint on every
// enemy while it lasts), the time rift, a barricade rising, breaking and being hit, and the
// pulsing links of support towers.
//
// Callers and what they pass (points are world points):
// - meteor visuals: vfx_meteor_warning on AbilityUsed of a meteor at (x, 0.18, z) with its radius
//   and delay; vfx_meteor_impact on MeteorImpact at (x, 0.48, z).
// - chain-arc visuals: vfx_chain_spark at the arc's end, after its bolt segments.
// - ability dispatch: vfx_holy_strike at (x, 0.78, z) per struck enemy; vfx_war_horn per
//   war_horn_targets entry (ground, upper) on AbilityUsed, vfx_war_horn_aura at `upper` every
//   frame while the horn sounds; vfx_gold_rush with the anchors of all live enemies;
//   vfx_gold_coin_burst at a killed enemy's anchor - (0, 0.3, 0) while the rush lasts;
//   vfx_gold_rush_glint at every visible live enemy's anchor, with the engine's elapsed
//   seconds, phase 1.7 x the enemy id and the frame time; vfx_time_rift at (x, 0.18, z) with the
//   rift's radius and duration.
// - barricade views: vfx_barricade_raise / vfx_barricade_break at (x, 0.18, z), vfx_barricade_hit
//   where a standing barricade is hit.
// - support auras: vfx_support_link every frame per link, with the support tower's visual
//   variant, its elapsed time and phase 0.37 x the linked tower's id.

#include <cstdint>
#include <span>

#include <glm/vec3.hpp>

#include "visuals/vfx/vfx_state.hpp"

namespace ew {

void vfx_meteor_warning(Vfx& vfx, glm::vec3 point, float radius, float delay);
void vfx_meteor_impact(Vfx& vfx, glm::vec3 point, float radius);
void vfx_chain_spark(Vfx& vfx, glm::vec3 point);

// A jagged bolt from 16 units above (0.6 right, 0.4 behind) down to exactly the point.
void vfx_holy_strike(Vfx& vfx, glm::vec3 point);

void vfx_war_horn(Vfx& vfx, glm::vec3 ground, glm::vec3 upper);
void vfx_war_horn_aura(Vfx& vfx, glm::vec3 point, float dt);

void vfx_gold_rush(Vfx& vfx, std::span<const glm::vec3> points);
void vfx_gold_coin_burst(Vfx& vfx, glm::vec3 point);
void vfx_gold_rush_glint(Vfx& vfx, glm::vec3 point, float time, float phase, float dt);

void vfx_time_rift(Vfx& vfx, glm::vec3 point, float radius, float duration);

void vfx_barricade_raise(Vfx& vfx, glm::vec3 point);
void vfx_barricade_break(Vfx& vfx, glm::vec3 point);
void vfx_barricade_hit(Vfx& vfx, glm::vec3 point);

// 0.35 .. 1 of the link's colour, dark (0.35) for half of each 1.25 s period.
float support_link_pulse(float time, float phase);
void vfx_support_link(Vfx& vfx, std::uint8_t variant, glm::vec3 from, glm::vec3 to, float time, float phase);

} // namespace ew

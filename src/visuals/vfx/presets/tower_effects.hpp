#pragma once
// Effects of the towers themselves rather than their shots: the dust of a new tower, the golden
// burst of an upgrade, the glow and motes of parts charging between shots, the stain and
// bubbling of a plague pool, and the trail of a fire effect on an orbit.
//
// Callers: the tower-model rebuild calls vfx_tower_built for a tower's first model and
// vfx_tower_upgraded (with tower_upgrade_lift) when it rebuilds for a higher stage; the charging
// parts call charge_level, charge_part_scale, step_charge_mote and vfx_charge_glow every frame;
// the tower effects call vfx_pool_created on PoolCreated (the base variant of the pool's tower
// kind, point at the ground-effect height) and vfx_plague_bubble every frame per live pool; the
// orbit system calls vfx_orbit_trail after adding the effect's position to its trail.

#include <cstdint>
#include <span>

#include <glm/vec3.hpp>

#include "visuals/vfx/vfx_state.hpp"

namespace ew {

inline constexpr float tower_upgrade_lift = 1.6f;

void vfx_tower_built(Vfx& vfx, glm::vec3 position);
void vfx_tower_upgraded(Vfx& vfx, glm::vec3 position, float lift);

// How far a tower is through its reload, 0..1: the smallest shot timer over the reload time (an
// empty timer list counts as long reloaded).
float charge_level(std::span<const float> shot_timers, float reload);

// The swell of a charging part: a kick right after the shot, then growing with the charge.
glm::vec3 charge_part_scale(glm::vec3 base_scale, float smallest_timer, float charge);

// The motes that gather on the frost and arcane towers' charging parts once they are a third
// charged, faster as they fill; `timer` is the part's own emission timer.
void step_charge_mote(Vfx& vfx, std::uint8_t variant, glm::vec3 position, float charge, float dt,
                      float& timer);

// The glow of a charging part, `size` the largest component of its base scale. The arbalest,
// catapult, skyhunter and plague towers have no glow (and draw no random number).
void vfx_charge_glow(Vfx& vfx, std::uint8_t variant, glm::vec3 position, float size, float charge);

void vfx_pool_created(Vfx& vfx, std::uint8_t variant, glm::vec3 position, float radius, float duration);
void vfx_plague_bubble(Vfx& vfx, glm::vec3 centre, float radius, float dt);

// `direction` is the direction of travel; the accumulator lives with the orbiting effect.
void vfx_orbit_trail(Vfx& vfx, glm::vec3 position, glm::vec3 direction, float dt, float& accumulator);

} // namespace ew

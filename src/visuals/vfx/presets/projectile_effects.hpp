#pragma once
// A shot's three looks, chosen by its projectile style (the firing tower's visual variant): a
// burst at the muzzle, a head glow and a rate-limited trail in flight, and a burst where it
// lands. Styles 18 and up (the beam and support towers, which fire nothing) show nothing.
//
// Callers: the projectile visuals call vfx_projectile_launch on TowerFired (muzzle, unit flight
// direction) and vfx_projectile_impact on ProjectileHit (hit point, the hit's splash radius,
// whether the shot was aimed at a flyer; a shot whose visual record is gone passes its tower
// kind's base style and not airborne); the projectile motion calls vfx_projectile_flight every
// frame with the shot's position, velocity, the frame time and the accumulator it keeps in the
// shot's visual record (starting at 0).

#include <cstdint>

#include <glm/vec3.hpp>

#include "visuals/vfx/vfx_state.hpp"

namespace ew {

void vfx_projectile_launch(Vfx& vfx, std::uint8_t style, glm::vec3 origin, glm::vec3 direction);

// Emits at most one trail step per call, however long the frame: the accumulator restarts at 0
// rather than keeping the remainder.
void vfx_projectile_flight(Vfx& vfx, std::uint8_t style, glm::vec3 position, glm::vec3 velocity, float dt,
                           float& accumulator);

// Ground-only parts (shocks, patches, scorch marks) are left out when `airborne`.
void vfx_projectile_impact(Vfx& vfx, std::uint8_t style, glm::vec3 point, float splash_radius, bool airborne);

// The catapult's landing (styles 3 base, 4 firestorm, 5 crusher; anything else looks like 3),
// sized by max(splash, 1). Also the smashed look of a tower disabled by an eruption.
void vfx_stone_impact(Vfx& vfx, std::uint8_t style, glm::vec3 point, float splash_radius);

} // namespace ew

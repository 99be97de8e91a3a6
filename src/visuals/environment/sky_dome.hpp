#pragma once
// The sky around every battlefield: a large dome seen from inside, painted by its vertex colours
// from a warm horizon, brighter towards the sun, to a blue zenith. Its material's base colour is
// the clear colour (the sky tint copies it), so one dome serves every theme.

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "eng/render/material.hpp"
#include "eng/render/mesh.hpp"

namespace eng {
class World;
}

namespace ew {

inline constexpr float sky_dome_radius = 300.0f;
// The fixed sun direction of the dome's glow, horizontal (x, z).
inline constexpr glm::vec2 sky_sun_direction{0.6442177f, 0.7648422f};

// Marks the sky dome.
struct SkyDome {};

// One linear RGBA colour per vertex: white at and below the horizon, warmed towards the sun,
// blending into blue above it (reached at 55 % of the radius).
std::vector<glm::vec4> sky_dome_vertex_colours(const std::vector<glm::vec3>& positions, glm::vec2 sun);

// The 48 × 24 latitude-longitude dome with its colours.
eng::Mesh sky_dome_mesh();
// White, unlit, not fogged, both faces drawn (the camera is inside).
eng::StandardMaterial sky_dome_material();

// Adds the dome's mesh and material and spawns it with the level's marker.
void spawn_sky_dome(eng::World& world);

} // namespace ew

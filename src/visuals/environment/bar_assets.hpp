#pragma once
// The small shared meshes and materials of the floating health bars and glows: a unit sphere,
// the bar's back and fill quads and the three fill colours, kept in step with the colour-blind
// setting. They live in GlowMaterials for the whole program.

#include <array>

#include "eng/render/color.hpp"
#include "eng/render/material.hpp"
#include "eng/render/mesh.hpp"

namespace eng {
class World;
}

namespace ew {

// The fills of high, middle and low health: green, amber, red; blue, yellow, orange for
// colour-blind players.
std::array<eng::Color, 3> bar_fill_colours(bool color_blind);

// A flat quad in its x-y plane facing +z, from (-w/2, -h/2) to (w/2, h/2).
eng::Mesh bar_quad_mesh(float width, float height);

// Base colour c, glowing at 1.5 × c in linear light, unlit.
eng::StandardMaterial bar_fill_material(eng::Color colour);
eng::StandardMaterial bar_back_material();

// Start-up: fills GlowMaterials with the normal fill colours.
void setup_bar_assets(eng::World& world);

// Brings the fills in line with the colour-blind setting when the settings or the assets change;
// a material already of the wanted colour is left alone.
void recolor_bar_fills(eng::World& world);

} // namespace ew

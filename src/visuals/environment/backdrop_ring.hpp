#pragma once
// The ring of distant mountains around the board: a low apron just outside the board's edge,
// then noisy ridges rising to the theme's peak height, snow above the theme's snow line, all
// hazing into the sky colour towards the outer edge.

#include <string_view>

#include "eng/render/material.hpp"
#include "eng/render/mesh.hpp"
#include "ew/terrain/theme_palette.hpp"

namespace eng {
class World;
}

namespace ew {

inline constexpr int ring_count = 41;         // rings from the inner to the outer edge
inline constexpr int ring_vertex_count = 221; // the last repeats the first

// A theme's mountains: snow line (share of the peak height), ridge share and peak height.
struct RingShape {
    float snow_line = 2.0f;
    float ridge_share = 0.6f;
    float peak_height = 13.0f;
    friend bool operator==(const RingShape&, const RingShape&) = default;
};

struct RingRadii {
    float apron_start = 0.0f;    // R0: just outside the board
    float mountain_start = 0.0f; // R1: where the apron ends
    float outer = 0.0f;          // the outermost ring
    float inner = 0.0f;          // the innermost ring
};

RingShape ring_shape(std::string_view theme);
RingRadii ring_radii(float hx, float hz, bool has_liquid);

// The ring's height at a world point at distance r from the centre.
float ring_height(float x, float z, float r, const RingRadii& radii, const RingShape& shape);

// 41 × 221 vertices with their colours, smooth normals and 17,600 triangles.
eng::Mesh backdrop_ring_mesh(float hx, float hz, const terrain::ThemePalette& palette,
                             std::string_view theme);
// White (the vertex colours carry the look), rough, lit, not fogged: it hazes into the sky itself.
eng::StandardMaterial backdrop_ring_material();

void spawn_backdrop_ring(eng::World& world, float hx, float hz, const terrain::ThemePalette& palette,
                         std::string_view theme);

} // namespace ew

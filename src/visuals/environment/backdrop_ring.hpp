#pragma once
// The ring of distant mountains around the board: a low apron just outside the board's edge,
// then noisy ridges rising to the theme's peak height, snow above the theme's snow line, all
// hazing into the sky colour towards the outer edge.

#include <string_view>
#include <vector>

#include "eng/render/material.hpp"
#include "eng/render/mesh.hpp"
#include "ew/terrain/theme_palette.hpp"

namespace eng {
class World;
}

namespace ew {

inline constexpr int ring_count = 41;         // rings from the inner to the outer edge
inline constexpr int ring_vertex_count = 221; // the last repeats the first
// The ring is drawn in pieces so the camera's frustum drops the mountains out of view: sectors of
// ring_sector_columns columns around the centre (220 columns make 20 of 18 degrees), each cut
// into bands of ring_band_steps steps outwards, since the near apron shows all around the board
// while only the far ridges in front of the camera do.
inline constexpr int ring_sector_columns = 11;
inline constexpr int ring_sector_count = (ring_vertex_count - 1) / ring_sector_columns;
static_assert(ring_sector_count * ring_sector_columns == ring_vertex_count - 1);
inline constexpr int ring_band_steps = 10;
inline constexpr int ring_band_count = (ring_count - 1) / ring_band_steps;
static_assert(ring_band_count * ring_band_steps == ring_count - 1);

// Marks the backdrop ring: the level entity whose children draw its pieces.
struct BackdropRing {};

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

// The whole ring cut into ring_band_count × ring_sector_count meshes, band by band from the
// inside out and sector by sector around: piece (b, s) holds rings b * ring_band_steps to
// (b + 1) * ring_band_steps and columns s * ring_sector_columns to (s + 1) * ring_sector_columns,
// its border vertices copied exactly from the whole ring (normals included), so neighbours meet
// without a crack or a shading seam.
std::vector<eng::Mesh> backdrop_ring_sectors(const eng::Mesh& ring);

void spawn_backdrop_ring(eng::World& world, float hx, float hz, const terrain::ThemePalette& palette,
                         std::string_view theme);

} // namespace ew

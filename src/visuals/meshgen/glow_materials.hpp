#pragma once
// Glowing materials: plain standard materials whose emissive colour is the base colour times an
// intensity. Effects ask for the same few glows over and over, so `glow_material` keeps one
// material per (colour, intensity) and hands the same one out again.

#include <array>
#include <cstdint>
#include <map>

#include "eng/assets/asset_id.hpp"
#include "eng/assets/assets.hpp"
#include "eng/render/color.hpp"
#include "eng/render/material.hpp"
#include "eng/render/mesh.hpp"

namespace ew {

// Two colours that round to the same 8-bit sRGB bytes share a glow; intensities only when their
// bits are equal.
struct GlowKey {
    std::uint32_t colour = 0;         // sRGB bytes, red lowest, then green, blue, alpha
    std::uint32_t intensity_bits = 0; // the intensity's exact bit pattern
    friend auto operator<=>(const GlowKey&, const GlowKey&) = default;
};

GlowKey glow_key(eng::Color colour, float intensity);

// The shared glow and health-bar assets, made once at start-up by the environment set-up.
struct GlowMaterials {
    eng::Handle<eng::Mesh> particle_mesh;
    eng::Handle<eng::Mesh> bar_back_mesh;
    eng::Handle<eng::StandardMaterial> bar_back_material;
    eng::Handle<eng::Mesh> bar_fill_mesh;
    std::array<eng::Handle<eng::StandardMaterial>, 3> fill_materials; // high, middle, low health
    std::map<GlowKey, eng::Handle<eng::StandardMaterial>> cache;      // only ever grows
};

// The settings of a glow: base colour as given, emissive = colour × intensity on all four
// channels, smooth and dielectric, emissive not scaled by the exposure.
eng::StandardMaterial glow_settings(eng::Color colour, float intensity, float roughness);

// The cached glow of this colour and intensity, made and stored on first request.
eng::Handle<eng::StandardMaterial> glow_material(GlowMaterials& glows,
                                                 eng::Assets<eng::StandardMaterial>& materials,
                                                 eng::Color colour, float intensity);

// A new (uncached) material glowing at 1.5 × its colour, for sets built once.
eng::Handle<eng::StandardMaterial> emissive_material(eng::Assets<eng::StandardMaterial>& materials,
                                                     eng::Color colour);

} // namespace ew

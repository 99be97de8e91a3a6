#pragma once
// One switch that scales the renderer's cost for slow (software) GL.

#include <cstdint>

namespace eng {

enum class RenderQuality : std::uint8_t { Low, Medium, High };

struct QualitySettings {
    std::uint32_t shadow_map_size = 2048; // per cascade
    std::uint32_t shadow_filter_taps = 4; // 1 or 4 hardware-filtered taps
    std::uint32_t max_point_lights = 32;  // nearest to the camera are kept
    std::uint32_t bloom_mip_count = 6;    // levels below the first bloom image
    // The first bloom image is the scene's size divided by this (2, or 4 to skip the finest
    // level: every level is two passes, each a wait for all the rasteriser threads).
    std::uint32_t bloom_first_divisor = 2;
    bool ssao_half_resolution = false;
    std::uint32_t ssao_sample_cap = 16; // upper bound on the samples the camera's setting asks
    // Cascades after the first are redrawn only every this many frames (in between the last
    // map is reused with the matrix it was drawn with; distant shadows lag a frame or two).
    std::uint32_t far_cascade_interval = 1;
    // Anti-aliasing reads nine texels per pixel, over every pixel of the target; only the
    // highest setting has it (below it, the scene drawn smaller and scaled up is soft already).
    bool anti_aliasing = true;
    // Point lights with their specular highlight, or diffuse only (they are small and mostly
    // fall on rough ground, so the highlight is the first thing to go).
    bool point_light_specular = true;
    // Bloom levels downsampled with thirteen taps each, or four bilinear ones.
    bool bloom_wide_filter = true;
    // HDR cameras draw the scene at this share of their target's width and height; the
    // composite scales it up. Software GL's cost follows the pixel count, and below full size
    // the scaling softens edges much as anti-aliasing would.
    float scene_scale = 1.0f;
    // Opaque surfaces of HDR cameras go to a G-buffer and are lit in one pass over the image,
    // rather than as they are drawn: software GL lights a whole 4 × 4 block for each small
    // triangle touching it, several times the pixels there are in a scene of many small meshes.
    // On at low and medium: its programs and image come on top of the forward ones, which
    // the blended surfaces still draw with; high keeps the forward path.
    bool deferred_lighting = false;
};

QualitySettings quality_settings(RenderQuality quality);

} // namespace eng

/*
 * Computes the colour, and for some surfaces the height, of single texels of procedural textures.
 * The functions keep no state: each derives everything from u, v and fixed noise seeds, so texels
 * can be computed in any order. Most of the patterns start from layered noise, then use sines,
 * distances to cell edges or narrow bands of noise values to draw lines, and finally blend colours
 * by the resulting masks. Heights matter only through their differences, as they are used to
 * derive slopes.
 */
#include "visuals/textures/surface_texels.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ew/core/angles.hpp"
#include "ew/terrain/value_noise.hpp"

namespace ew::textures {

namespace {

float F(float u, float v, std::int32_t period, std::int32_t octaves, std::uint32_t seed) {
    return terrain::tileable_fbm(u, v, period, octaves, seed);
}

float frac(float x) {
    // Truncation rounds toward zero, so the result lies in 0..1 only for x at or above 0, which
    // holds for the grid's coordinates.
    return x - std::trunc(x);
}

float clamp01(float x) {
    return std::min(std::max(x, 0.0f), 1.0f);
}

float lerp(float a, float b, float t) {
    return a + t * (b - a);
}

Rgb lerp(Rgb a, Rgb b, float t) {
    return {lerp(a[0], b[0], t), lerp(a[1], b[1], t), lerp(a[2], b[2], t)};
}

std::int32_t floor_i(float x) {
    return static_cast<std::int32_t>(std::floor(x));
}

bool odd(std::int32_t n) {
    return (n & 1) != 0;
}

SurfaceTexel texel(Rgb c, float height) {
    return {c[0], c[1], c[2], height};
}

Rgb grey(float g) {
    return {g, g, g};
}

} // namespace

float texel_u(std::uint32_t i) {
    // The mask here and the shift in texel_v assume rows of 256 texels, so both must change if
    // texture_side does. Index 515 = 2 * 256 + 3 gives u = 3/256 and v = 2/256.
    return static_cast<float>(i & 255u) / 256.0f;
}

float texel_v(std::uint32_t i) {
    return static_cast<float>(i >> 8) / 256.0f;
}

SurfaceTexel bricks_texel(float u, float v) {
    const float a = F(u, v, 8, 4, 3);
    const float b = F(u, v, 16, 2, 5);
    const float y = 4.0f * v;
    const std::int32_t row = floor_i(y);
    // Two bricks fit across and four rows down, with odd rows shifted by half a brick. At u = 0.9,
    // v = 0.3 the row is 1 and x = 2.3, so column 2 wraps to 0 and shares its shade with the part
    // of that brick at the left border.
    const float x = 2.0f * u + (odd(row) ? 0.5f : 0.0f);
    const std::int32_t col = floor_i(x);
    // Distance to the nearest brick edge in units of row height. A brick is twice as wide as it is
    // high, so the horizontal distance is doubled to make the mortar equally thick on all sides.
    const float e = std::min(2.0f * std::min(frac(x), 1.0f - frac(x)), std::min(frac(y), 1.0f - frac(y)));
    // 0 in the middle of the joint, 1 from 0.06 of a row height inward; it blends both colour and
    // height from mortar to brick.
    const float m = clamp01(e / 0.06f);
    // The column wraps after two bricks so the pattern tiles.
    const float h = terrain::lattice_hash(((col % 2) + 2) % 2, row, 0xC121B31Du);
    const float t = 0.44f * (0.8f + 0.25f * h) * (0.78f + 0.45f * a);
    return texel(lerp({0.16f, 0.15f, 0.14f}, {1.02f * t, t, 0.95f * t}, m),
                 0.15f * b + m * (0.6f + 0.25f * a));
}

SurfaceTexel cracked_stone_texel(float u, float v) {
    const float a = F(u, v, 4, 5, 131);
    const float b = F(u, v, 24, 2, 137);
    const float c = F(u, v, 8, 3, 139);
    // Noise passes through 0.5 along winding curves, so a narrow band around that value draws thin
    // cracks.
    const bool crack = std::abs(c - 0.5f) < 0.03f;
    float g = 0.4f * (0.78f + 0.4f * a) * (0.9f + 0.2f * b);
    float height = 0.6f * a + 0.3f * b;
    if (crack) {
        g -= 0.06f;
        height -= 0.25f;
    }
    return texel({1.03f * g, g, 0.94f * g}, height);
}

SurfaceTexel wood_grain_texel(float u, float v) {
    const float a = F(u, v, 2, 3, 151);
    const float b = F(u, v, 32, 2, 157);
    const float c = F(u, v, 6, 3, 163);
    // 22 whole waves cross the texture, so the stripes meet at the border while the noise bends
    // them. The power narrows the bright part of each wave, and high g means darker, lower grain.
    const float g = std::pow(0.5f + 0.5f * std::sin(kTwoPi * (5.0f * a + 22.0f * u)), 2.5f);
    const float s = 0.55f * g + 0.25f * (1.0f - b);
    const Rgb c0 = lerp({0.42f, 0.32f, 0.23f}, {0.22f, 0.155f, 0.10f}, s);
    return texel(lerp(c0, {0.36f, 0.34f, 0.31f}, 0.25f * c), lerp(0.5f, 0.1f, g) + 0.2f * b);
}

SurfaceTexel planks_texel(float u, float v) {
    const float x = 4.0f * u;
    const std::int32_t k = floor_i(x);
    // 0 at a plank's border and 1 from 0.04 of its width inward. Seeds and grain change abruptly
    // from plank to plank, and the blend to the gap colour hides that jump.
    const float m = clamp01(std::min(frac(x), 1.0f - frac(x)) / 0.04f);
    const auto seed = static_cast<std::uint32_t>(k);
    // Each plank gets its own grain from its index: at u = 0.3, x = 1.2 selects plank 1 with seeds
    // 41 and 42.
    const float a = F(u, v, 2, 3, 40u + seed);
    const float b = F(u, v, 6, 3, 41u + seed);
    const float pw = std::pow(0.5f + 0.5f * std::sin(6.0f * a + 56.0f * u), 3.0f);
    const float s = 0.6f * pw + 0.3f * (1.0f - a);
    const Rgb base = {0.4f - s * 0.19f, 0.31f - s * 0.16f, 0.22f - s * 0.12f};
    const float shade = 0.85f + 0.2f * terrain::lattice_hash(k, 0, 0x9D9AF453u);
    Rgb c = lerp(base, {0.34f, 0.32f, 0.30f}, 0.25f * b);
    for (float& ch : c)
        ch *= shade;
    return texel(lerp({0.08f, 0.05f, 0.03f}, c, m), m * (0.7f - 0.2f * pw));
}

SurfaceTexel shingles_texel(float u, float v) {
    const float f = F(u, v, 24, 3, 913);
    const float sv = 8.0f * v;
    const std::int32_t row = floor_i(sv);
    const float su = 8.0f * u + (odd(row) ? 0.5f : 0.0f);
    const auto col = static_cast<std::int32_t>(std::trunc(su));
    const float h = terrain::lattice_hash(col, row, 0x92157D79u);
    const float fu = frac(su);
    const float fv = frac(sv);
    const float edge = clamp01(30.0f * std::min(fu, 1.0f - fu));
    const float d = std::sqrt(1.6f * ((fu - 0.5f) * (fu - 0.5f)));
    // Brightness rises along the shingle, then drops steeply past a curved limit that rounds its
    // end. In the middle (d = 0) the drop starts at fv = 0.78; at the sides d is about 0.63, so it
    // starts near 0.21.
    const float shade = clamp01(0.85f * fv - 6.0f * std::max(0.0f, 0.9f * d - 0.78f + fv));
    const float g = (0.55f + 0.45f * shade) * (0.55f + 0.25f * h + 0.2f * f) * (0.35f + 0.65f * edge);
    return texel(grey(g), shade * edge);
}

SurfaceTexel light_wood_texel(float u, float v) {
    const float a = F(u, v, 3, 5, 301);
    const float b = F(u, v, 6, 3, 307);
    // The ridge peaks where the sine crosses zero, and the tenth power thins it to a fine vein.
    // The whole-number factors on u and v let the veins meet at the borders.
    const float r = std::pow(1.0f - std::abs(std::sin(kPi * (5.0f * a + 2.0f * v + 4.0f * u))), 10.0f);
    const Rgb base = lerp({0.8f, 0.78f, 0.74f}, {0.9f, 0.89f, 0.86f}, b);
    return texel(lerp(base, {0.5f, 0.5f, 0.53f}, 0.7f * r), 0.5f - 0.2f * r);
}

SurfaceTexel metal_texel(float u, float v) {
    const float a = F(u, v, 8, 5, 77);
    const float b = F(u, v, 12, 2, 91);
    const float c = F(u, v, 32, 2, 93);
    // Only noise above 0.5 makes pits, which both darken the metal and lower its height.
    const float p = 0.6f * std::max(c - 0.5f, 0.0f);
    const float g = 0.3f + 0.22f * a - p;
    return texel({g, 0.98f * g, 0.96f * g}, 0.5f * b - p);
}

SurfaceTexel lava_texel(float u, float v) {
    const float w = F(u, v, 3, 2, 413);
    // Shifting the coordinates by noise makes the cracks wander. The shift itself repeats with the
    // texture, so it adds no seam.
    const float uw = u + 0.35f * w;
    const float vw = v - 0.35f * w;
    const float c = terrain::tileable_fbm(uw, vw, 5, 3, 415);
    const float d = terrain::tileable_fbm(uw, v, 3, 3, 417);
    const float e = F(u, v, 20, 2, 419);
    const float hh = F(u, v, 20, 2, 421);
    // Glow is strongest where c = 0.5 and reaches zero 0.07 away from it.
    const float line = std::pow(1.0f - std::min(std::abs(c - 0.5f) / 0.07f, 1.0f), 1.6f);
    // Wider molten areas start at d = 0.62 and reach their cap of 0.6 at d = 0.82, so they stay
    // dimmer than the centre of a crack.
    const float pool = 0.6f * clamp01((d - 0.62f) / 0.2f);
    const float g = std::max(line, pool);
    const float k = 0.05f + 0.04f * e;
    return texel({lerp(1.2f * k, 1.0f, g), lerp(k, 0.42f + 0.3f * g, g), lerp(0.9f * k, 0.08f, g)},
                 1.0f - g + 0.2f * hh);
}

SurfaceTexel water_texel(float u, float v) {
    const float a = F(u, v, 3, 3, 401);
    const float b = F(u, v, 12, 2, 403);
    // The colour is a plain filler, since make_water_normal_map keeps just the normal map.
    return texel(grey(0.5f), 0.65f * a + 0.35f * b);
}

Rgb marble_texel(float u, float v) {
    const float a = F(u, v, 3, 4, 431);
    const float b = F(u, v, 12, 2, 433);
    const float band = 0.5f + 0.5f * std::sin(kTwoPi * (2.5f * a + 2.0f * v + 3.0f * u));
    return grey(std::min(0.85f * (band * band * band) + 0.15f + 2.0f * (b * b * b * b), 1.0f));
}

Rgb cloud_texel(float u, float v) {
    const float a = F(u, v, 3, 4, 431);
    const float b = F(u, v, 7, 3, 435);
    const float c = F(u, v, 16, 2, 433);
    // Stretches the noise range 0.35 to 0.70 over 0 to 1; anything lower is the darkest cloud
    // shade.
    const float m = clamp01((0.7f * a + 0.3f * b - 0.35f) / 0.35f);
    const float w = 0.55f + 0.45f * std::pow(m, 0.8f) + 0.05f * c;
    return {0.93f * w, 0.95f * w, std::min(1.02f * w, 1.0f)};
}

Rgb swirl_texel(float u, float v) {
    const float dx = u - 0.5f;
    const float dy = v - 0.5f;
    const float r = 2.0f * std::sqrt(dx * dx + dy * dy);
    // Besides cutting the disc, this keeps 1 - r from going negative, where the fractional power
    // below would give NaN.
    if (r > 1.0f)
        return grey(0.0f);
    const float a = std::atan2(dy, dx);
    const float na = F(u, v, 4, 4, 951);
    const float nb = F(u, v, 14, 3, 957);
    // Five arms, wound tighter by the 9 * r term. The factor on the angle must stay a whole
    // number, or a seam shows where atan2 jumps from pi to -pi.
    const float arm = std::pow(0.5f + 0.5f * std::sin(5.0f * a + 9.0f * r + 4.8f * na), 2.2f);
    // The first term is the bright core. The second fades the arms in from the centre over r < 1/6
    // and out again toward the rim, reaching 0 at r = 1.
    const float g = 0.9f * std::pow(1.0f - r, 6.0f) + std::min(6.0f * r, 1.0f) * std::pow(1.0f - r, 0.6f) *
                                                          (0.85f * arm + 0.56f * (nb * nb * nb));
    return grey(std::min(g, 1.0f));
}

Rgb rune_texel(float u, float v) {
    const float xu = 8.0f * u;
    const float xv = 2.0f * v;
    const auto col = static_cast<std::int32_t>(std::trunc(xu));
    const auto row = static_cast<std::int32_t>(std::trunc(xv));
    const float fu = frac(xu) - 0.5f;
    const float fv = frac(xv) - 0.5f;
    // Each of the 8 by 2 cells has this vertical stem; the strokes below branch off it.
    if (std::abs(fu) < 0.045f && std::abs(fv) < 0.32f)
        return grey(1.0f);
    for (std::uint32_t m = 0; m < 3; ++m) {
        // One hash decides whether a stroke exists, and a second with another salt picks its side.
        // Both depend on the cell alone, so all texels of a cell agree on its rune.
        if (terrain::lattice_hash(col, row, (200u + m) * 0x85EBCA77u) < 0.55f)
            continue;
        const float s = terrain::lattice_hash(col, row, (300u + m) * 0x85EBCA77u) < 0.5f ? -fu : fu;
        // The three possible strokes leave the stem at fv = -0.25, 0 and 0.25 with a slope of 0.8.
        // For m = 2, s = 0.1 the centre line is at 0.08 + 0.5 - 0.25 = 0.33.
        const float stroke = 0.8f * s + 0.25f * static_cast<float>(m) - 0.25f;
        if (s >= 0.0f && s < 0.25f && std::abs(fv - stroke) < 0.045f)
            return grey(1.0f);
    }
    return grey(0.0f);
}

Rgb banner_cloth_texel(float u, float v, Rgb colour) {
    const float m = std::min(u, 1.0f - u);
    bool hem = v < 0.07f || m < 0.07f;
    Rgb out{};
    if (!hem) {
        const float folds = F(u, v, 2, 2, 451);
        const float grain = F(u, v, 8, 3, 457);
        const float weave = 0.92f + 0.08f * std::sin(180.0f * u) * std::sin(180.0f * v);
        const float fold = 0.85f + 0.15f * std::sin((0.6f * folds + 3.0f * u) * kTwoPi);
        const float b = weave * fold * (0.9f + 0.1f * grain) * (1.0f - 0.25f * v);
        out = {colour[0] * b, colour[1] * b, colour[2] * b};
        // Setting hem again lets the stripe overwrite the cloth colour just computed. At u = 0.11,
        // v = 0.5 the margin m is 0.11, so the texel turns gold.
        hem = v > 0.1f && 0.1f < m && m < 0.12f; // a trim stripe inside each side hem
    }
    if (hem) {
        const float b = 0.8f + 0.2f * F(u, v, 16, 2, 461);
        out = {0.8f * b, 0.6f * b, 0.24f * b};
    }
    return out;
}

Rgb vein_texel(float u, float v) {
    const float coarse = F(u, v, 3, 4, 401);
    const float fine = F(u, v, 9, 3, 409);
    const float base = F(u, v, 2, 3, 419);
    // 1 - |2n - 1| peaks at n = 0.5, and the high power leaves a narrow ridge there. Where both
    // ridges peak the sum is 1.1 even before the base noise, and pack_rgba8 clamps it.
    const float r = std::pow(1.0f - std::abs(2.0f * coarse - 1.0f), 7.0f);
    const float t = std::pow(1.0f - std::abs(2.0f * fine - 1.0f), 10.0f);
    return grey(0.3f + 0.25f * base + 0.55f * r + 0.25f * t);
}

} // namespace ew::textures

/*
 * Computes twenty sprite shapes by formula and packs them into one texture. effect_cell_texel
 * works out a single texel in coordinates centred on its cell, from Gaussian strokes (g), smooth
 * steps (S) and layered noise (value_fbm). build_effect_atlas runs it over the cells and stores
 * bytes, and effect_atlas_texture turns that image into a mipmapped texture with linear greys.
 * effect_cell_reach and effect_cell_is_round restate facts about the formulas as tables, so a
 * shape that gains, loses or changes its fade window needs its entry there changed too. No state
 * is kept between calls.
 */
#include "visuals/vfx/effect_atlas.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "eng/render/color.hpp"
#include "ew/core/angles.hpp"
#include "ew/core/arith.hpp"
#include "ew/terrain/mip_chain.hpp"
#include "ew/terrain/value_noise.hpp"

namespace ew {

namespace {

float g(float d, float s) {
    const float q = d / s;
    return std::exp(-(q * q));
}

// Smoothstep on a clamped argument, so callers write (value - start) / width and get 0 before the
// start and 1 past the width.
float S(float z) {
    const float c = std::min(1.0f, std::max(0.0f, z));
    return c * c * (3.0f - 2.0f * c);
}

// std::fmod keeps the sign of z, and the angles from atan2 run below zero; the shift brings the
// result into one period. For z = -0.1 and m = 1 it gives 0.9.
float fmodpos(float z, float m) {
    float r = std::fmod(z, m);
    if (r < 0.0f)
        r += m;
    return r;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace

// Dividing by the summed weights keeps the range independent of the octave count: four octaves
// weigh 0.5 + 0.25 + 0.125 + 0.0625 = 0.9375. Each octave takes its own seed, and zero octaves
// give 0 instead of a division by zero.
float value_fbm(float x, float y, std::uint32_t seed, std::uint32_t octaves) {
    float sum = 0.0f;
    float weights = 0.0f;
    float freq = 1.0f;
    float w = 0.5f;
    for (std::uint32_t o = 0; o < octaves; ++o) {
        sum += terrain::value_noise(freq * x, freq * y, 65536, seed + 131u * o) * w;
        weights += w;
        freq *= 2.0f;
        w *= 0.5f;
    }
    return weights > 0.0f ? sum / weights : 0.0f;
}

// The 0.96 is where E2 in effect_cell_texel reaches zero, 0.62 + 0.34, and the listed cells are
// the ones multiplied by E2.
float effect_cell_reach(std::uint8_t cell) {
    // These shapes are all weighed by the window that is zero beyond 0.96 from the centre.
    switch (static_cast<EffectSprite>(cell)) {
    case EffectSprite::Smoke:
    case EffectSprite::SmokeAlt:
    case EffectSprite::Flame:
    case EffectSprite::Dust:
    case EffectSprite::SmokeBroad:
        return 0.96f;
    default:
        return 1.0f;
    }
}

// True for the cells multiplied by E1 or E2 in effect_cell_texel. The others have no radial
// window: Frame, for one, draws well into its corners.
bool effect_cell_is_round(std::uint8_t cell) {
    // The shapes weighed by a window that is zero beyond their reach from the centre.
    switch (static_cast<EffectSprite>(cell)) {
    case EffectSprite::GlowDot:
    case EffectSprite::Star:
    case EffectSprite::Ring:
    case EffectSprite::Smoke:
    case EffectSprite::SmokeAlt:
    case EffectSprite::Flame:
    case EffectSprite::Snowflake:
    case EffectSprite::RuneCircle:
    case EffectSprite::Dust:
    case EffectSprite::Crackle:
    case EffectSprite::SmokeBroad:
    case EffectSprite::Spark:
    case EffectSprite::Splash:
    case EffectSprite::Shockwave:
        return true;
    default:
        return false;
    }
}

// Truncation means that only an input of 1 or more gives 255, while 0.5 gives 127. Very faint
// tails of a shape, below 1/255, become exactly 0.
std::uint8_t encode_unit_byte(float v) {
    if (v != v)
        return 0;
    return trunc_sat<std::uint8_t>(255.0f * std::min(1.0f, std::max(0.0f, v)));
}

// Samples at texel centres, so u and v run from -0.996 to 0.996 and mirror evenly about the
// middle; v and t grow with the row index. The 256 here has to match effect_cell_size.
CellTexel effect_cell_texel(std::uint32_t n, std::uint32_t x, std::uint32_t y) {
    const float u = 2.0f * (static_cast<float>(x) + 0.5f) / 256.0f - 1.0f;
    const float v = 2.0f * (static_cast<float>(y) + 0.5f) / 256.0f - 1.0f;
    const float r = std::sqrt(u * u + v * v);
    const float a = std::atan2(v, u);
    const float t = (v + 1.0f) / 2.0f;
    // Two radial windows that force a shape to zero before the cell border, so nothing bleeds into
    // the neighbouring cell: E1 fades from radius 0.85 to 1, E2 more gently from 0.62 to 0.96.
    const float E1 = 1.0f - S((r - 0.85f) / 0.15f);
    const float E2 = 1.0f - S((r - 0.62f) / 0.34f);
    // A noise seed base that differs per cell, so two cells built by the same formula still get
    // different patterns.
    const std::uint32_t K = 31u * (n + 1u);
    float A = 0.0f;
    float L = 1.0f;
    switch (n) {
    case 0:
        A = E1 * (0.85f * g(r, 0.42f) + 0.15f * g(r, 0.12f));
        break;
    case 1: {
        const float diag = 0.35f * std::pow(std::max(0.0f, 1.0f - r), 2.0f) *
                           (g(0.707f * (u - v), 0.03f) + g(0.707f * (u + v), 0.03f));
        // The bases 1 - |u| and 1 - |v| stay positive because texel centres never reach 1, which
        // keeps std::pow with a fractional exponent defined. The sum can pass 1 in the middle,
        // hence the cap.
        A = E1 * std::min(1.0f, g(r, 0.18f) + 0.4f * g(r, 0.45f) +
                                    std::pow(1.0f - std::fabs(u), 1.6f) * g(v, 0.035f) +
                                    std::pow(1.0f - std::fabs(v), 1.6f) * g(u, 0.035f) + diag);
        break;
    }
    case 2:
        // The streak has a direction: the second factor climbs from 0.55 at u = -1 to 1 at u =
        // 0.6, so the +u end is the brighter one.
        A = std::pow(std::max(0.0f, 1.0f - std::fabs(u)), 0.8f) * (0.55f + 0.45f * S((u + 1.0f) / 1.6f)) *
            g(v, 0.22f);
        break;
    case 3:
        A = E1 * std::min(1.0f, g(r - 0.82f, 0.07f) + 0.35f * g(r - 0.78f, 0.18f));
        break;
    case 4:
    case 5:
    case 12: {
        const std::uint32_t s = n == 5 ? K + 7u : K + 3u;
        const float F1 = value_fbm(2.2f * u + 40.0f, 2.2f * v + 40.0f, s, 4);
        const float F2 = value_fbm(6.0f * u + 40.0f, 6.0f * v + 40.0f, s + 50u, 3);
        // Noise shifts the distance by up to 0.35 either way, which makes the puff's outline
        // lumpy. Density is full up to d = P and gone at d = 1; C is the share of alpha left to
        // the noise, so with C = 0.6 the inside varies between 0.4 and 1.
        const float d = r + 0.7f * (F1 - 0.5f);
        const float P = n == 12 ? 0.55f : 0.35f;
        const float C = n == 12 ? 0.35f : 0.6f;
        A = clamp01(E2 * (1.0f - S((d - P) / (1.0f - P))) * (C * (0.6f * F1 + 0.4f * F2) + 1.0f - C));
        L = std::clamp(0.72f + 0.28f * F1 - 0.18f * v, 0.4f, 1.0f);
        break;
    }
    case 6: {
        const float F = value_fbm(3.0f * u + 40.0f, 3.0f * v + 40.0f, K + 11u, 4);
        // Half-width of the flame at this row: 0.25 at the first row, the tip, widening to 0.8 at
        // the last. The factors in t below then close the body at both ends.
        const float w = 0.25f + 0.55f * std::pow(t, 0.7f);
        const float body = (1.0f - S((0.6f * (F - 0.5f) + std::fabs(u) / w - 0.55f) / 0.45f)) * S(t / 0.45f) *
                           (1.0f - S((t - 0.85f) / 0.15f));
        const float core = 0.5f * g(u, 0.2f) * g(v - 0.35f, 0.35f);
        A = E2 * std::min(1.0f, core + (0.55f + 0.45f * F) * body);
        break;
    }
    case 7: {
        // Diamond distance: d = 1 is the outline, with corners at u = 0.34 and v = 0.95. The
        // second term of A lights a rim just inside it, and the darker left half reads as a facet.
        const float d = std::fabs(u) / 0.34f + std::fabs(v) / 0.95f;
        A = 0.85f * (1.0f - S((d - 0.88f) / 0.12f)) + 0.5f * g(d - 0.9f, 0.08f);
        L = u <= 0.0f ? 0.72f : 1.0f;
        break;
    }
    case 8: {
        // Folds the angle into one sixth of a turn and measures how far it is from the middle of
        // that sector, giving six arms. At 90 degrees the remainder is 30, so q = 0 and the texel
        // lies on an arm. Multiplying q by r turns the angle into a width, so arms do not widen
        // outward.
        const float q = std::fabs(fmodpos(a, kPi / 3.0f) - kPi / 6.0f);
        const float arms = g(q * r, 0.03f) * S((0.95f - r) / 0.2f);
        const float twigs = g((q - 0.45f) * r, 0.025f) * g(r - 0.55f, 0.12f);
        A = E1 * std::min(1.0f, g(r, 0.12f) + arms + twigs);
        break;
    }
    case 9: {
        const float M = S((0.66f - r) / 0.06f);
        float H = 0.0f;
        for (int k = 0; k < 6; ++k) {
            // Six lines at distance 0.33 from the centre, half the radius of the 0.66 circle, are
            // the sides of two triangles inscribed in it, forming a six-pointed star. Taking the
            // maximum keeps the crossings from brightening, and M cuts the lines off at the
            // circle.
            const float b = (30.0f + 60.0f * static_cast<float>(k)) * kPi / 180.0f;
            H = std::max(H, g(std::fabs(u * std::cos(b) + v * std::sin(b) - 0.33f), 0.018f) * M);
        }
        const float ticks =
            g(std::fabs(fmodpos(a, kPi / 6.0f) - kPi / 12.0f) * r, 0.018f) * g(r - 0.78f, 0.06f);
        A = E1 * std::min(1.0f, H + g(r - 0.9f, 0.025f) + g(r - 0.66f, 0.02f) + ticks);
        break;
    }
    case 10: {
        const float D = value_fbm(2.5f * u + 40.0f, 2.5f * v + 40.0f, K + 21u, 5);
        const float N = value_fbm(9.0f * u + 40.0f, 9.0f * v + 40.0f, K + 22u, 2);
        A = E2 * (1.0f - S((r + 0.8f * (D - 0.5f) - 0.35f) / 0.65f)) * (0.7f + 0.3f * N);
        L = 0.6f + 0.4f * D;
        break;
    }
    case 11: {
        const float Q = value_fbm(3.0f * a + 10.0f, 5.0f, n + 91u, 3);
        const float N = value_fbm(6.0f * u + 40.0f, 6.0f * v + 40.0f, K + 91u, 2);
        // Noise over the angle gives each direction its own outer radius, from 0.45 to 0.95; alpha
        // fades over the last 0.25 before it.
        const float R = 0.45f + 0.5f * Q;
        A = E1 * (0.35f + 0.45f * (0.5f + 0.5f * std::sin(38.0f * r + 8.0f * N))) *
            (1.0f - S((r - R + 0.25f) / 0.25f));
        break;
    }
    case 13:
        A = E1 * std::min(1.0f, g(r, 0.18f) + 0.35f * g(r, 0.45f));
        break;
    case 14: {
        const float N1 = value_fbm(4.0f * u + 40.0f, 4.0f * v + 40.0f, K + 61u, 3);
        const float N2 = value_fbm(5.0f * u + 40.0f, 5.0f * v + 40.0f, K + 62u, 2);
        const float p = 7.0f * (a + 0.5f * (N1 - 0.5f)) / (2.0f * kPi);
        const float f = p - std::trunc(p);
        const float rays = g(6.0f * r * std::fabs(f - 0.5f), 0.08f) * S((1.0f - r) / 0.7f);
        // With N2 at 0.5 the blob is solid to radius 0.1 and gone by 0.35; noise moves that edge
        // by up to 0.15.
        const float core = 1.0f - S(4.0f * (r - 0.1f + 0.3f * (N2 - 0.5f)));
        A = E1 * std::min(1.0f, core + rays);
        L = 0.5f;
        break;
    }
    case 15:
        A = S((1.0f - std::fabs(u)) / 0.2f) * g(v, 0.38f);
        break;
    case 16: {
        const float qx = std::fabs(u) - 0.68f;
        const float qy = std::fabs(v) - 0.68f;
        const float mx = std::max(qx, 0.0f);
        const float my = std::max(qy, 0.0f);
        // Signed distance to a rounded square, negative inside. The straight edges lie at 0.68 +
        // 0.16 = 0.84: at u = 0.84, v = 0 the terms are 0.16 + 0 - 0.16 = 0.
        const float d = std::sqrt(mx * mx + my * my) + std::min(std::max(qx, qy), 0.0f) - 0.16f;
        // Near 1 only where both coordinates are large, so the frame is bright at its corners and
        // drops to 0.3 of its line strength along the middle of each side.
        const float c = S((std::min(std::fabs(u), std::fabs(v)) - 0.32f) / 0.18f);
        const float fill = d < 0.0f ? 0.05f + 0.12f * std::exp(4.0f * d) : 0.0f;
        A = std::min(1.0f, g(d, 0.022f) * (0.3f + 0.7f * c) + 0.35f * g(d, 0.09f) * (0.4f + 0.6f * c) + fill);
        break;
    }
    case 17: {
        // The angular step divides the circle into 72 ticks; the second constant is half a step,
        // which centres each tick in its sector.
        const float ticks = 0.55f * g(std::fabs(fmodpos(a, 0.0872665f) - 0.0436332f) * r, 0.006f);
        const float sr = S((r - 0.5f) / 0.465f);
        const float fill = r < 0.968f ? 0.015f + 0.09f * sr * sr * sr : 0.0f;
        A = E1 * std::min(1.0f, g(r - 0.968f, 0.012f) + 0.45f * g(r - 0.955f, 0.04f) +
                                    g(r - 0.915f, 0.012f) * ticks + fill);
        break;
    }
    case 18: {
        const float X = std::min(1.0f, g(0.70710677f * std::fabs(u - v), 0.07f) +
                                           g(0.70710677f * std::fabs(u + v), 0.07f));
        // The cross strokes are cut off between radius 0.5 and 0.62, leaving a gap before the ring
        // at 0.72.
        A = std::min(1.0f, g(r - 0.72f, 0.035f) + (1.0f - S((r - 0.5f) / 0.12f)) * X);
        break;
    }
    case 19: {
        // Bends the midline sideways with the square of v; body, midrib, veins and stem use this
        // shifted coordinate and so curve together.
        const float up = u - 0.12f * v * v;
        const float lu = up / 0.42f;
        const float body = 1.0f - S((lu * lu + std::pow(std::fabs(v / 0.88f), 1.6f) - 0.85f) / 0.15f);
        const float midrib = g(up, 0.025f) * S((0.9f - std::fabs(v)) / 0.4f);
        const float m = fmodpos(std::fabs(up) - 0.18f * (v + 1.0f), 0.22f);
        const float vein = g(m - 0.11f, 0.02f);
        const float stem = g(up, 0.03f) * S((v - 0.86f) / 0.04f) * S((1.0f - v) / 0.05f);
        A = std::min(1.0f, body + stem);
        // Midrib and veins only darken the grey and never touch alpha, so they cannot cut holes in
        // the leaf.
        L = 0.95f - 0.35f * midrib - 0.12f * vein;
        break;
    }
    default:
        return CellTexel{0.0f, 0.0f};
    }
    return CellTexel{A, L};
}

eng::Image build_effect_atlas() {
    eng::Image image;
    image.width = effect_atlas_size;
    image.height = effect_atlas_size;
    image.format = eng::ImageFormat::Rgba8Srgb;
    image.pixels.assign(static_cast<std::size_t>(effect_atlas_size) * effect_atlas_size * 4, 0);
    image.sampler.address_u = eng::AddressMode::ClampToEdge;
    image.sampler.address_v = eng::AddressMode::ClampToEdge;
    image.sampler.address_w = eng::AddressMode::ClampToEdge;
    image.sampler.mag_filter = eng::FilterMode::Linear;
    image.sampler.min_filter = eng::FilterMode::Linear;
    image.sampler.mipmap_filter = eng::FilterMode::Nearest;
    image.sampler.lod_min = 0.0f;
    image.sampler.lod_max = 32.0f;
    image.sampler.anisotropy = 1.0f;
    // The bottom row of cells stays transparent black.
    for (std::uint32_t n = 0; n < 20; ++n) {
        // Cells fill row by row, five to a row: cell 7 has column 2 and row 1, so it starts at
        // texel (512, 256).
        const std::uint32_t cx = effect_cell_size * (n % 5);
        const std::uint32_t cy = effect_cell_size * (n / 5);
        for (std::uint32_t y = 0; y < effect_cell_size; ++y) {
            for (std::uint32_t x = 0; x < effect_cell_size; ++x) {
                const CellTexel texel = effect_cell_texel(n, x, y);
                const std::size_t at = (static_cast<std::size_t>(cy + y) * effect_atlas_size + cx + x) * 4;
                const std::uint8_t grey = encode_unit_byte(texel.grey);
                image.pixels[at] = grey;
                image.pixels[at + 1] = grey;
                image.pixels[at + 2] = grey;
                image.pixels[at + 3] = encode_unit_byte(texel.alpha);
            }
        }
    }
    return image;
}

eng::TextureData effect_atlas_texture(const eng::Image& atlas) {
    // The chain is built before the greys are converted below, so every level goes through the
    // same table; alpha is skipped there because it is coverage, not colour.
    terrain::MipChain chain =
        terrain::build_mip_chain(atlas.width, atlas.height, atlas.pixels, terrain::MipTexels::Colour);
    // The levels average the sRGB greys as the atlas holds them; the texture holds them linear.
    // Software GL would decode sRGB at every tap of every effect fragment. The greys the shapes
    // use lie well above black, where a linear byte still steps by less than the eye sees.
    if (atlas.format == eng::ImageFormat::Rgba8Srgb) {
        std::array<std::uint8_t, 256> linear{};
        // Adding half a byte step makes the truncating encoder round to nearest: 54.7 becomes 55,
        // not 54.
        for (std::size_t i = 0; i < linear.size(); ++i)
            linear[i] = encode_unit_byte(eng::srgb_to_linear(static_cast<float>(i) / 255.0f) + 0.5f / 255.0f);
        for (std::size_t i = 0; i < chain.bytes.size(); ++i)
            if (i % 4 != 3)
                chain.bytes[i] = linear[chain.bytes[i]];
    }
    eng::TextureData t;
    t.width = atlas.width;
    t.height = atlas.height;
    t.mip_levels = chain.levels;
    // Must be the plain format once the bytes are linear; an sRGB format would have them decoded a
    // second time.
    t.format = eng::ImageFormat::Rgba8Unorm;
    t.dimension = eng::TextureDimension::D2;
    t.sampler = atlas.sampler;
    // Level 8 is 1280 / 256 = 5 texels wide, one per cell.
    t.sampler.lod_max = static_cast<float>(effect_atlas_clean_levels - 1);
    t.data = std::move(chain.bytes);
    // Nothing reads the atlas back once the renderer holds it: its eight megabytes go then.
    t.keep_data_after_upload = false;
    return t;
}

} // namespace ew

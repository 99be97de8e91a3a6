/*
 * Works out the colour, relief and glow of one ground texel. bake_texel passes a single Shading
 * through layers that blend their own look over the result so far, several of them returning early
 * where they do not apply. Their masks come from noise and from the distances and depths of the
 * TerrainShape, and texel_options turns the theme and palette into the switches that select
 * layers.
 */
#include "ew/terrain/texel_shading.hpp"

#include <cmath>

#include "ew/terrain/surface_features.hpp"
#include "ew/terrain/value_noise.hpp"

namespace ew::terrain {
namespace {

struct Shading {
    Rgb c;
    float h = 0.0f;
    float q = 0.0f;
};

float V(float x, float z, float f, std::uint32_t seed) {
    return value_noise(f * x, f * z, 65536, seed);
}

// The offset is added after scaling, so it is in noise units: ox = 7 at f = 0.32 shifts the
// pattern by about 22 world units.
float F(float x, float z, float f, float ox, float oz, std::int32_t octaves, std::uint32_t seed) {
    return world_fbm(f * x + ox, f * z + oz, octaves, seed);
}

float F(float x, float z, float f, std::int32_t octaves, std::uint32_t seed) {
    return world_fbm(f * x, f * z, octaves, seed);
}

// Ground tones blended by broad noise and shaded by finer noise; returns B and C for later use.
Shading base_ground(float x, float z, const GroundColors& colors, float& B, float& C) {
    const float A = F(x, z, 0.3f, 3, 21);
    B = F(x, z, 2.8f, 2, 101);
    C = V(x, z, 16.0f, 103);
    const float D = F(x, z, 0.12f, 40.0f, 0.0f, 3, 111);
    const float E = F(x, z, 0.07f, 13.0f, 0.0f, 2, 117);
    const Rgb t = lerp(lerp(colors.ground, colors.ground_dark, A), colors.ground_patch,
                       0.35f * smoothstep(0.55f, 0.8f, D));
    // The smoothstep edges run downwards, so the darkening grows as B falls from 0.3 to 0.12; B =
    // C = 0.5 gives s = 0.87.
    const float s = (1.0f - 0.3f * smoothstep(0.3f, 0.12f, B)) * (0.66f + 0.42f * B + 0.3f * (C - 0.5f));
    // e is centred on 0 to tint both ways: e = 0.4 raises red by 10% and cuts blue by 8%, and a
    // negative e does the reverse.
    const float e = E - 0.5f;
    Shading out;
    out.c =
        Rgb{s * (t.r * (1.0f + 0.25f * e)), s * (t.g * (1.0f + 0.06f * e)), s * (t.b * (1.0f - 0.2f * e))};
    out.h = 0.45f * B + 0.3f * C;
    return out;
}

// Lays irregular stones, one per cell of cell_noise. u is constant within a stone and shifts the
// noise offsets, so veins and tone break off at the joints instead of running across them.
void paved_ground(Shading& s, float x, float z, float B) {
    const CellSample cell = cell_noise(x, z, 1.1f, 331);
    const float u = cell.u;
    const float j = stone_jitter(u, 0.3f);
    const float moss = 0.55f * smoothstep(0.58f, 0.68f, F(x, z, 0.6f, 2, 339) + j);
    const float dirt = smoothstep(0.35f, 0.75f, F(x, z, 0.45f, 3, 333));
    // f2 - f1 is 0 where two feature points are equally near, so grout is full along each joint
    // and gone once the difference reaches 0.09.
    const float grout = 1.0f - smoothstep(0.03f, 0.09f, cell.f2 - cell.f1);
    const float brightness = std::fabs(F(x, z, 1.2f, 7.0f * u, 0.0f, 2, 337) - 0.5f) < 0.015f ? 0.78f : 1.0f;
    const float n = 0.2f * F(x, z, 3.0f, 10.0f * u, 0.0f, 3, 335);
    Rgb stone = lerp(Rgb{0.2f, 0.21f, 0.19f}, Rgb{0.14f, 0.16f, 0.15f}, u) * brightness * (0.85f + n);
    stone = lerp(stone, Rgb{0.08f, 0.2f, 0.2f}, moss);
    const float m = std::fmin(dirt + 0.8f * grout, 1.0f);
    s.c = (1.0f - 0.5f * grout) * lerp(stone, 0.85f * s.c, 0.95f * m);
    s.h = 0.2f * B * m + cell.f1 * j + (n + 0.5f) - 0.6f * grout;
}

void rock_patches(Shading& s, float x, float z, float C, const GroundColors& colors) {
    const float n1 = F(x, z, 0.32f, 7.0f, -3.0f, 3, 121) + 0.12f * (C - 0.5f);
    const float p = smoothstep(0.66f, 0.78f, n1);
    if (!(p > 0.0f))
        return;
    const float H = F(x, z, 5.0f, 2, 123);
    const Rgb tone = lerp(colors.road, colors.ground_patch, 0.25f) * (0.62f + 0.3f * H);
    s.c = lerp(s.c, tone, 0.85f * p);
    s.h = lerp(s.h, 0.25f + 0.2f * H, p);
    // Pebbles go on after the patch tone, and their density follows p, so they thin out towards
    // the patch's edge.
    scatter_pebbles(s.c, s.h, x, z, colors.rock, 0.6f * p);
}

void flowers(Shading& s, float x, float z) {
    const DiscHit hit = scatter_discs(x, z, 0.55f, 0.05f, 0.035f, 0.06f, 7);
    if (!hit.hit)
        return;
    const float k = hit.pick;
    const Rgb tone = k < 0.4f    ? Rgb{1.0f, 0.85f, 0.3f}
                     : k < 0.75f ? Rgb{0.95f, 0.95f, 0.9f}
                                 : Rgb{0.9f, 0.45f, 0.65f};
    s.c = lerp(s.c, tone, 1.0f - smoothstep(0.6f * hit.radius, hit.radius, hit.distance));
    // The whole disc stands out in the normal map, also where its colour has faded.
    s.h = s.h + 0.3f;
}

void road(Shading& s, const TerrainShape& shape, float x, float z, const GroundColors& colors,
          GroundStyle style) {
    // road_depth takes grid coordinates in cells from the board's corner, unlike pool_depth, which
    // takes world units; the result is 0 off the path.
    const float depth =
        shape.road_depth((x + shape.half_width) / shape.cell_size, (z + shape.half_depth) / shape.cell_size);
    const float R = smoothstep(0.0f, 0.3f, depth);
    if (!(R > 0.0f))
        return;
    const float e = 0.35f * (0.3f * V(x, z, 16.0f, 206) + 0.7f * F(x, z, 3.0f, 2, 205));
    // Noise in 0 to 1 keeps e within 0.35, so the ragged edge moves inwards but w still reaches 1
    // by R = 0.8.
    const float w = smoothstep(0.1f + e, 0.45f + e, R);
    const float groove = clamp_f(2.0f * depth, 0.0f, 1.0f);
    const RoadLook look = road_surface(x, z, groove, colors, style);
    s.c = lerp(s.c, look.color, w);
    s.h = lerp(s.h, look.relief, w);
    s.q = look.glow * w;
}

void outer_rock(Shading& s, const TerrainShape& shape, float x, float z, const GroundColors& colors) {
    const float out = board_distance(shape, x, z);
    const float hills = out > 0.0f ? flattened_hills(shape, x, z, out) * 1.4f : 0.0f;
    // Rock sets in from 7.5 to 8.7 units off the board (8.1 gives 0.5), or sooner where hills
    // rise; on the board both terms are 0.
    const float J = clamp_f(clamp_f((out - 7.5f) / 1.2f, 0.0f, 1.0f) + hills, 0.0f, 1.0f);
    if (!(J > 0.0f))
        return;
    const float K = F(x, z, 1.1f, 3, 301);
    // A narrow band around the noise value 0.5 traces thin lines, which are darkened by 0.25 and
    // sunk by 0.3.
    const bool crack = std::fabs(F(x, z, 6.0f, 2, 303) - 0.5f) < 0.04f;
    const float b = crack ? 0.5f * K + 0.7f - 0.25f : 0.5f * K + 0.7f;
    const float t = smoothstep(0.45f, 0.75f, J + (K - 0.5f) * 0.6f);
    s.c = lerp(s.c, colors.rock * b, t);
    s.h = lerp(s.h, crack ? K - 0.3f : K, t);
}

// Chasm rims reach a little beyond the blocked cells.
float widened_pool_depth(const TerrainShape& shape, float x, float z) {
    float L = shape.pool_depth(x, z);
    if (shape.liquid != 2 || !(L < 0.3f))
        return L;
    // The eight offsets are each about 0.35 world units long. A neighbour lends 0.9 of its depth,
    // so a point of depth 0 beside one of depth 1 gets 0.9.
    const float offsets[8][2] = {{0.35f, 0.0f},  {-0.35f, 0.0f},  {0.0f, 0.35f},   {0.0f, -0.35f},
                                 {0.25f, 0.25f}, {-0.25f, 0.25f}, {0.25f, -0.25f}, {-0.25f, -0.25f}};
    float near = 0.0f;
    for (const auto& o : offsets)
        near = std::fmax(near, shape.pool_depth(x + o[0], z + o[1]));
    return std::fmax(L, 0.9f * near);
}

void pools(Shading& s, const TerrainShape& shape, float x, float z, const GroundColors& colors,
           const TexelOptions& options) {
    const float L = widened_pool_depth(shape, x, z);
    if (!(L > 0.0f))
        return;
    const float M = F(x, z, 1.4f, 3, 311);
    // With M = 0.4 and L at 0.7 or more the glow is 0.7; taking the maximum keeps a brighter glow
    // left by the road.
    const auto lava_glow = [&] { s.q = std::fmax(s.q, (0.5f * M + 0.5f) * smoothstep(0.2f, 0.7f, L)); };
    Rgb wall;
    float g = 0.0f;
    if (shape.liquid == 2) {
        const float band = std::sin((3.0f * M + 0.7f * x + 0.3f * z) * 6.0f);
        wall = desaturate(colors.rock, 0.15f) * (0.85f + 0.15f * band) * (0.5f + 0.35f * M);
        g = smoothstep(0.0f, 0.25f, L);
        if (options.lava_pools)
            lava_glow();
    } else if (options.lava_pools) {
        wall = Rgb{0.05f, 0.04f, 0.04f} * (0.8f + 0.4f * M);
        g = smoothstep(0.0f, 0.5f, L);
        lava_glow();
    } else {
        wall = lerp(colors.road, colors.ground_dark, 0.3f) * (0.45f + 0.3f * M);
        g = smoothstep(0.0f, 0.4f, L);
    }
    s.c = lerp(s.c, wall, g);
    s.h = lerp(s.h, M, g);
}

} // namespace

TexelOptions texel_options(std::string_view theme, const ThemePalette& palette) {
    TexelOptions o;
    o.flowers = theme == "sky" || theme == "verdant";
    o.lava_pools = palette.liquid.has_value() && palette.liquid->look == 1;
    // This paves the open ground, while ground_style only reaches road_surface: sunken gets paved
    // ground with cobbled roads, and ruins the flagstone style on its roads alone.
    o.flagstones = theme == "sunken";
    if (theme == "desert")
        o.ground_style = GroundStyle::Sand;
    else if (theme == "sky" || theme == "void" || theme == "hell" || theme == "storm" || theme == "sunken" ||
             theme == "volcano" || theme == "crystal")
        o.ground_style = GroundStyle::Cobbles;
    else if (theme == "frost")
        o.ground_style = GroundStyle::Snow;
    else if (theme == "swamp")
        o.ground_style = GroundStyle::Swamp;
    else if (theme == "ruins" || theme == "graveyard")
        o.ground_style = GroundStyle::Flagstones;
    else if (theme == "canyon")
        o.ground_style = GroundStyle::Clay;
    return o;
}

// The order of the layers decides what covers what: flowers vanish under the road, and pools come
// last to cover road and rock. base_ground must run first, as it fills B and C for the paving or
// the patches.
TexelSample bake_texel(const TerrainShape& shape, float x, float z, const GroundColors& colors,
                       const TexelOptions& options) {
    float B = 0.0f, C = 0.0f;
    Shading s = base_ground(x, z, colors, B, C);
    if (options.flagstones)
        paved_ground(s, x, z, B);
    else
        rock_patches(s, x, z, C, colors);
    if (options.flowers)
        flowers(s, x, z);
    road(s, shape, x, z, colors, options.ground_style);
    outer_rock(s, shape, x, z, colors);
    pools(s, shape, x, z, colors, options);
    return {s.c, s.h, s.q};
}

} // namespace ew::terrain

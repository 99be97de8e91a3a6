/*
 * Works out the colour, relief and glow of a road at one world point, in one of seven ground
 * styles. Noise shared by the styles and the wheel rut are computed first, then the chosen style
 * layers its own details over them, and last the road's edge is darkened and flattened for all
 * styles alike. `groove` grows from the road's edge inward and places ruts, paving and verges.
 * Later layers cover earlier ones, so the order of steps within a style shows in the result. No
 * state is kept between points.
 */
#include "ew/terrain/road_surface.hpp"

#include <cmath>

#include "ew/terrain/surface_features.hpp"
#include "ew/terrain/value_noise.hpp"

namespace ew::terrain {
namespace {

// Noise of one world point at a frequency: V is a single value-noise sample, F a world fbm.
struct PointNoise {
    float x, z;
    float V(float f, std::uint32_t seed) const { return value_noise(f * x, f * z, 65536, seed); }
    float F(float f, std::int32_t octaves, std::uint32_t seed) const {
        return world_fbm(f * x, f * z, octaves, seed);
    }
};

// What every style starts from.
struct RoadBase {
    Rgb s3; // the road colour, a little desaturated
    Rgb rb; // a brighter mix of road and ground patch
    // L is broad noise that mostly blends road colours, M a finer one for brightness and relief,
    // V40 the grain.
    float L, M, V40;
    float rut; // a wheel track a quarter cell inside the road's edge
};

RoadBase road_base(const PointNoise& n, float groove, const GroundColors& colors) {
    RoadBase b;
    b.s3 = desaturate(colors.road, 0.25f);
    const Rgb base = lerp(b.s3, desaturate(colors.ground_patch, 0.3f), 0.35f);
    b.rb = 1.25f * base;
    b.L = n.F(0.35f, 3, 211);
    b.M = n.F(2.2f, 3, 201);
    b.V40 = n.V(40.0f, 203);
    // The rut is centred on groove 0.5, and the noise makes it wander: an fbm of 1 moves the
    // centre to 0.44. With the fbm at 0.5, groove 0.62 gives q = 1, where the rut has fallen to
    // 37% of its depth.
    const float q = ((groove - 0.5f) + 0.12f * (n.F(1.5f, 2, 207) - 0.5f)) / 0.12f;
    b.rut = (0.6f + 0.4f * n.V(4.0f, 209)) * std::exp(-(q * q));
    return b;
}

RoadLook dirt_track(const PointNoise& n, float groove, const GroundColors& colors, const RoadBase& b) {
    const float x = n.x, z = n.z;
    Rgb c = (1.0f - 0.32f * b.rut) * (0.84f + 0.26f * b.M) * lerp(b.s3, b.rb, smoothstep(0.3f, 0.8f, b.L));
    float h = 0.3f * b.M - 0.45f * b.rut;
    scatter_pebbles(c, h, x, z, b.s3, 1.0f - 0.7f * b.rut);
    // A grassy strip between the wheel tracks.
    const float v55 = n.V(55.0f, 223);
    // All three factors must be above zero for grass to show: the fine grain, the patch noise and
    // a groove beyond 0.8. It is laid over the pebbles, while the stones and leaves that follow
    // lie on top of it.
    const float a = smoothstep(0.45f, 0.75f, v55) * smoothstep(0.45f, 0.7f, n.F(3.0f, 2, 221)) *
                    smoothstep(0.8f, 0.98f, groove);
    c = lerp(c, colors.ground_dark * (0.75f + 0.5f * v55), a);
    h = h + 0.4f * a;
    scatter_stones(c, h, x, z, colors.rock, 0.9f, 0.1f, 0.05f, 0.1f, 17);
    const DiscHit leaf = scatter_discs(x, z, 0.45f, 0.05f, 0.012f, 0.024f, 19);
    if (leaf.hit) {
        const Rgb tone = leaf.pick < 0.5f ? Rgb{0.42f, 0.17f, 0.04f} : Rgb{0.5f, 0.34f, 0.07f};
        // Solid out to 60% of the radius, then fading to nothing at the rim. Leaves change the
        // colour only, not the relief.
        c = lerp(c, tone, 1.0f - smoothstep(0.6f * leaf.radius, leaf.radius, leaf.distance));
    }
    return {c, h, 0.0f};
}

RoadLook sand(const PointNoise& n, float groove, const RoadBase& b) {
    const float x = n.x, z = n.z;
    const float p = smoothstep(0.2f, 0.6f, groove);
    // Sine waves across a slanted direction, about 0.98 world units from crest to crest. The fbm
    // added to the phase bends the crests, which would otherwise be straight lines.
    const float ripple = std::sin(6.0f * n.F(0.8f, 2, 231) + 7.0f * (0.8f * x + 0.45f * z));
    // Wear flattens the ripples: their full height is 1 up to groove 0.2 and 0.3 from groove 0.6
    // inward.
    const float a = (1.0f - 0.7f * p) * (0.5f + 0.5f * ripple);
    const float mix = std::fmin(0.4f * a + 0.45f * b.L, 1.0f);
    Rgb c = (0.95f + 0.1f * b.V40) * (1.0f - 0.15f * p) * (0.9f + 0.14f * b.M - 0.22f * b.rut) *
            lerp(0.88f * b.s3, b.rb, mix);
    float h = 0.45f * a + 0.2f * b.M - 0.3f * b.rut;
    scatter_stones(c, h, x, z, Rgb{0.62f, 0.56f, 0.47f}, 0.6f, 0.06f, 0.02f, 0.04f, 23);
    return {c, h, 0.0f};
}

RoadLook cobbles(const PointNoise& n, float groove, const GroundColors& colors, const RoadBase& b) {
    const float x = n.x, z = n.z;
    const CellSample cell = cell_noise(x, z, 0.42f, 241);
    const float gap = cell.f2 - cell.f1;
    // The noise makes the border of the paving ragged. At fbm 0.5 paving starts at groove 0.1 and
    // is complete at 0.3; an fbm of 0.7 moves both 0.1 towards the edge.
    const float paved = smoothstep(0.1f, 0.3f, groove + 0.5f * (n.F(2.5f, 2, 243) - 0.5f));
    // A small gap is a joint: interior is 0 up to a gap of 0.012 and 1 from 0.075.
    const float interior = smoothstep(0.012f, 0.075f, gap);
    const float stone_mask = paved * smoothstep(0.1f, 0.6f, interior);
    // Values close to 0.5 form thin winding lines where the noise crosses its middle, which serve
    // as cracks.
    const bool crack = std::fabs(n.F(7.0f, 2, 245) - 0.5f) < 0.012f;
    const Rgb stone = lerp(1.55f * b.s3, 1.3f * desaturate(colors.rock, 0.2f), cell.u) *
                      (0.76f + 0.3f * b.M) * (0.92f + 0.16f * b.V40) *
                      (1.0f + 0.1f * smoothstep(0.55f, 0.95f, groove)) * (crack ? 0.55f : 1.0f) *
                      (0.55f + 0.45f * smoothstep(0.0f, 0.1f, gap));
    const Rgb ground = (0.72f + 0.28f * b.M) * lerp(b.s3, b.rb, b.L);
    const Rgb joint = lerp(ground, b.rb * (0.45f + 0.15f * b.V40), paved);
    Rgb c = lerp(joint, stone, stone_mask);
    const float tilt = stone_jitter(cell.u, 0.25f);
    // Scaled by the mask, so joints and unpaved ground keep only the slight 0.1 M relief and the
    // stones stand above them.
    float h = (cell.f1 / 0.3f * tilt + 0.7f + 0.3f * interior) * stone_mask + 0.1f * b.M;
    // Pebbles belong to the bare ground and thin out as the paving closes.
    if (paved < 0.9f)
        scatter_pebbles(c, h, x, z, b.s3, 1.0f - paved);
    // The joints and cracks glow, strongest where the broad noise is high.
    const float broad = smoothstep(0.45f, 0.8f, n.F(0.55f, 3, 261));
    // In the middle of a paved joint without a crack and with V40 at 1, broad 0 leaves a glow of
    // 0.06 and broad 0.5 gives 0.06 + 0.94 x 0.25 = 0.295. Where a crack meets a joint the sum can
    // pass 1, hence the cap.
    const float glow = std::fmin(1.0f, (0.75f + 0.25f * b.V40) *
                                           ((crack ? 0.7f * broad : 0.0f) +
                                            (0.06f + 0.94f * (broad * broad)) * (1.0f - interior) * paved));
    return {c, h, glow};
}

RoadLook snow(const PointNoise& n, float groove, const GroundColors& colors, const RoadBase& b) {
    const float x = n.x, z = n.z;
    const Rgb fresh = colors.ground * (0.92f + 0.08f * b.M);
    // Traffic alone wears the snow to 0.45 and the rut adds to that; capped at 1 so the blend
    // below stays between its two colours.
    const float worn = std::fmin(0.45f * smoothstep(0.15f, 0.45f, groove) + b.rut, 1.0f);
    Rgb c = lerp(fresh, (0.88f + 0.14f * b.V40) * lerp(b.s3, fresh, 0.25f), worn);
    const float ice = smoothstep(0.62f, 0.7f, n.F(0.9f, 3, 251));
    c = lerp(c, Rgb{0.55f, 0.72f, 0.88f} * (0.9f + 0.2f * b.L), 0.8f * ice);
    // Sparkle: the brightest grains of snow, left out where the snow is worn.
    if (b.V40 > 0.9f && worn < 0.3f)
        c = c * 1.15f;
    // Ice replaces the relief rather than adding to it, so full ice is level at 0.1 whatever the
    // ruts beneath.
    float h = 0.1f * ice + (0.25f * b.M - 0.35f * worn) * (1.0f - ice);
    scatter_pebbles(c, h, x, z, b.s3, 0.5f * worn);
    return {c, h, 0.0f};
}

RoadLook swamp_track(const PointNoise& n, float groove, const GroundColors& colors, const RoadBase& b) {
    const float x = n.x, z = n.z;
    const Rgb mud =
        lerp(b.s3, 0.7f * b.s3, smoothstep(0.3f, 0.8f, b.L)) * (0.8f + 0.3f * b.M) * (1.0f - 0.25f * b.rut);
    // The rut raises the noise, so water gathers in the wheel tracks: an fbm of 0.5 is dry outside
    // them, but in a full rut reaches 0.65, a puddle of about 0.93.
    const float puddle = smoothstep(0.6f, 0.66f, n.F(0.8f, 3, 271) + 0.15f * b.rut);
    Rgb c = lerp(mud, lerp(0.35f * b.s3, Rgb{0.1f, 0.12f, 0.13f}, 0.4f), puddle);
    float h = -0.2f * puddle + (0.35f * b.M - 0.4f * b.rut) * (1.0f - puddle);
    const float root = std::fabs(n.F(1.6f, 2, 273) - 0.5f);
    if (root < 0.022f && puddle < 0.5f) {
        // Roots follow the line where the noise crosses 0.5 and taper to both sides: at root
        // 0.011, t is 0.5, which gives 40% of the root colour and 0.25 of extra height.
        const float t = 1.0f - root / 0.022f;
        c = lerp(c, Rgb{0.09f, 0.06f, 0.04f}, 0.8f * t);
        h = h + 0.5f * t;
    }
    // Growth keeps to the outer road: full strength up to groove 0.1, none from 0.45 inward, and
    // none in puddles.
    const float verge = smoothstep(0.4f, 0.7f, n.F(2.4f, 2, 275)) * (1.0f - smoothstep(0.1f, 0.45f, groove)) *
                        (1.0f - puddle);
    c = lerp(c, colors.ground_dark * (0.8f + 0.4f * b.V40), verge);
    scatter_pebbles(c, h, x, z, b.s3, 0.35f * (1.0f - puddle));
    const DiscHit speck = scatter_discs(x, z, 0.5f, 0.06f, 0.014f, 0.026f, 277);
    if (speck.hit) {
        const Rgb tone = speck.pick < 0.5f ? Rgb{0.2f, 0.14f, 0.05f} : Rgb{0.28f, 0.24f, 0.08f};
        c = lerp(c, tone,
                 (1.0f - puddle) * (1.0f - smoothstep(0.6f * speck.radius, speck.radius, speck.distance)));
    }
    return {c, h, 0.0f};
}

RoadLook flagstones(const PointNoise& n, float groove, const GroundColors& colors, const RoadBase& b) {
    const float x = n.x, z = n.z;
    const CellSample cell = cell_noise(x, z, 0.17f, 281);
    const float edge = smoothstep(0.0f, 0.06f, cell.f2 - cell.f1);
    const float paved = smoothstep(0.05f, 0.3f, groove + 0.5f * (n.F(2.5f, 2, 283) - 0.5f));
    const float stone_mask = smoothstep(0.1f, 0.5f, edge) * paved;
    const Rgb ground = (0.7f + 0.3f * b.M) * lerp(b.s3, b.rb, b.L);
    const Rgb fill =
        lerp(0.4f * b.rb, colors.ground_dark * (0.7f + 0.3f * b.V40), smoothstep(0.4f, 0.7f, b.L));
    // Bare ground outside the paving, darker fill between the slabs within it; the stones are
    // blended over both.
    const Rgb under = lerp(ground, fill, paved);
    const Rgb stone = lerp(1.5f * desaturate(b.s3, 0.3f), 1.25f * desaturate(colors.rock, 0.3f), cell.u) *
                      (0.85f + 0.3f * std::fmax(1.0f - cell.f1 / 0.12f, 0.0f)) * (0.9f + 0.2f * b.V40) *
                      (0.72f + 0.3f * b.M);
    Rgb c = lerp(under, stone, stone_mask);
    float h = (0.55f + 0.45f * edge) * stone_mask + 0.1f * b.M;
    if (paved < 0.9f)
        scatter_pebbles(c, h, x, z, b.s3, 1.0f - paved);
    return {c, h, 0.0f};
}

RoadLook cracked_clay(const PointNoise& n, const RoadBase& b) {
    const float x = n.x, z = n.z;
    const CellSample cell = cell_noise(x, z, 0.3f, 291);
    const float gap = cell.f2 - cell.f1;
    // A raised lip beside each crack, highest at a gap of 0.05. It begins at 0.02, just where the
    // crack has faded out, so the two never overlap.
    const float rim = smoothstep(0.02f, 0.05f, gap) * (1.0f - smoothstep(0.05f, 0.1f, gap));
    const float crack = 1.0f - smoothstep(0.008f, 0.02f, gap);
    const Rgb plate = lerp(1.35f * b.s3, 1.05f * b.rb, 0.3f + 0.5f * cell.u) * (1.0f + 0.14f * rim) *
                      (0.94f + 0.12f * b.V40) * (0.8f + 0.25f * b.M);
    Rgb c = lerp(plate, 0.35f * b.s3, crack) * (1.0f - 0.2f * b.rut);
    // With M and rut at 0, a plate lies at 0.6, its lip at 0.95 and the bottom of a crack at -0.1.
    float h = 0.6f + 0.35f * rim - 0.7f * crack + 0.12f * b.M - 0.3f * b.rut;
    scatter_pebbles(c, h, x, z, b.s3, 0.25f + 0.4f * b.rut);
    return {c, h, 0.0f};
}

} // namespace

RoadLook road_surface(float x, float z, float groove, const GroundColors& colors, GroundStyle style) {
    const PointNoise n{x, z};
    const RoadBase b = road_base(n, groove, colors);
    RoadLook look;
    switch (style) {
    case GroundStyle::Dirt:
        look = dirt_track(n, groove, colors, b);
        break;
    case GroundStyle::Sand:
        look = sand(n, groove, b);
        break;
    case GroundStyle::Cobbles:
        look = cobbles(n, groove, colors, b);
        break;
    case GroundStyle::Snow:
        look = snow(n, groove, colors, b);
        break;
    case GroundStyle::Swamp:
        look = swamp_track(n, groove, colors, b);
        break;
    case GroundStyle::Flagstones:
        look = flagstones(n, groove, colors, b);
        break;
    case GroundStyle::Clay:
        look = cracked_clay(n, b);
        break;
    }
    // The road's edge is darker and flatter; from 0.45 of the groove inward it is untouched.
    const float edge = 0.72f + 0.28f * smoothstep(0.05f, 0.45f, groove);
    // Up to groove 0.05 the colour drops to 72% but the relief only to 0.8 + 0.2 x 0.72 = 94%.
    // Glow is left as the style set it.
    look.color = look.color * edge;
    look.relief = look.relief * (0.8f + 0.2f * edge);
    return look;
}

} // namespace ew::terrain

/*
 * GLSL fragments that larger shaders are put together from, sharing the frame's data and the maths
 * for shadows, fog and display colour. They are joined as text, so order matters: the frame block
 * and the surface varyings must stand before the surface terms, which read the one and assign the
 * other. Macros such as SUN_SHADOWS, CASCADE_COUNT and HAS_FOG choose what is compiled, and the
 * varyings and the code that fills them must see the same settings.
 */
#include "shader_sources.hpp"

#include "../frame_data.hpp"
#include "eng/render/light_selection.hpp"
#include "eng/render/render_scene.hpp"

namespace eng::shaders {

// The numbers come from the C++ constants, so the shaders' limits cannot drift from them. The text
// ends in a newline, so other source can follow it directly.
std::string limit_defines() {
    return "#define MAX_JOINTS " + std::to_string(kMaxJoints) + "\n#define MAX_POINT_LIGHTS " +
           std::to_string(kMaxPointLights) + "\n#define LIGHT_TILE_SIZE " + std::to_string(kLightTileSize) +
           "\n";
}

// The buffer behind this block must hold the same members in the same order under std140 rules.
// Its members are 4-component vectors and 4×4 matrices only, so there is no padding, and it takes
// 640 bytes: 192 for three matrices, 112 for seven vectors, 256 for the cascade matrices and 80
// for the last five vectors. The cascade distances and texel sizes use one vector component per
// cascade, so more than four cascades need more than a larger MAX_CASCADES.
const char* const kFrameBlock = R"GLSL(
#define MAX_CASCADES 4
layout(std140) uniform Frame {
    mat4 u_view;
    mat4 u_proj;
    mat4 u_view_proj;
    vec4 u_camera_pos;        // xyz position, w exposure
    vec4 u_sun_dir;           // xyz towards the sun, w 1 when there is a sun
    vec4 u_sun_color;         // rgb exposed illuminance, w 1 when shadows are on
    vec4 u_ambient;           // rgb exposed ambient radiance, w 1 / the ambient share's scale
    vec4 u_fog_color;         // rgb, a 1 when fog is on
    vec4 u_fog_sun_color;     // rgb, a strength
    vec4 u_fog_params;        // start, end, sun exponent
    mat4 u_cascade_matrices[MAX_CASCADES];
    vec4 u_cascade_far;       // view distance where each cascade ends
    vec4 u_cascade_texel;     // world size of one shadow texel per cascade
    vec4 u_shadow_params;     // depth bias, normal bias, cascade count, 1 / map size
    ivec4 u_counts;           // point lights, output mode, tonemapper, shadow taps
    vec4 u_globals;           // x virtual clock seconds, wrapped hourly
};
)GLSL";

// The shadow-map coordinates, view depth and fog terms of a surface point. The vertex stage
// writes them as outputs for the fragments to interpolate (SURFACE_VARYING out, then in);
// deferred lighting keeps them as plain globals it fills per pixel (SURFACE_VARYING empty).
const char* const kSurfaceVaryings = R"GLSL(
#ifdef SUN_SHADOWS
SURFACE_VARYING vec3 v_shadow0;
#if CASCADE_COUNT > 1
SURFACE_VARYING vec3 v_shadow1;
#endif
#if CASCADE_COUNT > 2
SURFACE_VARYING vec3 v_shadow2;
#endif
#if CASCADE_COUNT > 3
SURFACE_VARYING vec3 v_shadow3;
#endif
SURFACE_VARYING float v_view_depth;
#endif
#ifdef HAS_FOG
// x the fog's share, y how far its colour leans to the sun's: the colour is linear in the
// lean, so the fragment mixes it from two scalars rather than four interpolated values.
SURFACE_VARYING vec2 v_fog;
#endif
)GLSL";

// The push along the normal is nothing where the surface faces the sun and greatest at grazing
// angles, and it grows with the cascade's texel size, so coarse cascades are pushed further.
// Coordinates are not divided by w, so the cascade matrices must be affine. Fog is linear between
// start and end: from 10 to 110, a point at 60 gets a share of 0.5. The 1e-4 floors keep an equal
// start and end, or a point at the camera, from dividing by zero. With FOG_SUN_POWER,
// fog_sun_power must be defined earlier in the source.
const char* const kSurfaceTerms = R"GLSL(
#ifdef SUN_SHADOWS
vec3 cascade_coords(mat4 cascade, float texel, vec3 biased, vec3 n, float slope) {
    return (cascade * vec4(biased + n * (slope * texel), 1.0)).xyz * 0.5 + 0.5;
}
#endif

// Fills the surface terms for a world position with unit normal n. Shadow-map coordinates
// are affine in the position, so the vertex stage's interpolate exactly.
void place_surface(vec3 world, vec3 n) {
#ifdef SUN_SHADOWS
    // Push the lookup off the surface: along the normal by whole texels, towards the light by
    // the depth bias, so flat ground does not shadow itself.
    float slope = u_shadow_params.y * (1.0 - clamp(dot(n, u_sun_dir.xyz), 0.0, 1.0));
    vec3 biased = world + u_sun_dir.xyz * u_shadow_params.x;
    v_shadow0 = cascade_coords(u_cascade_matrices[0], u_cascade_texel[0], biased, n, slope);
#if CASCADE_COUNT > 1
    v_shadow1 = cascade_coords(u_cascade_matrices[1], u_cascade_texel[1], biased, n, slope);
#endif
#if CASCADE_COUNT > 2
    v_shadow2 = cascade_coords(u_cascade_matrices[2], u_cascade_texel[2], biased, n, slope);
#endif
#if CASCADE_COUNT > 3
    v_shadow3 = cascade_coords(u_cascade_matrices[3], u_cascade_texel[3], biased, n, slope);
#endif
    v_view_depth = -(u_view * vec4(world, 1.0)).z;
#endif
#ifdef HAS_FOG
    vec3 to_point = world - u_camera_pos.xyz;
    float dist = length(to_point);
    float visibility = clamp((u_fog_params.y - dist) / max(u_fog_params.y - u_fog_params.x, 1e-4), 0.0, 1.0);
    float lean = 0.0;
#ifdef HAS_SUN
#ifdef FOG_SUN_POWER
    float glare = fog_sun_power(max(dot(to_point / max(dist, 1e-4), u_sun_dir.xyz), 0.0));
#else
    float glare = pow(max(dot(to_point / max(dist, 1e-4), u_sun_dir.xyz), 0.0), u_fog_params.z);
#endif
    lean = glare * u_fog_sun_color.a;
#endif
    v_fog = vec2(1.0 - visibility, lean);
#endif
}
)GLSL";

// The filmic curve first subtracts up to 0.04, so its knee at 0.76 corresponds to a grey of 0.8. A
// grey of 1.04 has a peak of 1.0 after that, which becomes 1 - 0.0576 / 0.48 = 0.88. Both pieces
// meet at the knee, so there is no visible step. In apply_tonemap an op other than 1 means a plain
// clamp. linear_to_srgb clamps before its square roots, which are undefined below zero, and picks
// the linear or the power segment for each channel separately.
const char* const kColorFunctions = R"GLSL(
float luminance(vec3 c) { return dot(c, vec3(0.2126, 0.7152, 0.0722)); }

// Neutral filmic curve: linear below a knee, then a smooth shoulder towards 1, with the
// brightest highlights pulled towards white so saturated lights do not clip to a hue.
vec3 tonemap_neutral(vec3 color) {
    const float start_compression = 0.8 - 0.04;
    const float desaturation = 0.15;
    float x = min(color.r, min(color.g, color.b));
    float offset = x < 0.08 ? x - 6.25 * x * x : 0.04;
    color -= offset;
    float peak = max(color.r, max(color.g, color.b));
    if (peak < start_compression) return color;
    float d = 1.0 - start_compression;
    float new_peak = 1.0 - d * d / (peak + d - start_compression);
    color *= new_peak / peak;
    float g = 1.0 - 1.0 / (desaturation * (peak - new_peak) + 1.0);
    return mix(color, vec3(new_peak), g);
}

vec3 apply_tonemap(vec3 c, int op) {
    c = max(c, vec3(0.0));
    if (op == 1) return tonemap_neutral(c);
    return clamp(c, 0.0, 1.0);
}

// The curve's power segment as a sum of the second, fourth and eighth roots: within 0.015 of
// a step of 1 / 255 of the exact power, so encoded bytes come out as with it, at three square
// roots instead of a logarithm and an exponential per channel.
vec3 linear_to_srgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);
    vec3 power = 0.64801311 * s1 + 0.70275637 * s2 - 0.33036256 * s3 - 0.01919883 * c - 0.00125084;
    return mix(c * 12.92, power, step(vec3(0.0031308), c));
}
)GLSL";

} // namespace eng::shaders

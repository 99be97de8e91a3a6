#include "shader_sources.hpp"

#include "../frame_data.hpp"
#include "eng/render/light_selection.hpp"
#include "eng/render/render_scene.hpp"

namespace eng::shaders {

std::string limit_defines() {
    return "#define MAX_JOINTS " + std::to_string(kMaxJoints) + "\n#define MAX_POINT_LIGHTS " +
           std::to_string(kMaxPointLights) + "\n#define LIGHT_TILE_SIZE " + std::to_string(kLightTileSize) +
           "\n";
}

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

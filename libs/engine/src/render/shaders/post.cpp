/*
 * Fragment shaders that turn a rendered HDR image and its depth into the picture shown. The
 * occlusion pass writes 1 for open points and less where nearer geometry covers them, the blur
 * evens out its noise, and the composite uses such a factor to take ambient light away before
 * bloom, grading and tonemapping. Edge smoothing belongs after the composite, since it compares
 * encoded display-range values. The composite calls luminance, tonemap_neutral and linear_to_srgb
 * without defining them, so their source must stand ahead of it. Its three grading sections are
 * weighted by luminance and overlap softly around the midtone limits.
 */
#include "shader_sources.hpp"

namespace eng::shaders {

// Ambient occlusion from the depth buffer alone: view positions are rebuilt from depth, the
// normal from their screen derivatives, and a rotated hemisphere kernel counts how much of it
// lies behind nearer geometry.
const char* const kSsaoFragment = R"GLSL(
in vec2 v_uv;
out vec4 out_color;
uniform sampler2D u_depth;
uniform mat4 u_inv_proj;
uniform mat4 u_proj_m;
uniform int u_samples;
uniform float u_radius;
uniform float u_thickness;
#ifdef KERNEL
// The fixed counts' kernels are constants: read per pixel, a uniform costs a load per lane.
const vec3 u_kernel[SAMPLE_COUNT] = vec3[SAMPLE_COUNT](KERNEL);
#else
uniform vec3 u_kernel[32];
#endif

vec3 view_pos(vec2 uv) {
    float z = texture(u_depth, uv).r * 2.0 - 1.0;
    vec4 p = u_inv_proj * vec4(uv * 2.0 - 1.0, z, 1.0);
    return p.xyz / p.w;
}

// The view depth alone: a projection's z and w rows hold no x or y terms, so neither does the
// inverse's, and the depth needs two of its sixteen products.
float view_z(vec2 uv) {
    float z = texture(u_depth, uv).r * 2.0 - 1.0;
    return (u_inv_proj[2][2] * z + u_inv_proj[3][2]) / (u_inv_proj[2][3] * z + u_inv_proj[3][3]);
}

void main() {
    float depth = texture(u_depth, v_uv).r;
    if (depth >= 1.0) { out_color = vec4(1.0); return; }
    vec3 p = view_pos(v_uv);
    vec3 n = normalize(cross(dFdx(p), dFdy(p)));
    if (dot(n, p) > 0.0) n = -n;
    // Interleaved gradient noise turns the kernel per pixel; the blur removes the pattern.
    float angle = 6.2831853 * fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    vec3 rv = vec3(cos(angle), sin(angle), 0.0);
    vec3 t = normalize(rv - n * dot(rv, n));
    vec3 b = cross(n, t);
    mat3 tbn = mat3(t, b, n);
    float occlusion = 0.0;
#ifdef SAMPLE_COUNT
    // A count known when compiling unrolls the loop, and every kernel vector is read at a fixed
    // place rather than lane by lane.
    const int samples = SAMPLE_COUNT;
#else
    int samples = u_samples;
#endif
    for (int i = 0; i < samples; ++i) {
        vec3 s = p + tbn * u_kernel[i] * u_radius;
        vec4 clip = u_proj_m * vec4(s, 1.0);
        vec2 suv = clip.xy / clip.w * 0.5 + 0.5;
        float scene_z = view_z(suv);
        float diff = scene_z - s.z; // > 0: the scene is in front of the sample
        float range = clamp(u_thickness * 4.0 / max(diff, 1e-4), 0.0, 1.0);
        occlusion += (diff > 0.02 ? 1.0 : 0.0) * range;
    }
    out_color = vec4(vec3(1.0 - occlusion / float(samples)), 1.0);
}
)GLSL";

// The source must be sampled with linear filtering: a tap 4/3 texels out then takes 2/3 of texel 1
// and 1/3 of texel 2, which times 3 gives the weights 2 and 1. Each row's weights add up to 3 + 2
// + 3 = 8 and the rows are combined with the same three, hence the division by 64. An even area
// keeps its value: all ones give rows of 8, and (3 × 16 + 2 × 8) / 64 = 1. Depth is not consulted,
// so occlusion spreads up to two texels across object edges.
const char* const kSsaoBlurFragment = R"GLSL(
in vec2 v_uv;
out vec4 out_color;
uniform sampler2D u_source;
uniform vec2 u_texel;
// A 5 × 5 texel footprint weighted 1 2 2 2 1 along each axis, in nine bilinear taps: the outer
// pairs of texels are each read by one tap placed a third of the way from the nearer texel.
void main() {
    const float o = 4.0 / 3.0;
    vec2 dx = vec2(o * u_texel.x, 0.0), dy = vec2(0.0, o * u_texel.y);
    float row0 = 3.0 * texture(u_source, v_uv - dx - dy).r + 2.0 * texture(u_source, v_uv - dy).r
               + 3.0 * texture(u_source, v_uv + dx - dy).r;
    float row1 = 3.0 * texture(u_source, v_uv - dx).r + 2.0 * texture(u_source, v_uv).r
               + 3.0 * texture(u_source, v_uv + dx).r;
    float row2 = 3.0 * texture(u_source, v_uv - dx + dy).r + 2.0 * texture(u_source, v_uv + dy).r
               + 3.0 * texture(u_source, v_uv + dx + dy).r;
    out_color = vec4(vec3((3.0 * (row0 + row2) + 2.0 * row1) / 64.0), 1.0);
}
)GLSL";

// Bloom blend, colour grading and tonemapping of the HDR image into display range. What a
// camera leaves at its neutral value is compiled out: OCCLUSION (the occluded share of the
// ambient light taken back out), BLOOM, SECTIONS (with SECTION<i>_SATURATION, _CONTRAST, _SCALE
// for gain and lift, and _GAMMA true or false), NEUTRAL (the filmic curve, else a clamp),
// ENCODE_SRGB.
const char* const kCompositeFragment = R"GLSL(
in vec2 v_uv;
out vec4 out_color;
uniform sampler2D u_hdr;
uniform sampler2D u_bloom;
uniform sampler2D u_ambient;
uniform float u_ambient_scale; // the ambient share is stored divided by it
uniform sampler2D u_ao;
uniform float u_bloom_mix;
uniform mat3 u_color_matrix; // exposure, white balance and hue rotation in one
uniform vec4 u_global2;      // post saturation, midtones start, midtones end
uniform vec4 u_sections[3];  // saturation, contrast, gamma, gain
uniform float u_section_lift[3];

// The colour comes in at zero or above; a step that could take it below zero is followed by
// the clamp (contrast clamps first itself).
vec3 grade_section(vec3 c, vec4 s, float lift, bool saturation, bool contrast, bool scale, bool gamma) {
    if (saturation) c = mix(vec3(luminance(c)), c, s.x);
    if (contrast) c = 0.18 * pow(max(c, vec3(0.0)) / 0.18, vec3(s.y));
    if (scale) c = c * s.w + vec3(lift);
    if (scale || (saturation && !contrast)) c = max(c, vec3(0.0));
    if (gamma) c = pow(c, vec3(1.0 / max(s.z, 1e-3)));
    return c;
}

void main() {
    // Same size as the output, the images are read through a nearest-texel sampler, one
    // texel per pixel; scaled up, they are filtered.
    vec3 c = texture(u_hdr, v_uv).rgb;
#ifdef OCCLUSION
    vec3 ambient = texture(u_ambient, v_uv).rgb;
    c = max(c - ambient * (u_ambient_scale * (1.0 - texture(u_ao, v_uv).r)), vec3(0.0));
#endif
#ifdef BLOOM
    c = mix(c, texture(u_bloom, v_uv).rgb, u_bloom_mix);
#endif
    c = max(u_color_matrix * c, vec3(0.0));
#ifdef SECTIONS
    float l = luminance(c);
    float w_shadow = 1.0 - smoothstep(u_global2.y - 0.1, u_global2.y + 0.1, l);
    float w_high = smoothstep(u_global2.z - 0.1, u_global2.z + 0.1, l);
    float w_mid = max(1.0 - w_shadow - w_high, 0.0);
    c = grade_section(c, u_sections[0], u_section_lift[0], SECTION0_SATURATION, SECTION0_CONTRAST, SECTION0_SCALE,
                      SECTION0_GAMMA) * w_shadow
      + grade_section(c, u_sections[1], u_section_lift[1], SECTION1_SATURATION, SECTION1_CONTRAST, SECTION1_SCALE,
                      SECTION1_GAMMA) * w_mid
      + grade_section(c, u_sections[2], u_section_lift[2], SECTION2_SATURATION, SECTION2_CONTRAST, SECTION2_SCALE,
                      SECTION2_GAMMA) * w_high;
#endif
#ifdef NEUTRAL
    c = tonemap_neutral(max(c, vec3(0.0)));
#else
    c = clamp(c, 0.0, 1.0);
#endif
    float lt = luminance(c);
    c = clamp(mix(vec3(lt), c, u_global2.x), 0.0, 1.0);
#ifdef ENCODE_SRGB
    c = linear_to_srgb(c);
#endif
    out_color = vec4(c, 1.0);
}
)GLSL";

// Edge-directed anti-aliasing on the display-range image, which holds sRGB-encoded values so
// luma is perceptual as it is and the result goes out unchanged: finds the local edge direction
// from luma and blends along it.
const char* const kFxaaFragment = R"GLSL(
in vec2 v_uv;
out vec4 out_color;
uniform sampler2D u_source;
uniform vec2 u_texel;

float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
    const float reduce_min = 1.0 / 128.0;
    const float reduce_mul = 1.0 / 8.0;
    const float span_max = 8.0;
    // The neighbours sit on texel centres: fetched, not filtered (edges clamp as the
    // sampler would).
    ivec2 at = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(u_source, 0) - 1;
    vec3 rgb_nw = texelFetch(u_source, clamp(at + ivec2(-1, -1), ivec2(0), last), 0).rgb;
    vec3 rgb_ne = texelFetch(u_source, clamp(at + ivec2(1, -1), ivec2(0), last), 0).rgb;
    vec3 rgb_sw = texelFetch(u_source, clamp(at + ivec2(-1, 1), ivec2(0), last), 0).rgb;
    vec3 rgb_se = texelFetch(u_source, clamp(at + ivec2(1, 1), ivec2(0), last), 0).rgb;
    vec3 rgb_m = texelFetch(u_source, at, 0).rgb;
    float nw = luma(rgb_nw), ne = luma(rgb_ne), sw = luma(rgb_sw), se = luma(rgb_se), m = luma(rgb_m);
    float lmin = min(m, min(min(nw, ne), min(sw, se)));
    float lmax = max(m, max(max(nw, ne), max(sw, se)));
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.25 * reduce_mul, reduce_min);
    float rcp = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * rcp, vec2(-span_max), vec2(span_max)) * u_texel;
    vec3 a = 0.5 * (texture(u_source, v_uv + dir * (1.0 / 3.0 - 0.5)).rgb +
                    texture(u_source, v_uv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(u_source, v_uv - dir * 0.5).rgb + texture(u_source, v_uv + dir * 0.5).rgb);
    float lb = luma(b);
    vec3 result = (lb < lmin || lb > lmax) ? a : b;
    // Flat areas keep their pixel.
    if (lmax - lmin <= max(0.0312, lmax * 0.125)) result = rgb_m;
    out_color = vec4(result, 1.0);
}
)GLSL";

} // namespace eng::shaders

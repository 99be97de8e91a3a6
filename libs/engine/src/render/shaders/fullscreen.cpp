#include "shader_sources.hpp"

namespace eng::shaders {

// One triangle that covers the viewport; uv 0..1 over the visible part.
const char* const kFullscreenVertex = R"GLSL(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)GLSL";

// ENCODE_SRGB: the target stores bytes as they are, so the shader encodes.
const char* const kBlitFragment = R"GLSL(
in vec2 v_uv;
out vec4 out_color;
uniform sampler2D u_source;
void main() {
    vec4 c = texture(u_source, v_uv);
#ifdef ENCODE_SRGB
    c.rgb = linear_to_srgb(c.rgb);
#endif
    out_color = c;
}
)GLSL";

// 13 taps in a 4×4 texel footprint of the source (FOUR_TAPS: four bilinear ones instead). The
// FIRST level weighs each 2×2 group by its inverse brightness so single hot pixels do not
// flicker, and with THRESHOLD keeps only what is brighter than the threshold.
const char* const kBloomDownsampleFragment = R"GLSL(
in vec2 v_uv;
out vec4 out_color;
uniform sampler2D u_source;
uniform vec2 u_texel;      // 1 / source size
uniform vec4 u_threshold;  // threshold, threshold - knee, 2 knee, 0.25 / knee

vec3 tap(vec2 o) { return texture(u_source, v_uv + o * u_texel).rgb; }

vec3 soft_threshold(vec3 c) {
    float brightness = max(c.r, max(c.g, c.b));
    float soft = clamp(brightness - u_threshold.y, 0.0, u_threshold.z);
    soft = soft * soft * u_threshold.w;
    float contribution = max(soft, brightness - u_threshold.x) / max(brightness, 1e-5);
    return c * contribution;
}

float karis(vec3 c) { return 1.0 / (1.0 + luminance(c) * 0.25); }

void main() {
    vec3 result;
#ifdef FOUR_TAPS
    vec3 a = tap(vec2(-1, -1)), b = tap(vec2(1, -1)), c = tap(vec2(-1, 1)), d = tap(vec2(1, 1));
#ifdef FIRST
    float wa = karis(a), wb = karis(b), wc = karis(c), wd = karis(d);
    result = (a * wa + b * wb + c * wc + d * wd) / max(wa + wb + wc + wd, 1e-5);
#else
    result = 0.25 * (a + b + c + d);
#endif
#else
    vec3 a = tap(vec2(-2, 2)), b = tap(vec2(0, 2)), c = tap(vec2(2, 2));
    vec3 d = tap(vec2(-2, 0)), e = tap(vec2(0, 0)), f = tap(vec2(2, 0));
    vec3 g = tap(vec2(-2, -2)), h = tap(vec2(0, -2)), i = tap(vec2(2, -2));
    vec3 j = tap(vec2(-1, 1)), k = tap(vec2(1, 1)), l = tap(vec2(-1, -1)), m = tap(vec2(1, -1));
#ifdef FIRST
    vec3 g0 = (a + b + d + e) * 0.25, g1 = (b + c + e + f) * 0.25;
    vec3 g2 = (d + e + g + h) * 0.25, g3 = (e + f + h + i) * 0.25;
    vec3 g4 = (j + k + l + m) * 0.25;
    float w0 = karis(g0), w1 = karis(g1), w2 = karis(g2), w3 = karis(g3), w4 = karis(g4);
    result = (g0 * w0 * 0.125 + g1 * w1 * 0.125 + g2 * w2 * 0.125 + g3 * w3 * 0.125 + g4 * w4 * 0.5) /
             max(w0 * 0.125 + w1 * 0.125 + w2 * 0.125 + w3 * 0.125 + w4 * 0.5, 1e-5);
#else
    result = e * 0.125 + (a + c + g + i) * 0.03125 + (b + d + f + h) * 0.0625 + (j + k + l + m) * 0.125;
#endif
#endif
#ifdef THRESHOLD
    result = soft_threshold(result);
#endif
    out_color = vec4(max(result, vec3(0.0)), 1.0);
}
)GLSL";

// 3×3 tent filter; blended over the larger level by a constant factor.
const char* const kBloomUpsampleFragment = R"GLSL(
in vec2 v_uv;
out vec4 out_color;
uniform sampler2D u_source;
uniform vec2 u_radius; // texel offset scaled by the bloom's scale
vec3 tap(vec2 o) { return texture(u_source, v_uv + o * u_radius).rgb; }
void main() {
    vec3 c = tap(vec2(0, 0)) * 4.0
           + (tap(vec2(-1, 0)) + tap(vec2(1, 0)) + tap(vec2(0, -1)) + tap(vec2(0, 1))) * 2.0
           + tap(vec2(-1, -1)) + tap(vec2(1, -1)) + tap(vec2(-1, 1)) + tap(vec2(1, 1));
    out_color = vec4(c / 16.0, 1.0);
}
)GLSL";

} // namespace eng::shaders

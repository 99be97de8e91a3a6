/*
 * Turns a surface into either four packed words or a finished colour, in GLSL shaped by defines.
 * standard_pbr_input() gathers material, textures and varyings into a PbrInput, and
 * write_lit_output() packs it or sends it through standard_lighting(), apply_fog() and
 * write_output(). The deferred pass uses the same prelude, rebuilds a PbrInput from the words and
 * runs the same lighting, so packing and unpacking must change together. Names such as
 * u_camera_pos, v_fog and apply_tonemap() are used here without being declared, so the text that
 * declares them must come earlier in the shader.
 */
#include "shader_sources.hpp"

namespace eng::shaders {

// A tile texel holds the light count and three words of six slots each, so the count must stay
// within 18. Slot 3 has its position at texel 6 of u_light_data and its colour at texel 7.
// pack_hdr() divides by the power of two that brings the peak to at most 1: (3, 0, 0) gets e = 2,
// so red is stored as 0.75 (byte 191) and the exponent as 130. write_lit_output() divides the
// flags by 255 because pack_bytes() multiplies by it: a shadowed and fogged surface leaves 3 in
// the top byte.
const char* const kStandardFragmentPrelude = R"GLSL(
#ifndef DEFERRED_LIGHTING
layout(std140) uniform Material {
    vec4 m_base_color;
    vec4 m_emissive;
    vec4 m_params;   // perceptual roughness, metallic, reflectance, alpha cutoff
    vec4 m_params2;  // emissive exposure weight, flip normal y, double sided, fog enabled
    vec4 m_uv_row0;
    vec4 m_uv_row1;
};
#define material_fog m_params2.w

in vec3 v_world_pos;
in vec3 v_normal;
in vec2 v_uv;
#ifdef POINT_SPRITES
flat in vec4 v_color;
#else
in vec4 v_color;
#endif
in vec4 v_tangent;
flat in uint v_flags; // bit 0: receives shadows
#else
float material_fog = 1.0; // the surface's fog switch, read from the G-buffer
#endif

#ifdef GBUFFER_OUTPUT
// The surface for deferred lighting, in one image of four words (see write_lit_output).
layout(location = 0) out uvec4 out_gbuffer;
#else
layout(location = 0) out vec4 out_color;
#endif
#ifdef AMBIENT_OUTPUT
layout(location = 1) out vec4 out_ambient; // the ambient share, for ambient occlusion
#endif

uniform sampler2D u_base_tex;
uniform sampler2D u_emissive_tex;
uniform sampler2D u_mr_tex;
uniform sampler2D u_normal_tex;
uniform sampler2D u_occ_tex;
uniform sampler2DArrayShadow u_shadow_map;
uniform usampler2D u_light_tiles; // per screen tile: count, then slots (5 bits, 6 per word)
uniform sampler2D u_light_data;   // per slot: position and 1 / range², colour and radius (2 × MAX_POINT_LIGHTS texels)

const float PI = 3.14159265;

// The G-buffer's words: four values of 0 to 1 as bytes; a unit normal folded onto an
// octahedron, in two halves of 16 bits; an HDR colour as three bytes under a shared power of two.
// Values go between floats and integers as signed ones, which they fit: x86 has no vector
// instruction for unsigned conversions, and software GL builds each from several.
uint pack_bytes(vec4 v) {
    ivec4 b = ivec4(round(clamp(v, 0.0, 1.0) * 255.0));
    return uint(b.x | (b.y << 8) | (b.z << 16) | (b.w << 24));
}
vec4 unpack_bytes(uint w) {
    return vec4(ivec4(uvec4(w, w >> 8, w >> 16, w >> 24) & 255u)) * (1.0 / 255.0);
}
uint pack_normal(vec3 n) {
    vec2 o = n.xy / (abs(n.x) + abs(n.y) + abs(n.z));
    vec2 away = (1.0 - abs(o.yx)) * vec2(o.x >= 0.0 ? 1.0 : -1.0, o.y >= 0.0 ? 1.0 : -1.0);
    o = n.z < 0.0 ? away : o;
    ivec2 h = ivec2(round(clamp(o * 0.5 + 0.5, 0.0, 1.0) * 65535.0));
    return uint(h.x | (h.y << 16));
}
vec3 unpack_normal(uint w) {
    vec2 o = vec2(ivec2(uvec2(w, w >> 16) & 65535u)) * (2.0 / 65535.0) - 1.0;
    vec3 n = vec3(o, 1.0 - abs(o.x) - abs(o.y));
    float t = max(-n.z, 0.0);
    n.xy += vec2(n.x >= 0.0 ? -t : t, n.y >= 0.0 ? -t : t);
    return normalize(n);
}
uint pack_hdr(vec3 c) {
    c = max(c, vec3(0.0));
    float peak = max(c.r, max(c.g, c.b));
    int e = clamp(int(ceil(log2(max(peak, 1e-20)))), -100, 100);
    uint w = pack_bytes(vec4(c * exp2(float(-e)), 0.0)) | (uint(e + 128) << 24);
    return peak > 0.0 ? w : 0u;
}
vec3 unpack_hdr(uint w) {
    return unpack_bytes(w).rgb * exp2(float(int(w >> 24) - 128));
}

struct PbrInput {
    vec4 base_color;     // linear, alpha included
    vec3 emissive;       // already weighted for exposure
    float roughness;     // perceptual
    float metallic;
    float reflectance;
    float occlusion;
    vec3 world_position;
    vec3 N;              // unit shading normal
    vec3 V;              // unit, towards the camera
    bool receives_shadows;
};

#ifndef DEFERRED_LIGHTING
#ifdef POINT_SPRITES
flat in vec4 v_sprite_rect;
flat in vec3 v_sprite_turn;
// The fragment's texture coordinate on the turned sprite; the corners a turned sprite's wider
// point adds beyond its own square draw nothing.
vec2 point_sprite_uv() {
    vec2 p = (vec2(gl_PointCoord.x, 1.0 - gl_PointCoord.y) - 0.5) * v_sprite_turn.z;
    vec2 q = vec2(dot(p, v_sprite_turn.xy), dot(p, vec2(-v_sprite_turn.y, v_sprite_turn.x)));
    if (max(abs(q.x), abs(q.y)) > 0.5) discard;
    return mix(v_sprite_rect.xy, v_sprite_rect.zw, q + 0.5);
}
#endif

vec2 material_uv() {
#ifdef POINT_SPRITES
    vec3 uvh = vec3(point_sprite_uv(), 1.0);
#else
    vec3 uvh = vec3(v_uv, 1.0);
#endif
    return vec2(dot(m_uv_row0.xyz, uvh), dot(m_uv_row1.xyz, uvh));
}

vec3 geometric_normal() {
    vec3 n = normalize(v_normal);
    if (m_params2.z > 0.5 && !gl_FrontFacing) n = -n;
    return n;
}

PbrInput standard_pbr_input() {
    PbrInput p;
    vec2 uv = material_uv();
    p.base_color = m_base_color;
#ifdef VERTEX_COLORS
    // Meshes without colours would interpolate a constant white at every pixel.
    p.base_color *= v_color;
#endif
#ifdef HAS_BASE_TEX
    p.base_color *= texture(u_base_tex, uv);
#endif
    float exposure_scale = mix(1.0, u_camera_pos.w, m_params2.x);
    p.emissive = m_emissive.rgb * exposure_scale;
#ifdef HAS_EMISSIVE_TEX
    p.emissive *= texture(u_emissive_tex, uv).rgb;
#endif
    p.roughness = m_params.x;
    p.metallic = m_params.y;
#ifdef HAS_MR_TEX
    vec4 mr = texture(u_mr_tex, uv);
    p.roughness *= mr.g;
    p.metallic *= mr.b;
#endif
    p.reflectance = m_params.z;
    p.occlusion = 1.0;
#ifdef HAS_OCC_TEX
    p.occlusion = texture(u_occ_tex, uv).r;
#endif
    p.world_position = v_world_pos;
    vec3 n = geometric_normal();
#ifdef HAS_NORMAL_TEX
    // x and y alone: every normal map is tangent-space with z >= 0, so z is rebuilt, and a map
    // may come as two channels (RG8) at half the memory.
    vec3 tn;
    tn.xy = texture(u_normal_tex, uv).xy * 2.0 - 1.0;
    tn.z = sqrt(max(1.0 - dot(tn.xy, tn.xy), 0.0));
    if (m_params2.y > 0.5) tn.y = -tn.y;
#ifdef HAS_TANGENTS
    vec3 t = normalize(v_tangent.xyz - n * dot(n, v_tangent.xyz));
    vec3 b = cross(n, t) * v_tangent.w;
#else
    // No tangents on the mesh: derive the frame from screen-space derivatives.
    vec3 dp1 = dFdx(v_world_pos), dp2 = dFdy(v_world_pos);
    vec2 du1 = dFdx(v_uv), du2 = dFdy(v_uv);
    vec3 t = normalize(dp1 * du2.y - dp2 * du1.y);
    vec3 b = normalize(cross(n, t));
    t = cross(b, n);
#endif
    n = normalize(mat3(t, b, n) * tn);
#endif
    p.N = n;
    p.V = normalize(u_camera_pos.xyz - v_world_pos);
    p.receives_shadows = (v_flags & 1u) != 0u;
    return p;
}

#endif

// GGX normal distribution, Smith visibility (the joint approximation without square roots,
// which software GL pays for per light), Schlick Fresnel.
float d_ggx(float NoH, float a) {
    float a2 = a * a;
    float f = (NoH * a2 - NoH) * NoH + 1.0;
    return a2 / (PI * f * f);
}
float v_smith(float NoV, float NoL, float a) {
    float gv = NoL * (NoV * (1.0 - a) + a);
    float gl = NoV * (NoL * (1.0 - a) + a);
    return 0.5 / max(gv + gl, 1e-5);
}
vec3 f_schlick(vec3 f0, float VoH) {
    float m = 1.0 - VoH;
    float m2 = m * m;
    return f0 + (1.0 - f0) * (m2 * m2 * m);
}

vec3 brdf(vec3 N, vec3 V, vec3 L, vec3 diffuse, vec3 f0, float a) {
    vec3 H = normalize(L + V);
    float NoV = max(dot(N, V), 1e-4);
    float NoL = clamp(dot(N, L), 0.0, 1.0);
    float NoH = clamp(dot(N, H), 0.0, 1.0);
    float VoH = clamp(dot(V, H), 0.0, 1.0);
    vec3 spec = d_ggx(NoH, a) * v_smith(NoV, NoL, a) * f_schlick(f0, VoH);
    return (diffuse / PI + spec) * NoL;
}

// Analytic fit of the pre-integrated environment response, for the ambient specular.
vec3 env_brdf_approx(vec3 f0, float perceptual_roughness, float NoV) {
    const vec4 c0 = vec4(-1.0, -0.0275, -0.572, 0.022);
    const vec4 c1 = vec4(1.0, 0.0425, 1.04, -0.04);
    vec4 r = perceptual_roughness * c0 + c1;
    float a004 = min(r.x * r.x, exp2(-9.28 * NoV)) * r.x + r.y;
    vec2 ab = vec2(-1.04, 1.04) * a004 + r.zw;
    return f0 * ab.x + ab.y;
}

#ifdef SUN_SHADOWS
// Software GL runs both sides of a branch: pick the cascade's coordinates without one.
float sun_shadow() {
    vec3 p = v_shadow0;
    float c = 0.0;
#if CASCADE_COUNT > 1
    bool beyond = v_view_depth > u_cascade_far[0];
    p = beyond ? v_shadow1 : p;
    c = beyond ? 1.0 : c;
#endif
#if CASCADE_COUNT > 2
    beyond = v_view_depth > u_cascade_far[1];
    p = beyond ? v_shadow2 : p;
    c = beyond ? 2.0 : c;
#endif
#if CASCADE_COUNT > 3
    beyond = v_view_depth > u_cascade_far[2];
    p = beyond ? v_shadow3 : p;
    c = beyond ? 3.0 : c;
#endif
    if (v_view_depth > u_cascade_far[CASCADE_COUNT - 1] || p.z >= 1.0) return 1.0;
#if SHADOW_TAPS == 1
    return texture(u_shadow_map, vec4(p.xy, c, p.z));
#else
    float t = u_shadow_params.w * 0.5;
    float s = texture(u_shadow_map, vec4(p.xy + vec2(-t, -t), c, p.z))
            + texture(u_shadow_map, vec4(p.xy + vec2(t, -t), c, p.z))
            + texture(u_shadow_map, vec4(p.xy + vec2(-t, t), c, p.z))
            + texture(u_shadow_map, vec4(p.xy + vec2(t, t), c, p.z));
    return s * 0.25;
#endif
}
#endif

// How much of the surface's colour the fog takes.
float fog_share() {
#ifdef HAS_FOG
    return v_fog.x * material_fog;
#else
    return 0.0;
#endif
}

// The fog's colour and share come from the vertex stage; additive surfaces fade to nothing.
vec3 apply_fog(vec3 color, bool additive) {
#ifndef HAS_FOG
    return color;
#else
    float share = fog_share();
    if (additive) return color * (1.0 - share);
    return mix(color, mix(u_fog_color.rgb, u_fog_sun_color.rgb, v_fog.y), share);
#endif
}

#ifdef POINT_LIGHTS
// One point light: a smooth window to zero at its range, the soft radius keeping the inverse
// square finite. Returns what multiplies the light's colour: the BRDF's response, or for
// diffuse-only lights the cosine alone (the diffuse colour and 1 / pi are shared by every light
// and applied once after the loop).
#ifdef POINT_LIGHTS_DIFFUSE
float point_light(vec4 pos_inv_range2, float radius, PbrInput p) {
#else
vec3 point_light(vec4 pos_inv_range2, float radius, PbrInput p, vec3 diffuse, vec3 f0, float a) {
#endif
    vec3 to_light = pos_inv_range2.xyz - p.world_position;
    float d2 = dot(to_light, to_light);
    float f = d2 * pos_inv_range2.w;
    float window = clamp(1.0 - f * f, 0.0, 1.0);
    window *= window;
    float inv_distance = inversesqrt(max(d2, 1e-8));
    float falloff = window / max(d2 + radius * radius, 1e-4);
#ifdef POINT_LIGHTS_DIFFUSE
    return clamp(dot(p.N, to_light) * inv_distance, 0.0, 1.0) * falloff;
#else
    return brdf(p.N, p.V, to_light * inv_distance, diffuse, f0, a) * falloff;
#endif
}
#endif

struct LitColor {
    vec3 total;
    vec3 ambient;
};

LitColor standard_lighting(PbrInput p) {
    LitColor lit;
#ifdef UNLIT
    lit.total = p.base_color.rgb + p.emissive;
    lit.ambient = vec3(0.0);
    return lit;
#else
    float a = max(p.roughness * p.roughness, 0.002);
    vec3 f0 = mix(vec3(0.16 * p.reflectance * p.reflectance), p.base_color.rgb, p.metallic);
    vec3 diffuse = p.base_color.rgb * (1.0 - p.metallic);
    vec3 direct = vec3(0.0);
#ifdef HAS_SUN
#ifdef SUN_SHADOWS
    float shadow = p.receives_shadows ? sun_shadow() : 1.0;
#else
    float shadow = 1.0;
#endif
    direct += brdf(p.N, p.V, u_sun_dir.xyz, diffuse, f0, a) * u_sun_color.rgb * shadow;
#endif
#ifdef POINT_LIGHTS
    // The list is per screen tile, so neighbouring fragments leave the loop together.
    // Both lists and slots are looked up through the sampler at texel centres (the textures
    // filter to the nearest texel): software GL's texelFetch costs more than that, with its
    // per-lane bounds checks.
    vec2 tiles = vec2(textureSize(u_light_tiles, 0));
    uvec4 tile = texture(u_light_tiles, (floor(gl_FragCoord.xy / float(LIGHT_TILE_SIZE)) + 0.5) / tiles);
    int count = int(tile.x);
    // The slots are read off the low end of a word shifted along, which costs no division;
    // after six a word is spent and the next takes its place.
    uvec3 words = tile.yzw;
    vec3 point_sum = vec3(0.0);
    for (int k = 0; k < count; ++k) {
        int i = int(words.x & 31u);
        words.x = (k == 5 || k == 11) ? words.y : words.x >> 5;
        words.y = (k == 5) ? words.z : words.y;
        const float texel = 1.0 / float(2 * MAX_POINT_LIGHTS);
        float u = (float(2 * i) + 0.5) * texel;
        vec4 color_radius = texture(u_light_data, vec2(u + texel, 0.5));
#ifdef POINT_LIGHTS_DIFFUSE
        point_sum += color_radius.rgb * point_light(texture(u_light_data, vec2(u, 0.5)), color_radius.w, p);
#else
        point_sum += color_radius.rgb *
                     point_light(texture(u_light_data, vec2(u, 0.5)), color_radius.w, p, diffuse, f0, a);
#endif
    }
#ifdef POINT_LIGHTS_DIFFUSE
    direct += diffuse * (point_sum / PI);
#else
    direct += point_sum;
#endif
#endif
    float NoV = max(dot(p.N, p.V), 1e-4);
    lit.ambient = (diffuse + env_brdf_approx(f0, p.roughness, NoV)) * u_ambient.rgb * p.occlusion;
    lit.total = direct + lit.ambient + p.emissive;
    return lit;
#endif
}

#ifndef GBUFFER_OUTPUT
void write_output(vec3 color, vec3 ambient, float alpha) {
#if OUTPUT_MODE != 0
    color = apply_tonemap(color, u_counts.z);
#if OUTPUT_MODE == 2
    color = linear_to_srgb(color);
#endif
    ambient = vec3(0.0);
#endif
    out_color = vec4(color, alpha);
#ifdef AMBIENT_OUTPUT
    out_ambient = vec4(ambient * u_ambient.w, alpha);
#endif
}
#endif

// Lights the input, applies fog and the material's alpha mode, and writes the outputs.
void write_lit_output(PbrInput p) {
    float alpha = p.base_color.a;
#ifdef ALPHA_MASK
    if (alpha < m_params.w) discard;
    alpha = 1.0;
#endif
#if !defined(ALPHA_BLEND) && !defined(ALPHA_MASK)
    alpha = 1.0;
#endif
#ifdef GBUFFER_OUTPUT
    // The base colour's bytes hold its square root: dark colours keep their steps, as with sRGB.
    out_gbuffer = uvec4(pack_normal(p.N), pack_bytes(vec4(sqrt(clamp(p.base_color.rgb, 0.0, 1.0)), p.roughness)),
                        pack_bytes(vec4(p.metallic, p.reflectance, p.occlusion,
                                        ((p.receives_shadows ? 1.0 : 0.0) + 2.0 * step(0.5, material_fog)) / 255.0)),
#ifdef EMITS
                        pack_hdr(p.emissive));
#else
                        0u);
#endif
#else
    LitColor lit = standard_lighting(p);
#ifdef ALPHA_ADD
    write_output(apply_fog(lit.total, true), vec3(0.0), alpha);
#else
    write_output(apply_fog(lit.total, false), lit.ambient, alpha);
#endif
#endif
}
)GLSL";

// Needs the prelude built without DEFERRED_LIGHTING, since standard_pbr_input() exists only then.
// Masked fragments are discarded before any packing or lighting, so they leave nothing in either
// kind of output: with a cutoff of 0.5, a material alpha of 0.8 times a texture alpha of 0.6 gives
// 0.48 and is dropped, while an alpha equal to the cutoff stays and is written as 1. Without
// ALPHA_BLEND the written alpha is 1 as well, additive surfaces included. Those also write a zero
// ambient share, so ambient occlusion has nothing of theirs to darken.
const char* const kStandardFragmentMain = R"GLSL(
void main() {
    write_lit_output(standard_pbr_input());
}
)GLSL";

// One pass over the image lights every pixel the G-buffer holds a surface for: software GL
// shades a whole block of pixels for every small triangle that touches it, so lighting here
// costs a fraction of lighting while the meshes are drawn.
// u_world_from_clip comes with the frame's values (see deferred_lighting.cpp).
const char* const kDeferredLightingMain = R"GLSL(
in vec2 v_uv;
uniform sampler2D u_depth;
uniform usampler2D u_gbuffer;

void main() {
    float depth = texture(u_depth, v_uv).r;
    if (depth >= 1.0) discard; // no surface: the clear colour stays
    vec4 world = u_world_from_clip * vec4(v_uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    uvec4 g = texture(u_gbuffer, v_uv);
    vec4 albedo_roughness = unpack_bytes(g.y);
    vec4 material = unpack_bytes(g.z);
    PbrInput p;
    p.base_color = vec4(albedo_roughness.rgb * albedo_roughness.rgb, 1.0);
    p.emissive = unpack_hdr(g.w);
    p.roughness = albedo_roughness.a;
    p.metallic = material.r;
    p.reflectance = material.g;
    p.occlusion = material.b;
    p.world_position = world.xyz / world.w;
    p.N = unpack_normal(g.x);
    p.V = normalize(u_camera_pos.xyz - p.world_position);
    uint flags = g.z >> 24; // bit 0: receives shadows, bit 1: fogged
    p.receives_shadows = (flags & 1u) != 0u;
    material_fog = float(int((flags >> 1) & 1u));
    place_surface(p.world_position, p.N);
    LitColor lit = standard_lighting(p);
    write_output(apply_fog(lit.total, false), lit.ambient, 1.0);
}
)GLSL";

} // namespace eng::shaders

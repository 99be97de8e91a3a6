/*
 * Two GLSL sources draw instanced UI quads in two steps. The vertex shader turns one instance's
 * rectangle into a padded quad, or into one of four bands around a hole, and passes the instance
 * data on flat, so that each pixel sees it unblended. The fragment shader drops pixels outside the
 * clip box, turns signed distances into coverage, picks a colour by kind and writes it
 * premultiplied by alpha, which the blend mode must expect. Both stages share the kind numbers,
 * the varying names and the per-kind meaning of each slot, so a change to one must be made in the
 * other and in the KINDS masks.
 */
#pragma once
// The UI's GLSL: every quad kind of UiDrawList as a signed-distance rounded box.
//
// The fragment shader is built for the set of kinds a batch holds, KINDS (bit i for
// QuadKind i): software GL runs every branch of a shader for every pixel, so a batch of plain
// fills would otherwise pay for text, shadows, borders and gradients at each of its pixels.

namespace eng::ui::shader {

// The corner comes from gl_VertexID, so each instance must be drawn as six vertices numbered from
// 0. A shadow (kind 4) with a_widths.x of 8 is padded by 1.5 + 12 = 13.5 units a side; the
// fragment shader takes sigma as half that slot, 4, so the blur has room for three sigmas. Kind 6
// gets no padding because its texture coordinates span exactly the rectangle. Bands 1 and 2 take
// the full width above and below the hole, 3 and 4 only the height between them, so bands never
// overlap and translucent pixels are not blended twice.
inline constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec4 a_rect;
layout(location = 1) in vec4 a_axes;
layout(location = 2) in vec4 a_origin_kind;
layout(location = 3) in vec4 a_clip;
layout(location = 4) in vec4 a_radii;
layout(location = 5) in vec4 a_widths;
layout(location = 6) in vec4 a_c0;
layout(location = 7) in vec4 a_c1;
layout(location = 8) in vec4 a_c2;
layout(location = 9) in vec4 a_c3;
layout(location = 10) in vec4 a_stops;
layout(location = 11) in vec4 a_gradient;
layout(location = 12) in vec4 a_uv;

uniform vec2 u_viewport;

out vec2 v_local;
out vec2 v_screen;
flat out vec4 v_rect;
flat out vec4 v_clip;
flat out vec4 v_radii;
flat out vec4 v_widths;
flat out vec4 v_c0;
flat out vec4 v_c1;
flat out vec4 v_c2;
flat out vec4 v_c3;
flat out vec4 v_stops;
flat out vec4 v_gradient;
flat out vec4 v_uv;
flat out int v_kind;

const vec2 kCorners[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 0), vec2(1, 1), vec2(0, 1));

void main() {
    int kind = int(a_origin_kind.z + 0.5);
    // Room around the box for anti-aliasing, and for a shadow's blur.
    float pad = kind == 6 ? 0.0 : 1.5;
    if (kind == 4) {
        pad += a_widths.x * 1.5;
    }
    vec2 c = kCorners[gl_VertexID];
    vec2 lo = a_rect.xy - vec2(pad);
    vec2 hi = a_rect.xy + a_rect.zw + vec2(pad);
    // A ring may come as four bands around its empty middle, so the middle costs nothing.
    // A shadow, likewise, around the node's box, which it never shows through.
    int band = int(a_origin_kind.w + 0.5);
    if (band > 0) {
        vec2 in_lo;
        vec2 in_hi;
        if (kind == 4) {
            float inset = max(max(a_c1.x, a_c1.y), max(a_c1.z, a_c1.w)) + 1.5;
            in_lo = clamp(a_uv.xy + vec2(inset), lo, hi);
            in_hi = clamp(a_uv.xy + a_uv.zw - vec2(inset), lo, hi);
        } else {
            float t = max(a_widths.y, max(a_radii.x, a_radii.y)) + 1.5;
            float b = max(a_widths.w, max(a_radii.w, a_radii.z)) + 1.5;
            float l = max(a_widths.x, max(a_radii.x, a_radii.w)) + 1.5;
            float r = max(a_widths.z, max(a_radii.y, a_radii.z)) + 1.5;
            in_lo = a_rect.xy + vec2(l, t);
            in_hi = a_rect.xy + a_rect.zw - vec2(r, b);
        }
        if (band == 1) {
            hi.y = in_lo.y;
        } else if (band == 2) {
            lo.y = in_hi.y;
        } else if (band == 3) {
            lo.y = in_lo.y;
            hi.y = in_hi.y;
            hi.x = in_lo.x;
        } else {
            lo.y = in_lo.y;
            hi.y = in_hi.y;
            lo.x = in_hi.x;
        }
    }
    vec2 p = mix(lo, hi, c);
    vec2 screen = a_axes.xy * p.x + a_axes.zw * p.y + a_origin_kind.xy;
    gl_Position = vec4(screen / u_viewport * 2.0 - 1.0, 0.0, 1.0);
    gl_Position.y = -gl_Position.y;
    v_local = p;
    v_screen = screen;
    v_rect = a_rect;
    v_clip = a_clip;
    v_radii = a_radii;
    v_widths = a_widths;
    v_c0 = a_c0;
    v_c1 = a_c1;
    v_c2 = a_c2;
    v_c3 = a_c3;
    v_stops = a_stops;
    v_gradient = a_gradient;
    v_uv = a_uv;
    v_kind = kind;
}
)";

// Follows a "#version" line and a "#define KINDS" line.
inline constexpr const char* kFragment = R"(
in vec2 v_local;
in vec2 v_screen;
flat in vec4 v_rect;
flat in vec4 v_clip;
flat in vec4 v_radii;
flat in vec4 v_widths;
flat in vec4 v_c0;
flat in vec4 v_c1;
flat in vec4 v_c2;
flat in vec4 v_c3;
flat in vec4 v_stops;
flat in vec4 v_gradient;
flat in vec4 v_uv;
flat in int v_kind;

uniform sampler2D u_image;
uniform sampler2D u_atlas;

out vec4 o_color;

// Distance to a box of half size `h` centred on the origin with corner radii
// (top-left, top-right, bottom-right, bottom-left), y pointing down.
float sd_round_box(vec2 p, vec2 h, vec4 r) {
    float rad = p.x < 0.0 ? (p.y < 0.0 ? r.x : r.w) : (p.y < 0.0 ? r.y : r.z);
    vec2 q = abs(p) - h + vec2(rad);
    return min(max(q.x, q.y), 0.0) + length(max(q, vec2(0.0))) - rad;
}

float coverage(float d) {
    float w = max(fwidth(d), 1e-4);
    return clamp(0.5 - d / w, 0.0, 1.0);
}

float erf_approx(float x) {
    float x2 = x * x;
    float a = 0.147;
    float t = exp(-x2 * (1.2732395 + a * x2) / (1.0 + a * x2));
    return sign(x) * sqrt(max(1.0 - t, 0.0));
}

float segment(float t, float a, float b, float hint) {
    if (b <= a) {
        return t < b ? 0.0 : 1.0;
    }
    float f = clamp((t - a) / (b - a), 0.0, 1.0);
    return pow(f, log(0.5) / log(hint));
}

vec4 ramp(float t) {
    int n = int(v_stops.w + 0.5);
    if (n <= 1 || t <= v_stops.x) {
        return v_c0;
    }
    if (n == 2 || t <= v_stops.y) {
        return mix(v_c0, v_c1, segment(t, v_stops.x, v_stops.y, v_gradient.x));
    }
    return mix(v_c1, v_c2, segment(t, v_stops.y, v_stops.z, v_gradient.y));
}

void main() {
    if (v_screen.x < v_clip.x || v_screen.y < v_clip.y || v_screen.x >= v_clip.z || v_screen.y >= v_clip.w) {
        discard;
    }
    vec2 half_size = v_rect.zw * 0.5;
    vec2 p = v_local - (v_rect.xy + half_size);
    vec4 color = v_c0;
    float cover = 1.0;
    if (false) {
#if (KINDS & 64) != 0
    } else if (v_kind == 6) {
        vec2 uv = mix(v_uv.xy, v_uv.zw, clamp((v_local - v_rect.xy) / max(v_rect.zw, vec2(1e-4)), 0.0, 1.0));
        cover = texture(u_atlas, uv / vec2(textureSize(u_atlas, 0))).r;
#endif
#if (KINDS & 16) != 0
    } else if (v_kind == 4) {
        float d = sd_round_box(p, half_size, v_radii);
        float sigma = v_widths.x * 0.5;
        cover = sigma > 0.0 ? 0.5 - 0.5 * erf_approx(d / (sigma * 1.4142135)) : coverage(d);
        vec2 box_half = v_uv.zw * 0.5;
        cover *= 1.0 - coverage(sd_round_box(v_local - (v_uv.xy + box_half), box_half, v_c1));
#endif
#if (KINDS & 8) != 0
    } else if (v_kind == 3) {
        float outer = coverage(sd_round_box(p, half_size, v_radii));
        vec2 lo = v_rect.xy + v_widths.xy;
        vec2 hi = v_rect.xy + v_rect.zw - v_widths.zw;
        vec2 ih = max((hi - lo) * 0.5, vec2(0.0));
        vec4 ir = max(v_radii - vec4(max(v_widths.x, v_widths.y), max(v_widths.z, v_widths.y),
                                     max(v_widths.z, v_widths.w), max(v_widths.x, v_widths.w)), vec4(0.0));
        float inner = coverage(sd_round_box(v_local - (lo + ih), ih, ir));
        cover = outer * (1.0 - inner);
        // The side whose edge is nearest, relative to its width, gives the colour.
        vec2 from_lo = v_local - v_rect.xy;
        vec2 from_hi = v_rect.xy + v_rect.zw - v_local;
        vec4 rel = vec4(from_lo.x, from_lo.y, from_hi.x, from_hi.y) / max(v_widths, vec4(1e-4));
        rel += vec4(v_widths.x > 0.0 ? 0.0 : 1e9, v_widths.y > 0.0 ? 0.0 : 1e9, v_widths.z > 0.0 ? 0.0 : 1e9,
                    v_widths.w > 0.0 ? 0.0 : 1e9);
        float m = min(min(rel.x, rel.y), min(rel.z, rel.w));
        color = m == rel.x ? v_c0 : (m == rel.y ? v_c1 : (m == rel.z ? v_c2 : v_c3));
#endif
#if (KINDS & 39) != 0
    } else {
        // Fills, gradients and images: a rounded box of one colour, a ramp or a texture.
        cover = coverage(sd_round_box(p, half_size, v_radii));
#if (KINDS & 2) != 0
        if (v_kind == 1) {
            float a = v_gradient.z;
            vec2 dir = vec2(sin(a), -cos(a));
            color = ramp(dot(p, dir) / max(v_gradient.w, 1e-4) + 0.5);
        }
#endif
#if (KINDS & 4) != 0
        if (v_kind == 2) {
            vec2 from = v_local - v_rect.xy - v_gradient.zw;
            color = ramp(length(from) / max(v_uv.x, 1e-4));
        }
#endif
#if (KINDS & 32) != 0
        if (v_kind == 5) {
            vec2 uv = mix(v_uv.xy, v_uv.zw, clamp((v_local - v_rect.xy) / max(v_rect.zw, vec2(1e-4)), 0.0, 1.0));
            color = texture(u_image, uv) * v_c0;
        }
#endif
#endif
    }
    float alpha = color.a * cover;
    o_color = vec4(color.rgb * alpha, alpha);
}
)";

} // namespace eng::ui::shader

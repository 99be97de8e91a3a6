// Trees, bushes and rocks standing on the level: their vertex colours carry each plant's hue and
// shading, and one photographic layer (rock, bark or leaves, picked from that colour) adds grain
// and relief under the same lighting as the ground and the towers.
layout(std140) uniform MaterialExtension {
    vec4 params; // x the texture's share of the colour, y bump strength, z leaf threshold, w unused
};
uniform sampler2DArray ext_texture_101; // colour: 0 rock, 1 bark, 2 leaves
uniform sampler2DArray ext_texture_103; // tangent-space normals, same layers

float luma(vec3 c) { return dot(c, vec3(0.2126, 0.7152, 0.0722)); }

// Foliage is green-dominant, bark a dark warm brown, everything else stone.
float pick_layer(vec3 c) {
    float top = max(max(c.r, c.g), max(c.b, 1e-4));
    float green = (c.g - max(c.r, c.b)) / top;
    if (green > 0.25 * params.z) return 2.0;
    float warm = (c.r - c.b) / top;
    if (warm > 0.3 && luma(c) < 0.12) return 1.0;
    return 0.0;
}

void main() {
    PbrInput p = standard_pbr_input();
    // The mesh's own normal on both faces: thin props (grass, pads) are seen from both sides
    // with one normal, and a flipped back face would light them from below.
    vec3 n = normalize(v_normal);
    vec3 pos = v_world_pos;
    // Meshes without texture coordinates are projected along the axis they face most.
    vec2 uv = v_uv;
    if (dot(abs(dFdx(uv)) + abs(dFdy(uv)), vec2(1.0)) < 1e-7) {
        vec3 a = abs(n);
        uv = a.y >= a.x && a.y >= a.z ? pos.xz : (a.x >= a.z ? pos.zy : pos.xy);
        uv *= 0.5;
    }
    float layer = pick_layer(v_color.rgb);
    vec3 tex = texture(ext_texture_101, vec3(uv, layer)).rgb;
    // The layer's mean colour, from its smallest mip: the texture adds contrast, not its own hue.
    vec3 mean = textureLod(ext_texture_101, vec3(0.5, 0.5, layer), 16.0).rgb;
    float grain = luma(tex) / max(luma(mean), 0.04);
    p.base_color.rgb *= mix(1.0, clamp(grain, 0.0, 2.5), params.x);

    // Cotangent frame from screen-space derivatives, so neither tangents nor a fixed handedness
    // of the texture mapping are needed.
    vec3 dp1 = dFdx(pos), dp2 = dFdy(pos);
    vec2 du1 = dFdx(uv), du2 = dFdy(uv);
    vec3 dp2perp = cross(dp2, n), dp1perp = cross(n, dp1);
    vec3 t = dp2perp * du1.x + dp1perp * du2.x;
    vec3 b = dp2perp * du1.y + dp1perp * du2.y;
    float scale = inversesqrt(max(max(dot(t, t), dot(b, b)), 1e-20));
    vec3 tn = texture(ext_texture_103, vec3(uv, layer)).xyz * 2.0 - 1.0;
    tn.xy *= params.y;
    p.N = normalize(mat3(t * scale, b * scale, n) * tn);
    write_lit_output(p);
}

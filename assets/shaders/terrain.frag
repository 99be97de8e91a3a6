// The level's ground: the baked colour, normal and glow maps of the standard material, with the
// theme's photographic ground, road and rock textures blended over them for close-up detail.
// Lit by the standard lighting so the ground and everything standing on it share one light.
layout(std140) uniform MaterialExtension {
    vec4 params;        // x terrain relief, y caustics strength, z glow on, w detail bump strength
    vec4 caustic_color; // linear rgb
    vec4 rock;          // linear rock colour
    vec4 surface;       // x detail textures present, y detail strength
    vec4 tint_ground;   // rgb tint, w tiling (world units per repeat)
    vec4 tint_road;
    vec4 tint_rock;
};
uniform sampler2DArray ext_texture_101; // colour: ground, road, rock
uniform sampler2DArray ext_texture_103; // tangent-space normals, same layers
uniform sampler2DArray ext_texture_104; // ambient occlusion, roughness, metallic

float luma(vec3 c) { return dot(c, vec3(0.2126, 0.7152, 0.0722)); }

// Soft interference of two ripple fields drifting against each other, for light playing on
// shallow water beds. `t` is the virtual clock, so the play stops while the game is paused.
float caustic_pattern(vec2 xz, float t) {
    vec2 a = sin(xz * 1.7 + vec2(0.0, 1.3) + vec2(0.9, 0.6) * t) +
             sin(xz.yx * 2.3 + vec2(2.1, 0.4) - vec2(0.5, 0.8) * t);
    return pow(clamp(0.25 * (a.x * a.y) + 0.5, 0.0, 1.0), 3.0);
}

void main() {
    PbrInput p = standard_pbr_input();
    vec3 up = normalize(v_normal);
    // Steep faces are rock; the road groove sits a little below the board's plane.
    float rock_w = smoothstep(0.82, 0.62, up.y);
    float road_w = (1.0 - rock_w) * smoothstep(0.285, 0.22, v_world_pos.y) * step(-0.4, v_world_pos.y);
    float ground_w = max(1.0 - rock_w - road_w, 0.0);

    if (surface.x > 0.5) {
        vec2 xz = v_world_pos.xz;
        vec3 uv_g = vec3(xz / tint_ground.w, 0.0);
        vec3 uv_r = vec3(xz / tint_road.w, 1.0);
        // Rock walls are mostly vertical: project them from the side they face.
        vec2 side = abs(up.x) > abs(up.z) ? v_world_pos.zy : v_world_pos.xy;
        vec3 uv_k = vec3(side / tint_rock.w, 2.0);

        vec3 detail = texture(ext_texture_101, uv_g).rgb * tint_ground.rgb * ground_w +
                      texture(ext_texture_101, uv_r).rgb * tint_road.rgb * road_w +
                      texture(ext_texture_101, uv_k).rgb * tint_rock.rgb * rock_w;
        // The baked map carries the level's layout and colour; the photo adds its grain around it.
        vec3 baked = p.base_color.rgb;
        vec3 grain = baked * detail / max(vec3(luma(detail)), vec3(0.05)) * luma(detail) * 2.0;
        p.base_color.rgb = mix(baked, clamp(grain, vec3(0.0), vec3(4.0)), surface.y);

        vec3 n = (texture(ext_texture_103, uv_g).xyz * 2.0 - 1.0) * ground_w +
                 (texture(ext_texture_103, uv_r).xyz * 2.0 - 1.0) * road_w +
                 (texture(ext_texture_103, uv_k).xyz * 2.0 - 1.0) * rock_w;
        // World-aligned frame of the top projection: u along x, v along z.
        p.N = normalize(p.N + (vec3(n.x, 0.0, n.y)) * (params.w * 10.0));

        vec3 arm = texture(ext_texture_104, uv_g).rgb * ground_w + texture(ext_texture_104, uv_r).rgb * road_w +
                   texture(ext_texture_104, uv_k).rgb * rock_w;
        p.occlusion *= mix(1.0, arm.r, 0.5);
        p.roughness = mix(p.roughness, arm.g, 0.3);
    } else {
        // No detail textures: only lean steep faces towards the theme's rock colour.
        p.base_color.rgb = mix(p.base_color.rgb, rock.rgb, rock_w * params.x * 0.5);
    }

    if (params.y > 0.0) {
        // Caustics only under the board's plane, where the pools are.
        float wet = smoothstep(0.2, -0.3, v_world_pos.y);
        p.emissive += caustic_color.rgb * caustic_pattern(v_world_pos.xz, u_globals.x) * params.y * wet;
    }
    write_lit_output(p);
}

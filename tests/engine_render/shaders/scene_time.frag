// Test extension: shows the scene's time (seconds, fractional part) in red.
layout(std140) uniform MaterialExtension {
    vec4 unused;
};

void main() {
    PbrInput p = standard_pbr_input();
    p.base_color = vec4(fract(u_globals.x), 0.0, 0.0, 1.0);
    write_lit_output(p);
}

// Test extension: shows one layer of a layered texture, tinted.
layout(std140) uniform MaterialExtension {
    vec4 params; // x: layer
    vec4 tint;
};
uniform sampler2DArray ext_texture_101;

void main() {
    PbrInput p = standard_pbr_input();
    p.base_color = texture(ext_texture_101, vec3(material_uv(), params.x)) * tint;
    write_lit_output(p);
}

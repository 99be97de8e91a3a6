/*
 * Places vertices for the main pass and for shadow maps, and cuts holes into the shadows of
 * alpha-tested surfaces. Both vertex shaders take the model matrix from skin_matrix() when SKINNED
 * is defined and from the instance's i_model otherwise, so the skinning text must come before them
 * in a skinned shader. They share attribute locations, so a mesh can feed either with the same
 * layout; moving a location means moving it in both.
 */
#include "shader_sources.hpp"

namespace eng::shaders {

// The palette matrices stand in for i_model, so they must already carry the mesh into world space.
// Texels are counted through the whole image: base 300 and joint 2 start at texel 302 * 4 = 1208,
// which is column 184 of row 1. The mask and shift hold only for a width of 1024. Weights are used
// as given and not normalised, so they should sum to 1.
const char* const kSkinning = R"GLSL(
#ifdef SKINNED
layout(location = 5) in uvec4 a_joints;
layout(location = 6) in vec4 a_weights;
layout(location = 15) in uint i_joint_base;
// Every skinned instance's joint matrices, four texels each, one instance after another in
// rows of 1024 texels: the instances of one mesh then share a draw.
uniform sampler2D u_joint_palettes;
vec4 joint_texel(int t) {
    return texelFetch(u_joint_palettes, ivec2(t & 1023, t >> 10), 0);
}
mat4 joint_matrix(uint joint) {
    int t = int(i_joint_base + joint) * 4;
    return mat4(joint_texel(t), joint_texel(t + 1), joint_texel(t + 2), joint_texel(t + 3));
}
mat4 skin_matrix() {
    // Rigid parts (the usual case) hang on one joint: their other weights are zero, and the
    // fetches for them are skipped where a whole group of vertices agrees.
    mat4 m = a_weights.x * joint_matrix(a_joints.x);
    if (a_weights.y != 0.0)
        m += a_weights.y * joint_matrix(a_joints.y);
    if (a_weights.z != 0.0)
        m += a_weights.z * joint_matrix(a_joints.z);
    if (a_weights.w != 0.0)
        m += a_weights.w * joint_matrix(a_joints.w);
    return m;
}
#endif
)GLSL";

// Point sprites reuse the mesh attributes: a_normal holds side, turn angle and the limit on
// growth, a_tangent the texture rectangle. A turn of 45 degrees asks for a point 1.414 times as
// wide, while a limit of 1 or less keeps it at the sprite's own side. A side of 2 at w = 10, with
// unit scale and projection, no growth and a half height of 540, gives 108 pixels. v_normal is
// turned to the camera before place_surface() reads it, because a_normal is no direction here.
const char* const kStandardVertex = R"GLSL(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_tangent;
layout(location = 7) in mat4 i_model;
layout(location = 11) in vec3 i_normal0;
layout(location = 12) in vec3 i_normal1;
layout(location = 13) in vec3 i_normal2;
layout(location = 14) in uint i_flags;

out vec3 v_world_pos;
out vec3 v_normal;
out vec2 v_uv;
#ifdef POINT_SPRITES
// A point has one vertex: its colour is the same over all of it, and software GL interpolates
// a flat input at no cost per pixel.
flat out vec4 v_color;
#else
out vec4 v_color;
#endif
out vec4 v_tangent;
flat out uint v_flags;
#ifdef POINT_SPRITES
// xy the squeeze into the viewport widened for the sprites, z half the viewport's height in
// pixels, w how far the material's depth bias pulls a sprite nearer per unit of clip w
// (polygon offset does not apply to points).
uniform vec4 u_point_frame;
flat out vec4 v_sprite_rect; // the texture rectangle: left u, bottom v, right u, top v
flat out vec3 v_sprite_turn; // cosine and sine of the turn, the point's side over the sprite's
#endif

void main() {
#ifdef SKINNED
    mat4 model = skin_matrix();
    mat3 normal_matrix = mat3(model); // joints are rigid or nearly so
#else
    mat4 model = i_model;
    mat3 normal_matrix = mat3(i_normal0, i_normal1, i_normal2);
#endif
    vec4 world = model * vec4(a_position, 1.0);
    v_world_pos = world.xyz;
    v_normal = normal_matrix * a_normal;
    v_uv = a_uv;
    v_color = a_color;
    v_tangent = vec4(mat3(model) * a_tangent.xyz, a_tangent.w);
    v_flags = i_flags;
    gl_Position = u_view_proj * world;
#ifdef POINT_SPRITES
    // A turned sprite needs a point as wide as its turned square, unless all it shows lies
    // within the circle the point's own square holds.
    float turn_c = cos(a_normal.y), turn_s = sin(a_normal.y);
    float grow = min(abs(turn_c) + abs(turn_s), max(a_normal.z, 1.0));
    float side = a_normal.x * length(model[0].xyz);
    gl_PointSize = side * grow * u_proj[1][1] * u_point_frame.z / gl_Position.w;
    v_sprite_rect = a_tangent;
    v_sprite_turn = vec3(turn_c, turn_s, grow);
    v_normal = normalize(u_camera_pos.xyz - world.xyz);
    gl_Position.z -= u_point_frame.w * gl_Position.w;
    gl_Position.xy *= u_point_frame.xy;
#endif
#if defined(SUN_SHADOWS) || defined(HAS_FOG)
    place_surface(world.xyz, normalize(v_normal));
#endif
}
)GLSL";

// The matrix product is grouped so that the vertex reaches world space first, as in the main pass;
// the shadow then follows the same pose as the visible mesh.
const char* const kShadowVertex = R"GLSL(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 7) in mat4 i_model;
uniform mat4 u_light_view_proj;
out vec2 v_uv;
void main() {
    v_uv = a_uv;
#ifdef SKINNED
    gl_Position = u_light_view_proj * (skin_matrix() * vec4(a_position, 1.0));
#else
    gl_Position = u_light_view_proj * (i_model * vec4(a_position, 1.0));
#endif
}
)GLSL";

// Without ALPHA_MASK the body is empty and the depth alone is the result. With it, an alpha equal
// to the cutoff is kept, as in write_lit_output().
const char* const kShadowFragment = R"GLSL(
in vec2 v_uv;
#ifdef ALPHA_MASK
uniform sampler2D u_base_tex;
uniform vec4 u_base_color;
uniform float u_cutoff;
uniform vec4 u_uv_row0;
uniform vec4 u_uv_row1;
#endif
void main() {
#ifdef ALPHA_MASK
    vec3 uvh = vec3(v_uv, 1.0);
    vec2 uv = vec2(dot(u_uv_row0.xyz, uvh), dot(u_uv_row1.xyz, uvh));
    if (u_base_color.a * texture(u_base_tex, uv).a < u_cutoff) discard;
#endif
}
)GLSL";

} // namespace eng::shaders

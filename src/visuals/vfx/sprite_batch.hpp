#pragma once
// The geometry of one effect layer for one frame: camera-facing, stretched and ground-lying
// quads for particles, ribbons for beams and trails, all textured from the effect atlas.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "eng/render/frustum.hpp"
#include "eng/render/mesh.hpp"
#include "visuals/vfx/vfx_state.hpp"

namespace ew {

struct SpriteBatch {
    std::vector<glm::vec3> positions; // world space: the layer entities sit at the origin
    std::vector<glm::vec3> normals;   // always up
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors; // linear RGBA, above 1 blooms
    std::vector<std::uint32_t> indices;
};

// Camera-facing particles as one point sprite each (see eng::MeshTopology::Points): a single
// vertex and primitive where a quad takes four vertices and two triangles.
struct PointBatch {
    std::vector<glm::vec3> positions; // world space, the sprites' centres
    std::vector<glm::vec3> sprites;   // side, turn, reach of what it shows (1: round)
    std::vector<glm::vec4> rects;     // atlas rectangle: left u, bottom v, right u, top v
    std::vector<glm::vec4> colors;    // linear RGBA, above 1 blooms
};

// What the camera sees: the view (particles wholly outside it are left out) and where in the
// picture a particle lands, to tell which can be point sprites.
struct EffectView {
    eng::Frustum frustum;
    glm::mat4 clip_from_world{1.0f};
    float pixel_scale = 0.0f; // a unit across at clip w 1 covers this many of the picture's pixels
};

// Height of the ground under a world point; empty when no level ground exists.
using GroundHeight = std::function<float(float x, float z)>;

// Texture rectangle of an atlas cell, half a texel inside it on every side; with a reach below
// 1, the square of that share of it about its centre.
struct AtlasRect {
    float u_min, u_max, v_min, v_max;
};
AtlasRect atlas_cell_rect(std::uint8_t sprite, float reach = 1.0f);

// Colour of a ramp at the fraction t of the life.
glm::vec4 ramp_color(const ColorRamp& ramp, float t);

// Side of a particle's quad at the fraction t of its life: growth eases out, shrinking is linear.
float particle_size(float size, float size_end, float t);

// Appends one textured quad (corners in order) showing the given share of the sprite's cell
// about its centre, and returns the index of its last vertex.
std::uint32_t push_sprite_quad(SpriteBatch& batch, const std::array<glm::vec3, 4>& corners,
                               std::uint8_t sprite, glm::vec4 color, float reach = 1.0f);

// How far from its position the particle's quad can reach at the fraction t of its life.
float particle_reach(const VfxParticle& particle, float t);

// Whether any of the particle's quad can show within the view; every particle when there is no
// view. Ground-hugging quads follow the ground's own heights, so with a ground they always count.
bool particle_may_show(const VfxParticle& particle, const eng::Frustum* view, bool hugs_ground);

void draw_particle(SpriteBatch& batch, const VfxParticle& particle, glm::vec3 right, glm::vec3 up,
                   glm::vec3 camera, const GroundHeight& ground);

// Whether the particle draws as a point sprite rather than a quad: a camera-facing one in
// front of the near plane (a point drops whole where a quad would be cut) and at most
// eng::max_point_sprite_pixels across at any turn. Stretched and ground-lying particles keep
// their quads, as does every particle when there is no view.
bool draws_as_point(const VfxParticle& particle, const EffectView* view);

// The same sprite draw_particle draws for a camera-facing particle, as one point.
void draw_point_particle(PointBatch& batch, const VfxParticle& particle);

void draw_beam(SpriteBatch& batch, const VfxBeam& beam, glm::vec3 camera);

void draw_trail(SpriteBatch& batch, const Trail& trail, glm::vec3 camera);

// Both layers of a frame: additive first, alpha-blended second.
struct EffectBatches {
    SpriteBatch glow;
    SpriteBatch smoke;
    PointBatch glow_points;
    PointBatch smoke_points;
    std::vector<std::uint64_t> smoke_order; // kept from frame to frame: see far_first_key
    std::vector<std::uint64_t> sort_scratch;
};

// Sort key drawing smoke far to near: ascending keys give larger squared distances first and,
// at equal distances, lower list indices first.
std::uint64_t far_first_key(float squared_distance, std::uint32_t index);

// Sorts keys made by far_first_key whose index halves ascend as the list does (as
// build_effect_batches makes them), in time linear in their count; scratch is working storage.
void sort_far_first(std::vector<std::uint64_t>& keys, std::vector<std::uint64_t>& scratch);

// The whole effect state as seen from a camera (its right and up directions and position).
// Particles wholly outside the view, where one is given, are left out: they would cost their
// corners and triangles and show nothing. Smoke keeps its far-to-near order among its points
// and among its quads (streaks, ground smoke, puffs too near or too large for points, blended
// trails); the two are separate meshes, which the renderer orders as whole surfaces.
void build_effect_batches(EffectBatches& out, const Vfx& vfx, glm::vec3 right, glm::vec3 up, glm::vec3 camera,
                          const GroundHeight& ground, const EffectView* view = nullptr);

// The invisible one-triangle content an effect mesh holds when it has nothing to show.
eng::Mesh placeholder_effect_mesh();

// Replaces a dynamic mesh's content with the batch (the placeholder when the batch is empty).
// The two trade storage rather than copy: the batch keeps the mesh's old buffers to build the
// next frame in, and is left holding no vertices.
void write_effect_mesh(SpriteBatch&& batch, eng::Mesh& mesh);

// The same for a batch of points: the mesh becomes a points mesh (the placeholder when empty).
void write_effect_mesh(PointBatch&& batch, eng::Mesh& mesh);

// Effects lie 0.025 above the ground they hug, and never lower than just under the board.
inline constexpr float ground_effect_lift = 0.025f;
inline constexpr float ground_effect_floor = 0.16000001f;

} // namespace ew

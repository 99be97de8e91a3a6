#include "visuals/vfx/sprite_batch.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

#include "ew/core/arith.hpp"
#include "visuals/vfx/effect_atlas.hpp"

namespace ew {

namespace {

constexpr float half_texel = 1.0f / 2560.0f;
// The vertical profile through the middle of the band cell: bright on a ribbon's centre line.
constexpr float strip_u = 0.1f;
constexpr float strip_v_lo = 0.6f + half_texel;
constexpr float strip_v_hi = 0.8f - half_texel;
constexpr glm::vec3 up_normal{0.0f, 1.0f, 0.0f};

glm::vec3 normalized_or(glm::vec3 v, glm::vec3 fallback) {
    const float len = glm::length(v);
    if (!(len > 0.0f) || !std::isfinite(len))
        return fallback;
    return v / len;
}

inline glm::vec4 mix4(glm::vec4 a, glm::vec4 b, float w) {
    const float k = 1.0f - w;
    return {a.x * k + b.x * w, a.y * k + b.y * w, a.z * k + b.z * w, a.w * k + b.w * w};
}

void push_vertex(SpriteBatch& batch, glm::vec3 pos, glm::vec2 uv, glm::vec4 color) {
    batch.positions.push_back(pos);
    batch.normals.push_back(up_normal);
    batch.uvs.push_back(uv);
    batch.colors.push_back(color);
}

// One quad, its four corners at once: the particle lists make tens of thousands a frame, and
// single pushes into reserved storage beat ranged inserts of four.
void push_quad(SpriteBatch& batch, const std::array<glm::vec3, 4>& corners,
               const std::array<glm::vec2, 4>& uvs, glm::vec4 first_pair, glm::vec4 second_pair) {
    const auto i = static_cast<std::uint32_t>(batch.positions.size());
    for (int k = 0; k < 4; ++k) {
        batch.positions.push_back(corners[k]);
        batch.normals.push_back(up_normal);
        batch.uvs.push_back(uvs[k]);
    }
    batch.colors.push_back(first_pair);
    batch.colors.push_back(first_pair);
    batch.colors.push_back(second_pair);
    batch.colors.push_back(second_pair);
    for (const std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
        batch.indices.push_back(i + k);
}

// One ribbon quad on the fixed strip; colours a at the first pair, b at the second.
void push_strip_quad(SpriteBatch& batch, const std::array<glm::vec3, 4>& c, glm::vec4 a, glm::vec4 b) {
    push_quad(batch, c,
              {glm::vec2(strip_u, strip_v_hi), glm::vec2(strip_u, strip_v_lo), glm::vec2(strip_u, strip_v_lo),
               glm::vec2(strip_u, strip_v_hi)},
              a, b);
}

void draw_ground_grid(SpriteBatch& batch, const VfxParticle& p, glm::vec3 U, glm::vec3 V, float h,
                      glm::vec4 color, const GroundHeight& ground) {
    std::uint32_t n = trunc_sat<std::uint32_t>(std::ceil(2.0f * h / 0.22f));
    n = std::clamp(n, 1u, 14u);
    const AtlasRect r = atlas_cell_rect(p.sprite);
    const auto first = static_cast<std::uint32_t>(batch.positions.size());
    const float fn = static_cast<float>(n);
    for (std::uint32_t e = 0; e <= n; ++e) {
        for (std::uint32_t i = 0; i <= n; ++i) {
            const float fi = static_cast<float>(i);
            const float fe = static_cast<float>(e);
            glm::vec3 q = p.pos + (2.0f * fi / fn - 1.0f) * U + (2.0f * fe / fn - 1.0f) * V;
            q.y = std::max(ground(q.x, q.z), ground_effect_floor) + ground_effect_lift;
            push_vertex(
                batch, q,
                {r.u_min + (fi / fn) * (r.u_max - r.u_min), r.v_min + (fe / fn) * (r.v_max - r.v_min)},
                color);
        }
    }
    const std::uint32_t row = n + 1;
    for (std::uint32_t e = 0; e < n; ++e) {
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint32_t a = first + e * row + i;
            const std::uint32_t b = a + 1;
            const std::uint32_t c = a + row + 1;
            const std::uint32_t d = a + row;
            batch.indices.insert(batch.indices.end(), {a, b, c, a, c, d});
        }
    }
}

} // namespace

AtlasRect atlas_cell_rect(std::uint8_t sprite, float reach) {
    const float col = static_cast<float>(sprite % 5);
    const float row = static_cast<float>(sprite / 5);
    const AtlasRect whole{0.2f * col + half_texel, 0.2f * (col + 1.0f) - half_texel, 0.2f * row + half_texel,
                          0.2f * (row + 1.0f) - half_texel};
    if (!(reach < 1.0f))
        return whole;
    const float u = 0.2f * col + 0.1f;
    const float v = 0.2f * row + 0.1f;
    const float half = reach * (0.1f - half_texel);
    return AtlasRect{u - half, u + half, v - half, v + half};
}

glm::vec4 ramp_color(const ColorRamp& ramp, float t) {
    if (t < ramp.mid_at)
        return mix4(ramp.start, ramp.mid, t / std::max(ramp.mid_at, 0.0001f));
    return mix4(ramp.mid, ramp.end, (t - ramp.mid_at) / std::max(1.0f - ramp.mid_at, 0.0001f));
}

float particle_size(float size, float size_end, float t) {
    const float f = size < size_end ? 1.0f - (1.0f - t) * (1.0f - t) : t;
    return size + (size_end - size) * f;
}

std::uint32_t push_sprite_quad(SpriteBatch& batch, const std::array<glm::vec3, 4>& corners,
                               std::uint8_t sprite, glm::vec4 color, float reach) {
    const AtlasRect r = atlas_cell_rect(sprite, reach);
    const auto i = static_cast<std::uint32_t>(batch.positions.size());
    push_quad(batch, corners,
              {glm::vec2(r.u_min, r.v_min), glm::vec2(r.u_max, r.v_min), glm::vec2(r.u_max, r.v_max),
               glm::vec2(r.u_min, r.v_max)},
              color, color);
    return i + 3;
}

namespace {

// A particle's place in its life and its size there, worked out once for its view test, its
// choice of point or quad and its drawing.
struct ParticleNow {
    float t;
    float size;
};

ParticleNow particle_now(const VfxParticle& p) {
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    return {t, particle_size(p.size, p.size_end, t)};
}

float reach_at_size(const VfxParticle& p, float s) {
    if (p.mode == static_cast<std::uint8_t>(SpriteMode::Stretched)) // half its length plus half its width
        return std::fabs(s + glm::length(p.vel) * p.stretch) / 2.0f + std::fabs(s) / 4.0f;
    return std::fabs(s) * 0.70710678f; // half the diagonal of a square of side s, at any turn
}

bool may_show_now(const VfxParticle& p, ParticleNow now, const eng::Frustum* view, bool hugs_ground) {
    if (view == nullptr || (hugs_ground && p.mode == static_cast<std::uint8_t>(SpriteMode::Ground)))
        return true;
    return eng::sphere_in_frustum(*view, eng::Sphere{p.pos, reach_at_size(p, now.size)});
}

// What a sprite draws as a point: its cell cut to the shape's reach, and how far the point
// grows to hold a turned square's corners (a round shape never reaches them).
struct SpriteLook {
    AtlasRect rect;
    float reach;
    float point_reach;
};

SpriteLook sprite_look(std::uint8_t sprite) {
    const float reach = effect_cell_reach(sprite);
    return {atlas_cell_rect(sprite, reach), reach, effect_cell_is_round(sprite) ? 1.0f : 1.5f};
}

bool draws_as_point_now(const VfxParticle& p, ParticleNow now, const SpriteLook& look,
                        const EffectView* view) {
    if (view == nullptr || p.mode != static_cast<std::uint8_t>(SpriteMode::Billboard))
        return false;
    const glm::vec4 clip = view->clip_from_world * glm::vec4(p.pos, 1.0f);
    if (!(clip.w > 0.0f) || !(clip.z > -clip.w))
        return false;
    // A turned square's point is up to its diagonal across.
    return std::fabs(now.size) * look.reach * 1.41421356f * view->pixel_scale / clip.w <=
           eng::max_point_sprite_pixels;
}

void draw_point_now(PointBatch& batch, const VfxParticle& p, ParticleNow now, const SpriteLook& look) {
    const glm::vec4 color = ramp_color(p.ramp, now.t);
    if (!(color.a > 0.002f))
        return;
    batch.positions.push_back(p.pos);
    batch.sprites.emplace_back(now.size * look.reach, p.angle, look.point_reach);
    batch.rects.emplace_back(look.rect.u_min, look.rect.v_min, look.rect.u_max, look.rect.v_max);
    batch.colors.push_back(color);
}

} // namespace

float particle_reach(const VfxParticle& p, float t) {
    return reach_at_size(p, particle_size(p.size, p.size_end, t));
}

bool particle_may_show(const VfxParticle& p, const eng::Frustum* view, bool hugs_ground) {
    return may_show_now(p, particle_now(p), view, hugs_ground);
}

void draw_particle(SpriteBatch& batch, const VfxParticle& p, glm::vec3 right, glm::vec3 up, glm::vec3 camera,
                   const GroundHeight& ground) {
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    const glm::vec4 color = ramp_color(p.ramp, t);
    if (!(color.a > 0.002f))
        return;
    const float s = particle_size(p.size, p.size_end, t);
    const float h = s / 2.0f;
    std::array<glm::vec3, 4> c;
    float reach = 1.0f;
    if (p.mode == static_cast<std::uint8_t>(SpriteMode::Stretched)) {
        const float speed = glm::length(p.vel);
        const glm::vec3 d = speed > 0.0001f ? p.vel / speed : right;
        const glm::vec3 along = d * (s + speed * p.stretch) / 2.0f;
        const glm::vec3 view = normalized_or(camera - p.pos, glm::vec3(0.0f, 1.0f, 0.0f));
        const glm::vec3 side = normalized_or(glm::cross(d, view), up);
        const glm::vec3 W = side * s / 4.0f;
        c = {p.pos - along - W, p.pos + along - W, p.pos + along + W, p.pos - along + W};
    } else {
        const float ct = std::cos(p.angle);
        const float st = std::sin(p.angle);
        glm::vec3 A;
        glm::vec3 B;
        if (p.mode == static_cast<std::uint8_t>(SpriteMode::Billboard)) {
            A = (ct * right + st * up) * h;
            B = (ct * up - st * right) * h;
        } else {
            A = glm::vec3(ct, 0.0f, st) * h;
            B = glm::vec3(-st, 0.0f, ct) * h;
            if (ground && std::fabs(p.pos.y - ground(p.pos.x, p.pos.z)) < 0.3f) {
                draw_ground_grid(batch, p, A, B, h, color, ground);
                return;
            }
        }
        // A square sprite is cut to the square its shape reaches (a streak keeps its whole cell).
        reach = effect_cell_reach(p.sprite);
        c = {p.pos - reach * (A + B), p.pos + reach * (A - B), p.pos + reach * (A + B),
             p.pos - reach * (A - B)};
    }
    push_sprite_quad(batch, c, p.sprite, color, reach);
}

bool draws_as_point(const VfxParticle& p, const EffectView* view) {
    return draws_as_point_now(p, particle_now(p), sprite_look(p.sprite), view);
}

void draw_point_particle(PointBatch& batch, const VfxParticle& p) {
    draw_point_now(batch, p, particle_now(p), sprite_look(p.sprite));
}

void draw_beam(SpriteBatch& batch, const VfxBeam& beam, glm::vec3 camera) {
    const glm::vec3 axis = normalized_or(beam.to - beam.from, glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::vec3 mid = (beam.from + beam.to) / 2.0f;
    const glm::vec3 view = normalized_or(camera - mid, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::vec3 side = normalized_or(glm::cross(axis, view), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::vec3 h = side * beam.width * 0.5f;
    push_strip_quad(batch, {beam.from - h, beam.from + h, beam.to + h, beam.to - h}, beam.color, beam.color);
}

void draw_trail(SpriteBatch& batch, const Trail& trail, glm::vec3 camera) {
    const std::size_t n = trail.points.size();
    if (n < 2)
        return;
    const TrailStyle& st = trail.style;
    glm::vec3 prev_pos{0.0f};
    glm::vec3 prev_off{0.0f};
    glm::vec4 prev_color{0.0f};
    for (std::size_t k = 0; k < n; ++k) {
        const TrailPoint& pt = trail.points[k];
        const float a = static_cast<float>(k) / static_cast<float>(n - 1);
        const float fresh = 1.0f - std::clamp(pt.age / st.max_age, 0.0f, 1.0f);
        const float w = st.width * (0.25f + 0.75f * a) * (0.4f + 0.6f * fresh);
        const glm::vec3 tangent =
            normalized_or(trail.points[std::min(k + 1, n - 1)].pos - trail.points[k == 0 ? 0 : k - 1].pos,
                          glm::vec3(1.0f, 0.0f, 0.0f));
        const glm::vec3 view = normalized_or(camera - pt.pos, glm::vec3(0.0f, 1.0f, 0.0f));
        const glm::vec3 side = normalized_or(glm::cross(tangent, view), glm::vec3(0.0f, 1.0f, 0.0f));
        const glm::vec3 off = side * w / 2.0f;
        glm::vec4 color = mix4(st.tail_color, st.head_color, a * a * (3.0f - 2.0f * a));
        color.a *= fresh * fresh;
        if (k > 0)
            push_strip_quad(batch, {prev_pos - prev_off, prev_pos + prev_off, pt.pos + off, pt.pos - off},
                            prev_color, color);
        prev_pos = pt.pos;
        prev_off = off;
        prev_color = color;
    }
}

namespace {

void clear_batch(SpriteBatch& batch, std::size_t vertices) {
    batch.positions.clear();
    batch.normals.clear();
    batch.uvs.clear();
    batch.colors.clear();
    batch.indices.clear();
    batch.positions.reserve(vertices);
    batch.normals.reserve(vertices);
    batch.uvs.reserve(vertices);
    batch.colors.reserve(vertices);
    batch.indices.reserve(vertices / 4 * 6);
}

void clear_batch(PointBatch& batch, std::size_t points) {
    batch.positions.clear();
    batch.sprites.clear();
    batch.rects.clear();
    batch.colors.clear();
    batch.positions.reserve(points);
    batch.sprites.reserve(points);
    batch.rects.reserve(points);
    batch.colors.reserve(points);
}

} // namespace

std::uint64_t far_first_key(float squared_distance, std::uint32_t index) {
    // A non-negative float's bits order as the float does; inverted, the farthest sorts first.
    // Not-a-number (a particle whose position is no number) counts as nearest, as does minus
    // zero; a stable sort on the raw floats would have had no order for it at all.
    const float d = squared_distance > 0.0f ? squared_distance : 0.0f;
    const std::uint32_t far = ~std::bit_cast<std::uint32_t>(d);
    return (static_cast<std::uint64_t>(far) << 32) | index;
}

void sort_far_first(std::vector<std::uint64_t>& keys, std::vector<std::uint64_t>& scratch) {
    // Four stable passes over the distance's bytes, least significant first: the index half is
    // already ascending in list order and stays so among equal distances.
    scratch.resize(keys.size());
    for (int shift = 32; shift < 64; shift += 8) {
        std::array<std::size_t, 257> start{};
        for (const std::uint64_t k : keys)
            ++start[((k >> shift) & 0xffu) + 1];
        for (std::size_t b = 1; b < start.size(); ++b)
            start[b] += start[b - 1];
        for (const std::uint64_t k : keys)
            scratch[start[(k >> shift) & 0xffu]++] = k;
        keys.swap(scratch);
    }
}

namespace {

// Every sprite's look, once a frame rather than once a particle.
using SpriteLooks = std::array<SpriteLook, 256>;

void look_up_sprites(SpriteLooks& looks) {
    for (std::size_t i = 0; i < looks.size(); ++i)
        looks[i] = sprite_look(static_cast<std::uint8_t>(i));
}

// draws_as_point, then draw_point_particle or draw_particle.
struct ParticleDrawer {
    const EffectView* view;
    const SpriteLooks& looks;
    glm::vec3 right, up, camera;
    const GroundHeight& ground;

    void operator()(SpriteBatch& quads, PointBatch& points, const VfxParticle& p, ParticleNow now) const {
        const SpriteLook& look = looks[p.sprite];
        if (draws_as_point_now(p, now, look, view))
            draw_point_now(points, p, now, look);
        else
            draw_particle(quads, p, right, up, camera, ground);
    }
};

} // namespace

void build_effect_batches(EffectBatches& out, const Vfx& vfx, glm::vec3 right, glm::vec3 up, glm::vec3 camera,
                          const GroundHeight& ground, const EffectView* view) {
    const bool hugs = static_cast<bool>(ground);
    const eng::Frustum* frustum = view != nullptr ? &view->frustum : nullptr;
    SpriteLooks looks;
    look_up_sprites(looks);
    const ParticleDrawer draw{view, looks, right, up, camera, ground};
    // Emptied, not freed: a steady effect load then builds its meshes without reallocating.
    clear_batch(out.glow, 4 * (vfx.glow.size() + vfx.frame_glow.size() + vfx.beams.size()));
    clear_batch(out.smoke, 4 * (vfx.smoke.size() + vfx.frame_smoke.size()));
    clear_batch(out.glow_points, view != nullptr ? vfx.glow.size() + vfx.frame_glow.size() : 0);
    clear_batch(out.smoke_points, view != nullptr ? vfx.smoke.size() + vfx.frame_smoke.size() : 0);
    for (const auto* list : {&vfx.glow, &vfx.frame_glow}) {
        for (const VfxParticle& p : *list) {
            const ParticleNow now = particle_now(p);
            if (may_show_now(p, now, frustum, hugs))
                draw(out.glow, out.glow_points, p, now);
        }
    }
    for (const VfxParticle& p : vfx.frame_smoke) {
        const ParticleNow now = particle_now(p);
        if (may_show_now(p, now, frustum, hugs))
            draw(out.smoke, out.smoke_points, p, now);
    }
    // Far to near, so nearer smoke covers farther; ties keep list order.
    std::vector<std::uint64_t>& order = out.smoke_order;
    order.clear();
    for (std::size_t i = 0; i < vfx.smoke.size(); ++i) {
        if (!may_show_now(vfx.smoke[i], particle_now(vfx.smoke[i]), frustum, hugs))
            continue;
        const glm::vec3 d = vfx.smoke[i].pos - camera;
        order.push_back(far_first_key(glm::dot(d, d), static_cast<std::uint32_t>(i)));
    }
    sort_far_first(order, out.sort_scratch);
    for (const std::uint64_t key : order) {
        const VfxParticle& p = vfx.smoke[key & 0xffffffffu];
        draw(out.smoke, out.smoke_points, p, particle_now(p));
    }
    for (const VfxBeam& beam : vfx.beams)
        draw_beam(out.glow, beam, camera);
    for (const auto& [id, trail] : vfx.trails)
        draw_trail(trail.style.blend ? out.smoke : out.glow, trail, camera);
}

eng::Mesh placeholder_effect_mesh() {
    eng::Mesh mesh;
    mesh.positions.assign(3, glm::vec3(0.0f));
    mesh.normals.assign(3, up_normal);
    mesh.uv0.assign(3, glm::vec2(0.0f));
    mesh.colors.assign(3, glm::vec4(0.0f));
    mesh.indices = {0, 1, 2};
    mesh.usage = eng::MeshUsage::Dynamic;
    return mesh;
}

namespace {

// The mesh takes the batch's values; the batch keeps the mesh's old storage, emptied.
template <class T>
void hand_over(std::vector<T>& batch, std::vector<T>& mesh) {
    std::swap(mesh, batch);
    batch.clear();
}

// Everything of a mesh the effect layers do not fill, cleared.
void finish_effect_mesh(eng::Mesh& mesh, eng::MeshTopology topology) {
    if (topology == eng::MeshTopology::Points) {
        mesh.uv0.clear();
        mesh.indices.clear();
    } else {
        mesh.tangents.clear();
    }
    mesh.joints.clear();
    mesh.weights.clear();
    mesh.usage = eng::MeshUsage::Dynamic;
    mesh.topology = topology;
}

} // namespace

void write_effect_mesh(SpriteBatch&& batch, eng::Mesh& mesh) {
    if (batch.indices.empty()) {
        mesh = placeholder_effect_mesh();
        return;
    }
    hand_over(batch.positions, mesh.positions);
    hand_over(batch.normals, mesh.normals);
    hand_over(batch.uvs, mesh.uv0);
    hand_over(batch.colors, mesh.colors);
    hand_over(batch.indices, mesh.indices);
    finish_effect_mesh(mesh, eng::MeshTopology::Triangles);
}

void write_effect_mesh(PointBatch&& batch, eng::Mesh& mesh) {
    if (batch.positions.empty()) {
        mesh = placeholder_effect_mesh();
        return;
    }
    hand_over(batch.positions, mesh.positions);
    hand_over(batch.sprites, mesh.normals);
    hand_over(batch.rects, mesh.tangents);
    hand_over(batch.colors, mesh.colors);
    finish_effect_mesh(mesh, eng::MeshTopology::Points);
}

} // namespace ew

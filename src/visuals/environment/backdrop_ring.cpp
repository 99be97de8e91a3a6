/*
 * Builds the distant mountains as one polar grid of vertices and puts them into the level. The
 * theme gives a shape and the board's half sizes give the radii; the height function turns both
 * into a coloured mesh, which is then cut into pieces. Only spawn_backdrop_ring touches the world:
 * it stores the pieces as assets and hangs them under a single entity.
 */
#include "visuals/environment/backdrop_ring.hpp"
#include "visuals/environment/level_scenery.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include <glm/vec3.hpp>

#include "battle/map_layout.hpp"
#include "eng/assets/assets.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/mesh_ops.hpp"
#include "eng/render/render_components.hpp"
#include "eng/transform/transform.hpp"
#include "ew/terrain/value_noise.hpp"

namespace ew {

namespace {

float smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

float clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

glm::vec3 linear_rgb(Srgba c) {
    const eng::Color l = eng::Color::srgb(c.r, c.g, c.b, c.a);
    return glm::vec3(l.r, l.g, l.b);
}

} // namespace

// A snow line of 2 lies at twice the peak height, out of the slopes' reach while the noise stays
// within 0 to 1, so those themes show no snow. An unlisted theme gets the last line.
RingShape ring_shape(std::string_view theme) {
    if (theme == "hell" || theme == "void" || theme == "volcano" || theme == "crystal")
        return {2.0f, 1.0f, 19.0f};
    if (theme == "frost")
        return {0.4f, 0.8f, 20.0f};
    if (theme == "storm")
        return {0.55f, 0.95f, 22.0f};
    if (theme == "desert" || theme == "canyon")
        return {2.0f, 0.3f, 9.0f};
    if (theme == "verdant" || theme == "graveyard")
        return {0.75f, 0.7f, 17.0f};
    return {2.0f, 0.6f, 13.0f};
}

// For hx 20, hz 12 and a liquid this gives apron 29, mountains 61, outer 151 and inner 20. The
// inner radius follows the shorter side, so on a long board the first rings run beneath its ends.
RingRadii ring_radii(float hx, float hz, bool has_liquid) {
    RingRadii r;
    r.apron_start = std::max(hx, hz) + 9.0f;
    r.mountain_start = r.apron_start + (has_liquid ? 32.0f : 10.0f);
    // ring_height divides by the same 90, so the two must change together.
    r.outer = r.mountain_start + 90.0f;
    r.inner = std::min(hx, hz) + 8.0f;
    return r;
}

// Rise and peak are both zero at mountain_start, so the slopes meet the apron without a step. r
// must be the distance of (x, z) from the centre, as r alone decides how far into the mountains a
// point lies.
float ring_height(float x, float z, float r, const RingRadii& radii, const RingShape& shape) {
    using terrain::world_fbm;
    const float base = world_fbm(0.08f * x, 0.08f * z, 2, 901) * 0.6f - 2.8f;
    if (r < radii.mountain_start)
        return base;
    const float u = clamp01((r - radii.mountain_start) / 90.0f);
    // In world units past mountain_start, the foothills are full at 13.5, the peaks grow from 4.5
    // to 31.5, and from 67.5 to 90 all that was added sinks to 0.4 of itself.
    const float rise = smooth(clamp01(u / 0.15f));
    const float peak = shape.peak_height * smooth(clamp01((u - 0.05f) / 0.3f));
    const float fade = 1.0f - 0.6f * smooth(clamp01(4.0f * (u - 0.75f)));
    const float bumps = world_fbm(0.035f * x + 7.0f, 0.035f * z, 3, 903);
    const float broad = world_fbm(0.012f * x, 0.012f * z, 4, 907);
    const float crest = world_fbm(0.035f * x + 3.0f, 0.035f * z, 4, 911);
    // Folds the noise so that 0.5 becomes a crest of 1, while 0 and 1 both become valleys of 0.
    // Noise outside 0 to 1 could make the base negative, and its power of 1.5 would be NaN.
    const float ridge = std::pow(1.0f - std::fabs(2.0f * crest - 1.0f), 1.5f);
    const float b = shape.ridge_share;
    return base + (5.0f * bumps * rise + ((ridge * b + broad * (1.0f - b)) * 0.65f + 0.35f) * peak) * fade;
}

eng::Mesh backdrop_ring_mesh(float hx, float hz, const terrain::ThemePalette& palette,
                             std::string_view theme) {
    const RingShape shape = ring_shape(theme);
    const RingRadii radii = ring_radii(hx, hz, palette.liquid.has_value());
    const glm::vec3 low = linear_rgb(palette.ground_dark) * 0.75f;
    const glm::vec3 mid = (linear_rgb(palette.ground) * 0.65f + linear_rgb(palette.rock) * 0.35f) * 0.85f;
    const glm::vec3 high = linear_rgb(palette.rock) * 0.8f;
    const glm::vec3 sky = linear_rgb(palette.sky_color);
    const glm::vec3 snow_colour(0.86f, 0.9f, 0.95f);
    const float n = shape.peak_height;

    eng::Mesh mesh;
    mesh.positions.reserve(ring_count * ring_vertex_count);
    mesh.colors.reserve(ring_count * ring_vertex_count);
    for (int i = 0; i < ring_count; ++i) {
        const float s = static_cast<float>(i) / 40.0f;
        // Squaring s packs the rings near the board: from 20 to 151 the first step is about 0.08
        // wide, the last about 6.5.
        const float r = radii.inner + (radii.outer - radii.inner) * (s * s);
        for (int k = 0; k < ring_vertex_count; ++k) {
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / 220.0f;
            const float x = r * std::cos(a);
            const float z = r * std::sin(a);
            const float height = ring_height(x, z, r, radii, shape);
            mesh.positions.emplace_back(x, height, z);

            const float t = terrain::world_fbm(0.1f * x, 0.1f * z, 2, 913);
            const float e = height + 2.8f;
            glm::vec3 from = mid;
            glm::vec3 to = high;
            float w = clamp01((e / n - 0.05f) / 0.35f);
            if (height < 0.0f) {
                from = low;
                to = mid;
                w = clamp01(e / 2.8f);
            }
            const float bright = (0.8f + 0.45f * smooth(clamp01(e / (0.8f * n + 2.8f)))) * (0.85f + 0.3f * t);
            // The noise moves the snow line by up to 0.05 of the peak height, so its edge is
            // uneven. For frost with t at 0.5, snow begins at e = 8 and is full at 9.6.
            const float snow = smooth(clamp01((e / n + (t - 0.5f) * 0.1f - shape.snow_line) / 0.08f));
            // Haze holds at 0.08 up to apron_start, then grows to 0.5 at the outer edge.
            const float haze =
                0.08f + 0.42f * smooth(clamp01((r - radii.apron_start) / (radii.outer - radii.apron_start)));
            const glm::vec3 ground = bright * (from + (to - from) * smooth(w));
            const glm::vec3 rgb = (snow * snow_colour + (1.0f - snow) * ground) * (1.0f - haze) + sky * haze;
            mesh.colors.emplace_back(rgb, 1.0f);
        }
    }
    mesh.indices.reserve(40 * 220 * 6);
    for (std::uint32_t i = 0; i < 40; ++i) {
        for (std::uint32_t k = 0; k < 220; ++k) {
            // a + 221 is the same column one ring out. This winding turns the faces upwards, which
            // the material's back-face culling needs. The repeated last column spares the indices
            // from wrapping round.
            const std::uint32_t a = 221 * i + k;
            mesh.indices.insert(mesh.indices.end(), {a, a + 222, a + 221, a, a + 1, a + 222});
        }
    }
    mesh.uv0.assign(mesh.positions.size(), glm::vec2(0.0f));
    eng::compute_smooth_normals(mesh);
    return mesh;
}

eng::StandardMaterial backdrop_ring_material() {
    eng::StandardMaterial m;
    m.base_color = eng::Color::white();
    m.emissive = eng::Color::black();
    m.perceptual_roughness = 1.0f;
    m.metallic = 0.0f;
    m.reflectance = 0.1f;
    m.cull_mode = eng::FaceCull::Back;
    m.fog_enabled = false;
    return m;
}

// Needs the full grid with normals and colours filled in, because the copying checks no sizes.
std::vector<eng::Mesh> backdrop_ring_sectors(const eng::Mesh& ring) {
    constexpr std::uint32_t columns = ring_sector_columns + 1;
    constexpr std::uint32_t rings = ring_band_steps + 1;
    std::vector<eng::Mesh> pieces;
    pieces.reserve(static_cast<std::size_t>(ring_band_count) * ring_sector_count);
    for (int band = 0; band < ring_band_count; ++band) {
        for (int s = 0; s < ring_sector_count; ++s) {
            eng::Mesh& piece = pieces.emplace_back();
            piece.positions.reserve(rings * columns);
            piece.normals.reserve(rings * columns);
            piece.colors.reserve(rings * columns);
            for (int i = band * ring_band_steps; i <= (band + 1) * ring_band_steps; ++i) {
                // Band 1, sector 2 begins on ring 10 at 221 * 10 + 22 = 2232. The very last row
                // begins at 9049 and its 12 vertices end at 9061, exactly the grid's size.
                const auto first =
                    static_cast<std::ptrdiff_t>(ring_vertex_count * i + ring_sector_columns * s);
                const auto copy = [&](const auto& from, auto& to) {
                    to.insert(to.end(), from.begin() + first, from.begin() + first + columns);
                };
                copy(ring.positions, piece.positions);
                copy(ring.normals, piece.normals);
                copy(ring.colors, piece.colors);
            }
            piece.uv0.assign(piece.positions.size(), glm::vec2(0.0f));
            piece.indices.reserve(static_cast<std::size_t>(ring_band_steps) * ring_sector_columns * 6);
            for (std::uint32_t i = 0; i + 1 < rings; ++i) {
                for (std::uint32_t k = 0; k < ring_sector_columns; ++k) {
                    const std::uint32_t a = columns * i + k;
                    piece.indices.insert(piece.indices.end(),
                                         {a, a + columns + 1, a + columns, a, a + 1, a + columns + 1});
                }
            }
        }
    }
    return pieces;
}

void spawn_backdrop_ring(eng::World& world, float hx, float hz, const terrain::ThemePalette& palette,
                         std::string_view theme) {
    AssetList& listed = scenery_assets(world);
    const auto material = add_listed(world.resource<eng::Assets<eng::StandardMaterial>>(), listed.materials,
                                     backdrop_ring_material());
    // One entity of the level holds the pieces, so the board's clearing takes them all.
    const eng::Entity ring = world.spawn(eng::Transform::identity(), BackdropRing{}, MapTile{});
    for (eng::Mesh& piece : backdrop_ring_sectors(backdrop_ring_mesh(hx, hz, palette, theme))) {
        const auto mesh =
            add_listed(world.resource<eng::Assets<eng::Mesh>>(), listed.meshes, std::move(piece));
        const eng::Entity drawn = world.spawn(eng::Mesh3d{mesh}, eng::MeshMaterial3d{material},
                                              eng::Transform::identity(), eng::NotShadowCaster{});
        // The pieces carry no MapTile themselves; this link is what ties them to the entity that
        // does.
        eng::set_parent(world, drawn, ring);
    }
}

} // namespace ew

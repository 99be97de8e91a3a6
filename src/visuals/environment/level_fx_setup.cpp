/*
 * Places a level's special spots and returns them as the LevelFx that the level ambience animates.
 * build_level_fx reads the level's modifiers and waves: shrines become positions only, ground
 * patches and graves are also spawned as meshes, and for a flood just the mesh and material are
 * prepared, as its tiles come later with the flood events. A patch takes its outline from
 * patch_quad and its picture from patch_texel; a grave goes from grave_spots through
 * point_along_path to grave_transform. Each asset made here is also entered in the list that
 * scenery_assets returns.
 */
#include "visuals/environment/level_fx_setup.hpp"
#include "visuals/environment/level_scenery.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "battle/board_geometry.hpp"
#include "eng/assets/assets.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/mesh_ops.hpp"
#include "eng/render/primitives.hpp"
#include "eng/render/render_components.hpp"
#include "eng/render/tangents.hpp"
#include "ew/core/angles.hpp"
#include "ew/terrain/value_noise.hpp"
#include "visuals/environment/shortest_turn.hpp"

namespace ew {

namespace {

// Takes signed coordinates so that callers can ask for a neighbour off the board, such as x = -1,
// and get false. Kinds 1 to 3 count as path.
bool is_path_kind(const MapGrid& grid, std::int64_t x, std::int64_t z) {
    if (x < 0 || z < 0 || static_cast<std::uint64_t>(x) >= grid.width ||
        static_cast<std::uint64_t>(z) >= grid.depth)
        return false;
    const std::uint8_t kind = grid.cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(z)];
    return kind >= 1 && kind <= 3;
}

// Only the upper end is capped, so callers must pass no negative value; both clamp at 0 first, as
// a negative float has no defined conversion to an unsigned byte.
std::uint8_t texel_byte(float c) {
    return static_cast<std::uint8_t>(std::min(std::round(c * 255.0f), 255.0f));
}

// The exponent is 1 / 2.2: it encodes a linear value for the sRGB texture format, so 0.045 becomes
// 62. Alpha skips this step because that format stores it linearly.
std::uint8_t colour_byte(float c) {
    return texel_byte(std::pow(std::max(0.0f, c), 0.45454544f));
}

[[noreturn]] void stop(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}

eng::StandardMaterial patch_material(eng::Handle<eng::Image> texture, bool slow) {
    eng::StandardMaterial m;
    m.base_color = eng::Color::white();
    m.base_color_texture = eng::ImageRef(texture);
    m.perceptual_roughness = slow ? 0.18f : 0.04f;
    m.reflectance = slow ? 0.35f : 0.8f;
    m.alpha_mode = eng::AlphaMode::Blend;
    return m;
}

eng::Mesh patch_mesh(const MapGrid& grid, const std::vector<sim::Cell>& cells) {
    eng::Mesh mesh;
    for (const sim::Cell& cell : cells) {
        const PatchQuad quad = patch_quad(grid, cell);
        const auto i = static_cast<std::uint32_t>(mesh.positions.size());
        for (std::size_t k = 0; k < 4; ++k) {
            mesh.positions.push_back(quad.corners[k]);
            mesh.normals.emplace_back(0.0f, 1.0f, 0.0f);
            mesh.uv0.push_back(quad.uv[k]);
        }
        // Swapping the axes in patch_quad mirrors the corner order, so these triangles run the
        // other way round. Otherwise the quads along x would face down.
        if (quad.along_x)
            mesh.indices.insert(mesh.indices.end(), {i, i + 2, i + 1, i, i + 3, i + 2});
        else
            mesh.indices.insert(mesh.indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
    }
    return mesh;
}

} // namespace

std::vector<CellPoint> cell_world_points(const std::vector<sim::Cell>& cells, const MapGrid& grid) {
    std::vector<CellPoint> out;
    out.reserve(cells.size());
    for (const sim::Cell& cell : cells) {
        const glm::vec2 c = cell_centre(grid, cell);
        out.push_back({cell.x, cell.y, glm::vec3(c.x, board_height, c.y)});
    }
    return out;
}

std::vector<GraveSpot> grave_spots(const sim::LevelConfig& level, std::size_t path_count) {
    std::vector<GraveSpot> spots;
    if (path_count == 0)
        return spots; // nothing to stand beside: "the last path" does not exist
    // Waves that reuse a place share one grave: on the same path 0.500 and 0.505 count as one.
    auto add = [&](std::uint64_t path, float at) {
        for (const GraveSpot& s : spots)
            if (s.path == path && std::fabs(s.spawn_at - at) < 0.01f)
                return;
        spots.push_back({path, at});
    };
    for (const sim::WaveConfig& wave : level.waves) {
        for (const sim::WaveEnemyGroup& group : wave.groups) {
            if (!group.spawn_at)
                continue;
            if (group.path) {
                // A path number past the end means the last path: with two paths, 5 becomes 1.
                add(std::min<std::uint64_t>(*group.path, path_count - 1), *group.spawn_at);
            } else {
                for (std::uint64_t p = 0; p < path_count; ++p)
                    add(p, *group.spawn_at);
            }
        }
    }
    return spots;
}

float path_length(const std::vector<glm::vec3>& path) {
    float total = 0.0f;
    for (std::size_t i = 1; i < path.size(); ++i)
        total += glm::length(path[i] - path[i - 1]);
    return total;
}

PathPoint point_along_path(const std::vector<glm::vec3>& path, float distance) {
    if (path.empty())
        return {};
    if (path.size() == 1)
        return {path.front(), glm::vec3(1.0f, 0.0f, 0.0f)};
    // Uses up the distance segment by segment. With segments of 4 and 6, a distance of 7 leaves 3
    // after the first and ends 3 into the second; beyond the end it gives the last point and the
    // last segment's direction.
    float left = distance;
    glm::vec3 direction(1.0f, 0.0f, 0.0f);
    for (std::size_t i = 1; i < path.size(); ++i) {
        const glm::vec3 segment = path[i] - path[i - 1];
        const float length = glm::length(segment);
        direction = length > 0.0f ? segment / length : glm::vec3(1.0f, 0.0f, 0.0f);
        if (length == 0.0f || length >= left)
            return {path[i - 1] + direction * left, direction};
        left -= length;
    }
    return {path.back(), direction};
}

// (-d.z, d.x) is the path direction turned by a right angle, so the grave lies 0.22 of a cell
// beside the centre line: on a path along +x it moves towards +z. The mesh's long side runs along
// z, which the rotation lines up with the path.
eng::Transform grave_transform(const PathPoint& at, float cell_size) {
    const glm::vec3 d = at.direction;
    eng::Transform t;
    t.translation =
        glm::vec3(at.point.x - d.z * 0.22f * cell_size, 0.19f, at.point.z + d.x * 0.22f * cell_size);
    t.rotation = turn_from_z(d);
    t.scale = glm::vec3(0.42f * cell_size);
    return t;
}

// Changes lightness while keeping the hue: converts linear RGB to Oklab, moves only its lightness,
// clamped to 0 to 1, and converts back. Alpha passes through; the resulting channels are not
// clamped.
eng::Color shift_lightness(eng::Color c, float amount) {
    const float l = std::cbrt(0.4122214708f * c.r + 0.5363325363f * c.g + 0.0514459929f * c.b);
    const float m = std::cbrt(0.2119034982f * c.r + 0.6806995451f * c.g + 0.1073969566f * c.b);
    const float s = std::cbrt(0.0883024619f * c.r + 0.2817188376f * c.g + 0.6299787005f * c.b);
    float lightness = 0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s;
    const float a = 1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s;
    const float b = 0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s;
    lightness = std::clamp(lightness + amount, 0.0f, 1.0f);
    const float l2 = lightness + 0.3963377774f * a + 0.2158037573f * b;
    const float m2 = lightness - 0.1055613458f * a - 0.0638541728f * b;
    const float s2 = lightness - 0.0894841775f * a - 1.2914855480f * b;
    const float l3 = l2 * l2 * l2;
    const float m3 = m2 * m2 * m2;
    const float s3 = s2 * s2 * s2;
    return eng::Color::linear(4.0767416621f * l3 - 3.3077115913f * m3 + 0.2309699292f * s3,
                              -1.2684380046f * l3 + 2.6097574011f * m3 - 0.3413193965f * s3,
                              -0.0041960863f * l3 - 0.7034186147f * m3 + 1.7076147010f * s3, c.a);
}

// Rotates before it translates, so a part turns about its own centre. The colour goes into the
// vertices, which lets the differently coloured parts share one white material.
eng::Mesh colored_box_part(glm::vec3 size, glm::vec3 translation, glm::quat rotation, eng::Color colour) {
    eng::Mesh mesh = eng::cuboid_mesh(size);
    eng::transform_mesh(mesh, glm::translate(glm::mat4(1.0f), translation) * glm::mat4_cast(rotation));
    mesh.colors.assign(mesh.positions.size(), colour.to_vec4());
    return mesh;
}

// A dark floor, four kerb stones and a slab lying tilted to one side, merged into one mesh so that
// a grave is a single entity.
eng::Mesh grave_mesh() {
    const eng::Color stone = eng::Color::srgb(0.42f, 0.41f, 0.4f);
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    // glm's quaternion constructor takes w first.
    eng::Mesh mesh = colored_box_part({0.7f, 0.02f, 1.1f}, {0.0f, 0.005f, 0.0f}, none,
                                      eng::Color::srgb(0.02f, 0.02f, 0.025f));
    const eng::Mesh parts[] = {
        colored_box_part({0.14f, 0.12f, 1.34f}, {-0.42f, 0.04f, 0.0f}, none, stone),
        colored_box_part({0.14f, 0.12f, 1.34f}, {0.42f, 0.04f, 0.0f},
                         glm::quat(0.99995f, 0.0f, 0.0099998f, 0.0f), shift_lightness(stone, -0.04f)),
        colored_box_part({0.7f, 0.12f, 0.14f}, {0.0f, 0.04f, -0.6f}, none, shift_lightness(stone, -0.02f)),
        colored_box_part({0.7f, 0.12f, 0.14f}, {0.0f, 0.04f, 0.6f},
                         glm::quat(0.999888f, 0.0f, -0.0149994f, 0.0f), stone),
        colored_box_part({0.62f, 0.08f, 1.0f}, {0.82f, 0.14f, 0.12f},
                         glm::quat(0.975092f, 0.024296f, 0.172405f, 0.137412f),
                         shift_lightness(stone, 0.03f)),
    };
    // Merging needs matching vertex attributes, which holds because all the parts come from
    // colored_box_part.
    for (const eng::Mesh& part : parts)
        if (!eng::merge_mesh(mesh, part).ok())
            stop("grave parts share attributes");
    return mesh;
}

PatchQuad patch_quad(const MapGrid& grid, sim::Cell cell) {
    const auto x = static_cast<std::int64_t>(cell.x);
    const auto z = static_cast<std::int64_t>(cell.y);
    // Path neighbours decide the direction: only neighbours along x alone make the quad run along
    // x. With neighbours on both axes, a corner or crossing, it shrinks to 0.8 in both directions;
    // otherwise it keeps its full length, so consecutive cells meet, and narrows to 0.85.
    const bool across = is_path_kind(grid, x - 1, z) || is_path_kind(grid, x + 1, z);
    const bool along = is_path_kind(grid, x, z - 1) || is_path_kind(grid, x, z + 1);
    const float r = grid.cell_size / 2.0f;
    PatchQuad quad;
    quad.half_along = (across && along) ? 0.8f * r : r;
    quad.half_across = (across && along) ? 0.8f * r : 0.85f * r;
    quad.along_x = across && !along;
    const glm::vec2 centre = cell_centre(grid, cell);
    const float on_axis = quad.along_x ? centre.x : centre.y;
    // Ties v to the world position so the texture runs on across cells. With a cell size of 2,
    // centres at 3 and 5 give s of 0.75 and 1.25; a full-length quad spans 0.5, so the first ends
    // at 1.25 where the next begins.
    const float s = 0.5f * on_axis / grid.cell_size;
    constexpr float qs[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
    constexpr float ps[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
    for (std::size_t k = 0; k < 4; ++k) {
        const float along_offset = qs[k] * quad.half_along;
        const float across_offset = ps[k] * quad.half_across;
        quad.corners[k] = quad.along_x ? glm::vec3(centre.x + along_offset, 0.192f, centre.y + across_offset)
                                       : glm::vec3(centre.x + across_offset, 0.192f, centre.y + along_offset);
        quad.uv[k] = glm::vec2((ps[k] + 1.0f) * 0.5f, (qs[k] + 1.0f) * 0.25f + s);
    }
    return quad;
}

std::array<std::uint8_t, 4> patch_texel(float u, float v, bool slow) {
    using terrain::world_fbm;
    // Walks the noise round a circle as v goes from 0 to 1, so both ends meet and the texture
    // repeats along the path without a seam.
    const float theta = kTwoPi * v;
    const float ct = std::cos(theta);
    const float st = std::sin(theta);
    const float n = world_fbm(3.0f * u + 1.5f * ct, 1.5f * st, 3, slow ? 501u : 503u);
    // Opacity by distance from the sides: 2 * min(u, 1 - u) is 0 at an edge and 1 in the middle,
    // and the noise makes the border ragged. With n = 0.5, u = 0.1 gives 0, 0.2 gives 0.3 and 0.5
    // gives 1.
    const float mask = std::clamp(4.0f * (2.0f * std::min(u, 1.0f - u) - 0.1f - 0.45f * n), 0.0f, 1.0f);
    float r = 0.0f, g = 0.0f, b = 0.0f, alpha = 0.0f;
    if (slow) {
        const float k = 0.75f + 0.35f * world_fbm(12.0f * u + 6.0f * ct, 6.0f * st, 2, 505);
        r = 0.045f * k;
        g = 0.034f * k;
        b = 0.022f * k;
        alpha = 0.94f * mask;
    } else {
        const float a = world_fbm(5.0f * u + 2.5f * ct, 2.5f * st, 2, 507);
        const float bb = world_fbm(9.0f * u + 4.0f * ct, 4.0f * st, 2, 509);
        // Keeping only noise values close to 0.5 picks out thin contour lines, drawn as pale
        // cracks: 0.51 is a crack, 0.53 is not.
        if (std::fabs(a - 0.5f) < 0.025f) {
            r = 0.85f;
            g = 0.93f;
            b = 1.0f;
            alpha = 0.9f * mask;
        } else {
            r = 0.12f + 0.3f * bb;
            g = 0.22f + 0.3f * bb;
            b = 0.34f + 0.25f * bb;
            alpha = (0.72f + 0.2f * bb) * mask;
        }
    }
    return {colour_byte(r), colour_byte(g), colour_byte(b), texel_byte(std::max(0.0f, alpha))};
}

eng::Image patch_texture(bool slow) {
    eng::Image image;
    image.width = patch_texture_size;
    image.height = patch_texture_size;
    image.format = eng::ImageFormat::Rgba8Srgb;
    image.pixels.reserve(patch_texture_size * patch_texture_size * 4);
    for (std::uint32_t i = 0; i < patch_texture_size; ++i) {
        for (std::uint32_t j = 0; j < patch_texture_size; ++j) {
            const auto texel =
                patch_texel(static_cast<float>(j) / 128.0f, static_cast<float>(i) / 128.0f, slow);
            image.pixels.insert(image.pixels.end(), texel.begin(), texel.end());
        }
    }
    // v runs past 1 in patch_quad and must repeat. u stays within 0 to 1 and is clamped, so
    // filtering does not mix the two sides.
    image.sampler.address_u = eng::AddressMode::ClampToEdge;
    image.sampler.address_v = eng::AddressMode::Repeat;
    image.sampler.address_w = eng::AddressMode::ClampToEdge;
    image.sampler.mag_filter = eng::FilterMode::Linear;
    image.sampler.min_filter = eng::FilterMode::Linear;
    image.sampler.mipmap_filter = eng::FilterMode::Nearest;
    image.sampler.anisotropy = 1.0f;
    image.sampler.lod_min = 0.0f;
    image.sampler.lod_max = 32.0f;
    return image;
}

eng::Color flood_colour(const terrain::ThemePalette& palette) {
    if (palette.liquid)
        return eng::Color::srgb(palette.liquid->color.r, palette.liquid->color.g, palette.liquid->color.b,
                                palette.liquid->color.a);
    return eng::Color::srgb(0.12f, 0.33f, 0.35f, 0.82f);
}

LevelFx build_level_fx(eng::World& world, const sim::LevelConfig& level, const MapGrid& grid,
                       const terrain::ThemePalette& palette, std::string_view theme) {
    auto& meshes = world.resource<eng::Assets<eng::Mesh>>();
    auto& materials = world.resource<eng::Assets<eng::StandardMaterial>>();
    auto& images = world.resource<eng::Assets<eng::Image>>();
    AssetList& listed = scenery_assets(world);
    LevelFx fx;
    fx.theme = std::string(theme);
    const eng::Color accent = eng::Color::srgb(palette.accent.r, palette.accent.g, palette.accent.b);
    fx.color = glm::vec4(accent.r, accent.g, accent.b, 1.0f);
    fx.cell_size = grid.cell_size;

    const auto has = [&](std::size_t tag) {
        return std::any_of(level.modifiers.begin(), level.modifiers.end(),
                           [&](const sim::LevelModifier& m) { return m.kind.tag() == tag; });
    };
    // Tag 2 is the shrine modifier; without it the grid's shrine cells get no effects.
    if (has(2))
        for (const CellPoint& p : cell_world_points(grid.shrines, grid))
            fx.shrine_fx.push_back({p.x, p.z, p.point});

    for (const sim::LevelModifier& modifier : level.modifiers) {
        const auto* patch = std::get_if<sim::ModifierKind::Terrain>(&modifier.kind.value);
        if (patch == nullptr)
            continue;
        const bool slow = patch->speed_mult < 1.0f;
        const auto texture = add_listed(images, listed.images, patch_texture(slow));
        const auto material = add_listed(materials, listed.materials, patch_material(texture, slow));
        eng::Mesh mesh = patch_mesh(grid, patch->cells);
        if (!mesh.positions.empty()) {
            (void)eng::generate_tangents(mesh);
            // The vertices are already in world coordinates, hence the identity transform.
            world.spawn(eng::Mesh3d{add_listed(meshes, listed.meshes, std::move(mesh))},
                        eng::MeshMaterial3d{material}, eng::Transform::identity(), eng::NotShadowCaster{},
                        MapTile{});
        }
        for (const CellPoint& p : cell_world_points(patch->cells, grid))
            fx.patch_fx.push_back({p.point, slow});
    }

    const std::vector<GraveSpot> spots = grave_spots(level, grid.paths.size());
    if (!spots.empty()) {
        const auto mesh = add_listed(meshes, listed.meshes, grave_mesh());
        eng::StandardMaterial stone;
        stone.base_color = eng::Color::white();
        stone.perceptual_roughness = 0.9f;
        stone.reflectance = 0.5f;
        const auto material = add_listed(materials, listed.materials, std::move(stone));
        for (const GraveSpot& spot : spots) {
            const std::vector<glm::vec3>& path = grid.paths[spot.path];
            // spawn_at is a fraction of the path: 0.5 of a length of 40 is 20. The cap at 0.95
            // keeps the grave off the path's end.
            const float d = std::clamp(spot.spawn_at, 0.0f, 0.95f) * path_length(path);
            const eng::Transform at = grave_transform(point_along_path(path, d), grid.cell_size);
            world.spawn(eng::Mesh3d{mesh}, eng::MeshMaterial3d{material}, at, MapTile{});
            // Path and distance are kept because enemy_spawned matches an enemy to its grave by
            // them.
            fx.grave_fx.push_back({spot.path, d, at.translation});
        }
    }

    if (has(4)) {
        // Slightly larger than the cell, so neighbouring tiles overlap instead of leaving a gap.
        eng::Mesh plane = eng::plane_mesh(glm::vec2(1.02f * grid.cell_size));
        if (!eng::generate_tangents(plane).ok())
            stop("plane tangents");
        fx.flood_mesh = add_listed(meshes, listed.meshes, std::move(plane));
        eng::StandardMaterial water;
        water.base_color = flood_colour(palette);
        water.perceptual_roughness = 0.06f;
        water.reflectance = 0.6f;
        water.alpha_mode = eng::AlphaMode::Blend;
        fx.flood_material = add_listed(materials, listed.materials, std::move(water));
    }
    return fx;
}

} // namespace ew

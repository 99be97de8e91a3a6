#include "visuals/decor/prop_detail.hpp"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "eng/render/mesh_simplify.hpp"

namespace ew::decor {

namespace {

// Cells across the bounding sphere's width of the seen copies, roughest first.
constexpr float kCellsAcross[] = {12.0f, 24.0f, 48.0f};
// The lines one cell of a seen copy may span: merging moves a vertex by under half a cell, well
// under a pixel, and the sphere around a prop's box is wider than the prop itself.
constexpr float kCellLines = 1.5f;
// The image height the copies are judged at: the battle's usual 720 lines.
constexpr float kImageLines = 720.0f;

// The triangle corners' vertex indices, indexed or not.
std::vector<std::uint32_t> corner_indices(const eng::Mesh& mesh) {
    if (mesh.indexed())
        return mesh.indices;
    std::vector<std::uint32_t> out(mesh.positions.size());
    for (std::uint32_t i = 0; i < out.size(); ++i)
        out[i] = i;
    return out;
}

// Three vertices a face: its own normal, its corners' mean colour, their uv0 as they are.
eng::Mesh refaceted(const eng::Mesh& mesh) {
    const std::vector<std::uint32_t> corners = corner_indices(mesh);
    const bool coloured = mesh.colors.size() == mesh.positions.size();
    const bool mapped = mesh.uv0.size() == mesh.positions.size();
    eng::Mesh out;
    out.usage = mesh.usage;
    for (std::size_t t = 0; t + 2 < corners.size(); t += 3) {
        const std::uint32_t v[3] = {corners[t], corners[t + 1], corners[t + 2]};
        const glm::vec3 p[3] = {mesh.positions[v[0]], mesh.positions[v[1]], mesh.positions[v[2]]};
        const glm::vec3 face = glm::cross(p[1] - p[0], p[2] - p[0]);
        const float length = glm::length(face);
        const glm::vec3 normal = length > 0.0f ? face / length : glm::vec3(0.0f, 1.0f, 0.0f);
        const glm::vec4 colour =
            coloured ? (mesh.colors[v[0]] + mesh.colors[v[1]] + mesh.colors[v[2]]) / 3.0f : glm::vec4(1.0f);
        for (int k = 0; k < 3; ++k) {
            out.indices.push_back(static_cast<std::uint32_t>(out.positions.size()));
            out.positions.push_back(p[k]);
            out.normals.push_back(normal);
            if (coloured)
                out.colors.push_back(colour);
            if (mapped)
                out.uv0.push_back(mesh.uv0[v[k]]);
        }
    }
    return out;
}

// A copy may lose at most this share of the surface: merging collapses what is thinner than a
// cell (a bare tree's twigs), and a twig or its shadow vanishing is seen even when small.
constexpr float kKeptArea = 0.9f;

// Extents over the shadow copy's cell, roughest first: a shadow shows no facet, but does show
// a branch.
constexpr float kShadowCellsAcross[] = {10.0f, 14.0f, 20.0f};

} // namespace

float surface_area(const eng::Mesh& mesh) {
    const std::vector<std::uint32_t> corners = corner_indices(mesh);
    float area = 0.0f;
    for (std::size_t t = 0; t + 2 < corners.size(); t += 3) {
        const glm::vec3 a = mesh.positions[corners[t]];
        area += 0.5f * glm::length(glm::cross(mesh.positions[corners[t + 1]] - a,
                                              mesh.positions[corners[t + 2]] - a));
    }
    return area;
}

std::vector<DetailStep> seen_detail_steps(float radius, float image_lines, float pixels) {
    std::vector<DetailStep> steps;
    if (!(radius > 0.0f) || !(image_lines > 0.0f))
        return steps;
    // A cell of 2r / n units covers `pixels` pixels when the sphere is n × pixels lines tall.
    for (const float across : kCellsAcross)
        steps.push_back(DetailStep{2.0f * radius / across, across * pixels / image_lines});
    return steps;
}

std::vector<float> shadow_detail_cells(const eng::Mesh& mesh) {
    const eng::Aabb box = eng::compute_aabb(mesh);
    const glm::vec3 extent = box.max - box.min;
    const float largest = std::max({extent.x, extent.y, extent.z});
    std::vector<float> cells;
    if (largest > 0.0f)
        for (const float across : kShadowCellsAcross)
            cells.push_back(largest / across);
    return cells;
}

bool faceted(const eng::Mesh& mesh) {
    if (!mesh.indexed())
        return true;
    std::vector<bool> used(mesh.positions.size(), false);
    for (const std::uint32_t i : mesh.indices) {
        if (i >= used.size() || used[i])
            return false;
        used[i] = true;
    }
    return true;
}

eng::Mesh lighter_copy(const eng::Mesh& mesh, float cell) {
    eng::Mesh merged = eng::cluster_simplify(mesh, cell);
    return faceted(mesh) && merged.corner_count() > 0 ? refaceted(merged) : merged;
}

float built_copy_below(float radius, float error) {
    if (!(error > 0.0f))
        return std::numeric_limits<float>::infinity();
    // Straying by `error` covers kCellLines lines while the sphere is 2r / error × that tall.
    return 2.0f * radius * kCellLines / (error * kImageLines);
}

eng::MeshDetailLevels prop_detail_levels(const eng::Mesh& full, bool casts, eng::Assets<eng::Mesh>& meshes,
                                         std::vector<eng::Handle<eng::Mesh>>& listed,
                                         std::optional<BuiltCopy> built) {
    eng::MeshDetailLevels levels;
    const auto add = [&](eng::Mesh mesh) {
        const eng::Handle<eng::Mesh> h = meshes.add(std::move(mesh));
        listed.push_back(h);
        return h;
    };
    const auto saves = [](std::size_t light, std::size_t heavy) {
        return light > 0 && light * 5 <= heavy * 4;
    };
    const eng::Aabb box = eng::compute_aabb(full);
    const float radius = glm::length(box.max - box.min) / 2.0f;
    // A built copy is true to the prop by its builder's making; merged copies are made from the
    // lightest true copy and checked against it.
    float finest = std::numeric_limits<float>::infinity();
    std::optional<eng::MeshDetail> built_level;
    if (built && saves(built->mesh.corner_count(), full.corner_count())) {
        finest = built_copy_below(radius, built->error);
        built_level = eng::MeshDetail{{}, finest};
    } else {
        built.reset();
    }
    const eng::Mesh& source = built ? built->mesh : full;
    const float area = surface_area(source);
    const auto worth = [&](const eng::Mesh& light, std::size_t heavy) {
        return saves(light.corner_count(), heavy) && surface_area(light) >= kKeptArea * area;
    };

    // Each copy must be lighter than the next finer one kept, or it is not worth its draw.
    std::size_t finer = source.corner_count();
    std::vector<eng::MeshDetail> seen;
    const std::vector<DetailStep> steps = seen_detail_steps(radius, kImageLines, kCellLines);
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        if (step->below >= finest)
            continue;
        eng::Mesh copy = lighter_copy(source, step->cell);
        if (!worth(copy, finer))
            continue;
        finer = copy.corner_count();
        seen.push_back(eng::MeshDetail{add(std::move(copy)), step->below});
    }
    levels.seen.assign(seen.rbegin(), seen.rend());
    if (casts) {
        for (const float cell : shadow_detail_cells(source)) {
            eng::Mesh shadow = eng::cluster_simplify(source, cell);
            if (!worth(shadow, source.corner_count()))
                continue;
            levels.shadow.push_back(
                eng::MeshDetail{add(std::move(shadow)), std::numeric_limits<float>::infinity()});
            break;
        }
    }
    if (built_level) {
        built_level->mesh = add(std::move(built->mesh));
        levels.seen.push_back(*built_level);
        if (casts && levels.shadow.empty())
            levels.shadow.push_back(
                eng::MeshDetail{built_level->mesh, std::numeric_limits<float>::infinity()});
    }
    return levels;
}

} // namespace ew::decor

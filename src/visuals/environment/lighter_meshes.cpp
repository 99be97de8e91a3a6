#include "visuals/environment/lighter_meshes.hpp"

#include <algorithm>
#include <limits>
#include <unordered_set>
#include <vector>

#include <glm/geometric.hpp>

#include "eng/assets/assets.hpp"
#include "eng/ecs/commands.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/mesh_simplify.hpp"
#include "eng/render/primitives.hpp"
#include "eng/render/render_components.hpp"
#include "visuals/meshgen/glow_materials.hpp"

namespace ew {

eng::MeshDetailLevels glow_sphere_levels(eng::Assets<eng::Mesh>& meshes) {
    // The projected size is measured on the sphere around the mesh's box, √3 times the
    // sphere's own: 0.05, 0.1 and 0.2 are a true 29, 58 and 115 thousandths of the image
    // height, where subdivisions 1, 2 and 3 stray at most 3.8, 1.7 and 1 % of the radius.
    struct Step {
        std::uint32_t subdivisions;
        float below;
    };
    eng::MeshDetailLevels levels;
    for (const Step step : {Step{1, 0.05f}, Step{2, 0.1f}, Step{3, 0.2f}}) {
        auto sphere = eng::icosphere_mesh(1.0f, step.subdivisions);
        if (sphere.ok())
            levels.seen.push_back(eng::MeshDetail{meshes.add(std::move(sphere).value()), step.below});
    }
    return levels;
}

float shadow_copy_cell(const eng::Mesh& mesh) {
    const eng::Aabb box = eng::compute_aabb(mesh);
    const glm::vec3 extent = box.max - box.min;
    return std::max({extent.x, extent.y, extent.z}) / 14.0f;
}

std::vector<SeenCopy> seen_copies(const eng::Mesh& mesh) {
    // The renderer sizes a mesh by the sphere around its box, whose diameter is the box's
    // diagonal: at a share s of 720 lines a pixel spans diagonal / (720 s) of the mesh. A cell of
    // a pixel and a half keeps the outline within about half a pixel, since a cluster's mean
    // stays on its own patch of surface and only a sharp corner or a thin tip is pulled in, by a
    // fraction of the cell. The shares step by √2 since the figures are already lean: at a
    // halving each step either saves little or jumps a long way at once.
    constexpr float lines = 720.0f;
    constexpr float cell_pixels = 1.5f;
    // Down to a few pixels: a figure's horns, eyes and claws are parts of their own.
    constexpr float shares[] = {0.1f, 0.0707f, 0.05f, 0.0354f, 0.025f, 0.0177f, 0.0125f, 0.0088f, 0.0063f};
    // A copy must save a fifth of the corners of the one it follows to be worth its own draw.
    constexpr std::size_t keep_num = 4, keep_den = 5;
    const eng::Aabb box = eng::compute_aabb(mesh);
    const float diagonal = glm::length(box.max - box.min);
    std::vector<SeenCopy> copies;
    if (!(diagonal > 0.0f))
        return copies;
    std::size_t last = mesh.corner_count();
    for (const float share : shares) {
        eng::Mesh copy = eng::cluster_simplify(mesh, cell_pixels * diagonal / (lines * share));
        const std::size_t corners = copy.corner_count();
        if (corners == 0)
            break; // a mesh that would vanish keeps its last copy, however small it gets
        if (corners * keep_den > last * keep_num)
            continue;
        last = corners;
        copies.push_back(SeenCopy{std::move(copy), share});
    }
    return copies;
}

namespace {

bool given_here(const LighterMeshes& lighter, const eng::MeshDetailLevels& levels) {
    if (!levels.seen.empty() && !lighter.glow_sphere.seen.empty() &&
        levels.seen.front().mesh == lighter.glow_sphere.seen.front().mesh)
        return true;
    return !levels.shadow.empty() &&
           std::any_of(lighter.levels_of.begin(), lighter.levels_of.end(), [&](const auto& entry) {
               return entry.second.shadow.front().mesh == levels.shadow.front().mesh;
           });
}

eng::MeshDetailLevels model_levels(eng::Assets<eng::Mesh>& meshes, const eng::Mesh& mesh) {
    // The copies are only drawn (the model itself is what they are made from again): the
    // renderer's copy is the one kept.
    eng::Mesh shadow = eng::cluster_simplify(mesh, shadow_copy_cell(mesh));
    shadow.keep_data_after_upload = false;
    const std::size_t shadow_corners = shadow.corner_count();
    eng::MeshDetailLevels levels;
    levels.shadow.push_back(
        eng::MeshDetail{meshes.add(std::move(shadow)), std::numeric_limits<float>::infinity()});
    for (SeenCopy& copy : seen_copies(mesh)) {
        const std::size_t corners = copy.mesh.corner_count();
        copy.mesh.keep_data_after_upload = false;
        // The renderer measures a figure by its wider skinned bounds: each copy must switch in
        // where the figure itself is as small as the copy was made for, not its bounds.
        levels.seen.push_back(
            eng::MeshDetail{meshes.add(std::move(copy.mesh)), copy.below * eng::kSkinnedBoundsScale});
        // A small figure casts a small shadow: it may cast with a seen copy lighter still.
        if (corners < shadow_corners)
            levels.shadow.push_back(levels.seen.back());
    }
    return levels;
}

} // namespace

void give_lighter_meshes(eng::World& world) {
    const auto* glows = world.get_resource<const GlowMaterials>();
    if (glows == nullptr)
        return;
    if (!world.has_resource<LighterMeshes>())
        world.insert_resource(
            LighterMeshes{glow_sphere_levels(world.resource<eng::Assets<eng::Mesh>>()), {}});
    // Changed, not only added: an entity given another mesh must not keep the old one's levels.
    std::vector<std::pair<eng::Entity, eng::Handle<eng::Mesh>>> fresh;
    world.query<eng::Entity, const eng::Mesh3d, eng::Changed<eng::Mesh3d>>().each(
        [&](eng::Entity e, const eng::Mesh3d& m) { fresh.emplace_back(e, m.mesh); });
    if (fresh.empty())
        return;
    auto& lighter = world.resource<LighterMeshes>();
    auto& meshes = world.resource<eng::Assets<eng::Mesh>>();
    const eng::Handle<eng::Mesh> glow_sphere = glows->particle_mesh;
    for (const auto& [entity, handle] : fresh) {
        if (handle == glow_sphere) {
            world.insert(entity, lighter.glow_sphere);
            continue;
        }
        const eng::Mesh* mesh = meshes.get(handle);
        if (mesh == nullptr || mesh->joints.empty()) {
            // Only levels given here are taken back: others (a tower's far parts) are their owner's.
            if (const auto* levels = world.get<const eng::MeshDetailLevels>(entity);
                levels != nullptr && given_here(lighter, *levels))
                world.remove<eng::MeshDetailLevels>(entity);
            continue;
        }
        auto it = lighter.levels_of.find(handle.id);
        if (it == lighter.levels_of.end())
            it = lighter.levels_of.emplace(handle.id, model_levels(meshes, *mesh)).first;
        world.insert(entity, it->second);
    }
}

void release_unshown_copies(eng::World& world) {
    auto* lighter = world.get_resource<LighterMeshes>();
    auto* meshes = world.get_resource<eng::Assets<eng::Mesh>>();
    if (lighter == nullptr || meshes == nullptr || lighter->levels_of.empty())
        return;
    std::unordered_set<eng::AssetId> shown;
    world.query<const eng::Mesh3d>().each([&](const eng::Mesh3d& m) { shown.insert(m.mesh.id); });
    for (auto it = lighter->levels_of.begin(); it != lighter->levels_of.end();) {
        if (shown.count(it->first) != 0) {
            ++it;
            continue;
        }
        // The shadow levels past the first are seen copies too: a second remove finds nothing.
        for (const auto* list : {&it->second.seen, &it->second.shadow})
            for (const eng::MeshDetail& level : *list)
                meshes->remove(level.mesh);
        it = lighter->levels_of.erase(it);
    }
}

} // namespace ew

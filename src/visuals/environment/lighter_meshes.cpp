#include "visuals/environment/lighter_meshes.hpp"

#include <algorithm>
#include <limits>
#include <vector>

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

namespace {

bool given_here(const LighterMeshes& lighter, const eng::MeshDetailLevels& levels) {
    if (!levels.seen.empty())
        return !lighter.glow_sphere.seen.empty() &&
               levels.seen.front().mesh == lighter.glow_sphere.seen.front().mesh;
    return levels.shadow.size() == 1 &&
           std::any_of(lighter.shadow_of.begin(), lighter.shadow_of.end(),
                       [&](const auto& entry) { return entry.second == levels.shadow.front().mesh; });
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
        auto it = lighter.shadow_of.find(handle.id);
        if (it == lighter.shadow_of.end())
            it = lighter.shadow_of
                     .emplace(handle.id, meshes.add(eng::cluster_simplify(*mesh, shadow_copy_cell(*mesh))))
                     .first;
        world.insert(entity, eng::MeshDetailLevels{
                                 {}, {eng::MeshDetail{it->second, std::numeric_limits<float>::infinity()}}});
    }
}

} // namespace ew

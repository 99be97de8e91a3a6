/*
 * Gathers the props whose surface kind is new or changed, then replaces each one's standard
 * material component with the shared prop material for that kind.
 */
#include "visuals/props/prop_surface_swap.hpp"

#include <utility>
#include <vector>

#include "eng/app/app.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "visuals/props/prop_material.hpp"

namespace ew {

void apply_prop_surface_materials(eng::World& world) {
    // The matches are gathered first because removing and inserting components while the query is
    // walking them would change the storage under it.
    std::vector<std::pair<eng::Entity, PropSurface>> fresh;
    world.query<eng::Entity, const PropSurface, eng::Changed<PropSurface>>().each(
        [&](eng::Entity e, const PropSurface& surface) { fresh.emplace_back(e, surface); });
    const auto* materials = world.get_resource<const PropMaterials>();
    if (materials == nullptr)
        return;
    const PropMaterials shared = *materials;
    for (const auto& [e, surface] : fresh) {
        world.remove<eng::MeshMaterial3d>(e);
        world.insert(e, eng::ExtendedMaterial3d{prop_material_for(shared, surface)});
    }
}

void add_prop_surface_swap(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(apply_prop_surface_materials));
}

} // namespace ew

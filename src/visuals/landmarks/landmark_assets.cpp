/*
 * Walks the entity tree under each landmark root, notes the meshes, materials and images its parts
 * draw with, and later frees them together. Collecting reads the entities and the material store,
 * so it must run once the parts are in the world and while their materials are still stored.
 * Releasing goes by the LandmarkAssets resource alone: one living root keeps the whole record, and
 * with none left both the assets and the resource go.
 */
#include "visuals/landmarks/landmark_assets.hpp"

#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/mesh_detail.hpp"
#include "eng/render/render_components.hpp"

namespace ew::visuals::landmarks {

namespace {

void add_image(const std::optional<eng::ImageRef>& ref, const TowerMeshLibrary& library,
               LandmarkAssets& assets) {
    // An ImageRef can name a store other than Image, and its id would then be no image handle, so
    // it is skipped.
    if (!ref || ref->store != eng::ImageRef::Store::Image)
        return;
    const eng::Handle<eng::Image> image{ref->id};
    if (image != library.vein_image)
        assets.images.insert(image);
}

bool from_library(const TowerMeshLibrary& library, eng::Handle<eng::StandardMaterial> m) {
    for (const auto& shared : {library.stone_pale, library.wood, library.planks, library.iron, library.gold})
        if (m == shared)
            return true;
    return false;
}

void collect_below(const eng::World& world, eng::Entity e, const TowerMeshLibrary& library,
                   LandmarkAssets& assets) {
    if (const auto* mesh = world.get<const eng::Mesh3d>(e))
        assets.meshes.insert(mesh->mesh);
    // Masonry parts carry a plain-stone copy here that Mesh3d does not name; the set keeps it once
    // although both lists hold it.
    if (const auto* levels = world.get<const eng::MeshDetailLevels>(e))
        for (const auto* list : {&levels->seen, &levels->shadow})
            for (const eng::MeshDetail& level : *list)
                assets.meshes.insert(level.mesh);
    if (const auto* material = world.get<const eng::MeshMaterial3d>(e);
        material != nullptr && !from_library(library, material->material)) {
        assets.materials.insert(material->material);
        // Textures are found through the stored material, so if that is gone only its handle is
        // recorded.
        if (const auto* m =
                world.resource<const eng::Assets<eng::StandardMaterial>>().get(material->material)) {
            add_image(m->base_color_texture, library, assets);
            add_image(m->emissive_texture, library, assets);
            add_image(m->normal_map_texture, library, assets);
        }
    }
    for (const eng::Entity child : eng::children_of(world, e))
        collect_below(world, child, library, assets);
}

} // namespace

void collect_landmark_assets(const eng::World& world, const std::vector<eng::Entity>& roots,
                             const TowerMeshLibrary& library, LandmarkAssets& assets) {
    for (const eng::Entity root : roots) {
        assets.roots.push_back(root);
        collect_below(world, root, library, assets);
    }
}

void release_stale_landmarks(eng::World& world) {
    const auto* assets = world.get_resource<const LandmarkAssets>();
    if (assets == nullptr)
        return;
    // One surviving root postpones everything; an empty root list postpones nothing.
    for (const eng::Entity root : assets->roots)
        if (world.contains(root))
            return;
    if (auto* meshes = world.get_resource<eng::Assets<eng::Mesh>>())
        for (const auto& h : assets->meshes)
            meshes->remove(h);
    if (auto* materials = world.get_resource<eng::Assets<eng::StandardMaterial>>())
        for (const auto& h : assets->materials)
            materials->remove(h);
    if (auto* images = world.get_resource<eng::Assets<eng::Image>>())
        for (const auto& h : assets->images)
            images->remove(h);
    // Without the record the next call returns early instead of removing the same handles twice.
    world.remove_resource<LandmarkAssets>();
}

} // namespace ew::visuals::landmarks

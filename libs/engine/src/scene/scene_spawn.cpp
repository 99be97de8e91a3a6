/*
 * Builds entity trees from loaded glTF models. spawn_scenes finds roots whose scene and model have
 * loaded, and spawn_scene gives each node an entity, each mesh primitive a child entity, and then
 * attaches skins and the animation player. Meshes, materials and images go through
 * SceneAssetCache, so further instances of a model reuse the same handles. Images still loading
 * get a reserved handle at once, which copy_loaded_images fills later.
 */
#include <string>

#include "eng/assets/asset_plugin.hpp"
#include "eng/assets/asset_server.hpp"
#include "eng/diagnostics/log.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/render/render_components.hpp"
#include "eng/render/tangents.hpp"
#include "eng/scene/animation_player.hpp"
#include "eng/scene/name.hpp"
#include "eng/scene/scene_plugin.hpp"
#include "eng/transform/transform.hpp"

namespace eng {

namespace {

Transform transform_of(const NodeTransform& t) {
    return Transform{t.translation, t.rotation, t.scale};
}

// The source is copied rather than changed because the same pixels may be wanted in another format
// or with another sampler.
Image image_for_use(const Image& source, const SceneImageUse& use) {
    Image image = source;
    image.format = use.format;
    image.sampler = use.sampler;
    return image;
}

// The image a texture of the file reads: the file's image in the colour space and with the
// sampling this use asks for, made once per such use. An image file is copied when it has
// loaded; until then the material draws without it.
Handle<Image> image_of(World& world, SceneAssetCache& cache, const GltfModel& model, AssetId model_id,
                       const TextureRef& ref, ImageFormat format) {
    if (ref.image >= model.images.size())
        return {};
    const GltfImage& source = model.images[ref.image];
    // An image with neither an external handle nor embedded pixels gives an empty handle, and
    // nothing is cached for it.
    if (!source.external.valid() && source.embedded.width == 0)
        return {};
    auto& uses = cache.images[std::make_pair(model_id.value, ref.image)];
    for (const SceneImageUse& use : uses)
        if (use.format == format && use.sampler == ref.sampler)
            return use.image;
    auto& images = world.resource<Assets<Image>>();
    // The handle is reserved before any pixels are stored under it, so the material can hold it
    // now and later uses match it in the cache, even while the file is loading.
    SceneImageUse use{format, ref.sampler, images.reserve()};
    const Image* loaded = source.external.valid() ? images.get(source.external) : &source.embedded;
    if (loaded != nullptr)
        images.insert(use.image, image_for_use(*loaded, use));
    else
        cache.pending_images.push_back(PendingImageCopy{source.external, use});
    uses.push_back(use);
    return use.image;
}

Handle<StandardMaterial> material_of(World& world, SceneAssetCache& cache, const GltfModel& model,
                                     AssetId model_id, std::optional<std::uint32_t> index) {
    if (!index || *index >= model.materials.size()) {
        // The file format's default material: white, fully metallic and rough.
        if (!cache.default_material.valid())
            cache.default_material =
                world.resource<Assets<StandardMaterial>>().add(standard_material(MaterialDesc{}));
        return cache.default_material;
    }
    auto key = std::make_pair(model_id.value, *index);
    auto it = cache.materials.find(key);
    if (it != cache.materials.end())
        return it->second;
    StandardMaterial m =
        standard_material(model.materials[*index], [&](const TextureRef& ref, ImageFormat format) {
            return image_of(world, cache, model, model_id, ref, format);
        });
    Handle<StandardMaterial> h = world.resource<Assets<StandardMaterial>>().add(std::move(m));
    cache.materials.emplace(key, h);
    return h;
}

Handle<Mesh> mesh_of(World& world, SceneAssetCache& cache, const GltfModel& model, AssetId model_id,
                     std::uint32_t mesh, std::uint32_t primitive) {
    auto key = std::make_tuple(model_id.value, mesh, primitive);
    auto it = cache.meshes.find(key);
    if (it != cache.meshes.end())
        return it->second;
    // The mesh and primitive must be valid indices: they are used without a range check.
    const MeshPrimitive& p = model.meshes[mesh].primitives[primitive];
    Mesh m = mesh_from_primitive(p);
    // A normal map needs tangents; make them when the file has none.
    bool normal_mapped = p.material && *p.material < model.materials.size() &&
                         model.materials[*p.material].normal_map_texture.has_value();
    // Tangents are derived from normals and UVs, so this is tried only when both exist; a failure
    // is logged and the mesh is still used.
    if (normal_mapped && m.tangents.empty() && !m.normals.empty() && !m.uv0.empty()) {
        auto made = generate_tangents(m);
        if (!made.ok())
            log_warn(world, "Mesh " + std::to_string(mesh) +
                                " of a model has no tangents and none could be made (" + made.error() +
                                "); its normal map is flat");
    }
    Handle<Mesh> h = world.resource<Assets<Mesh>>().add(std::move(m));
    cache.meshes.emplace(key, h);
    return h;
}

} // namespace

// Returns entities indexed by glTF node index, null for nodes outside this scene; animation
// targets and skin joints rely on that indexing. An out-of-range scene spawns nothing and yields
// all nulls.
SceneInstance spawn_scene(World& world, Entity root, const GltfModel& model, AssetId model_id,
                          std::uint32_t scene) {
    SceneInstance instance;
    instance.nodes.assign(model.nodes.size(), Entity::null());
    if (scene >= model.scenes.size())
        return instance;
    auto& cache = world.resource<SceneAssetCache>();
    // Parents before children, so every node can be attached as it is made.
    std::vector<std::pair<std::uint32_t, Entity>> pending;
    for (auto r : model.scenes[scene].roots)
        pending.emplace_back(r, root);
    std::vector<std::uint32_t> skinned_nodes;
    // The list grows while it is walked, hence the index loop and the copy of each entry:
    // emplace_back below may move the storage. With root 0 whose children are 1 and 2, it becomes
    // 0, 1, 2, and node 0 has its entity before its children attach.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        auto [index, parent] = pending[i];
        if (instance.nodes[index] != Entity::null())
            continue; // a node listed twice in a scene is shown once
        const GltfNode& node = model.nodes[index];
        Entity e = world.spawn(Name{node.name}, transform_of(node.transform));
        set_parent(world, e, parent);
        instance.nodes[index] = e;
        for (auto c : node.children)
            pending.emplace_back(c, e);
        if (node.mesh) {
            const GltfMesh& mesh = model.meshes[*node.mesh];
            for (std::uint32_t p = 0; p < mesh.primitives.size(); ++p) {
                // Each primitive is its own entity because it can have its own material; the
                // identity transform leaves it exactly where the node is.
                Entity prim = world.spawn(
                    Transform::identity(), Mesh3d{mesh_of(world, cache, model, model_id, *node.mesh, p)},
                    MeshMaterial3d{material_of(world, cache, model, model_id, mesh.primitives[p].material)});
                set_parent(world, prim, e);
            }
            if (node.skin)
                skinned_nodes.push_back(index);
        }
    }
    // Skins once every joint has its entity.
    for (auto index : skinned_nodes) {
        const SkinData& skin = model.skins[*model.nodes[index].skin];
        SkinnedMesh skinned;
        skinned.inverse_bind_matrices = skin.inverse_bind_matrices;
        for (auto j : skin.joints)
            skinned.joints.push_back(instance.nodes[j]);
        // Children include child nodes as well as primitives; the Mesh3d check picks out the
        // primitives made above.
        for (Entity prim : children_of(world, instance.nodes[index]))
            if (world.has<Mesh3d>(prim))
                world.insert(prim, skinned, SkinJoints{});
    }
    // One player, on the first root's entity, drives the whole model; its targets cover the nodes
    // of the entire scene, so clips can move nodes under other roots too.
    if (!model.clips.empty() && !model.scenes[scene].roots.empty()) {
        Entity top = instance.nodes[model.scenes[scene].roots.front()];
        world.insert(top, AnimationPlayer{}, AnimationTargets{instance.nodes});
    }
    return instance;
}

void copy_loaded_images(World& world) {
    auto* cache = world.get_resource<SceneAssetCache>();
    auto* images = world.get_resource<Assets<Image>>();
    const auto* server = world.get_resource<const AssetServer>();
    if (cache == nullptr || images == nullptr || cache->pending_images.empty())
        return;
    // An entry leaves the list once its image is copied, or when waiting is pointless: loading
    // failed, or there is no asset server to finish it. In those last cases the reserved handle is
    // not filled here.
    std::erase_if(cache->pending_images, [&](const PendingImageCopy& p) {
        if (const Image* loaded = images->get(p.source)) {
            images->insert(p.use.image, image_for_use(*loaded, p.use));
            return true;
        }
        return server == nullptr || server->load_state(p.source) == LoadState::Failed;
    });
}

void spawn_scenes(World& world) {
    const auto* scenes = world.get_resource<const Assets<SceneAsset>>();
    const auto* models = world.get_resource<const Assets<GltfModel>>();
    if (scenes == nullptr || models == nullptr)
        return;
    struct Ready {
        Entity root;
        SceneAsset scene;
    };
    // Matches are gathered first and spawned after the query ends, since spawning adds entities
    // and components while the query would be walking them.
    std::vector<Ready> ready;
    world.query<Entity, const SceneRoot, Without<SceneInstance>>().each([&](Entity e, const SceneRoot& r) {
        if (const SceneAsset* s = scenes->get(r.scene); s && models->get(s->model))
            ready.push_back({e, *s});
    });
    for (const auto& r : ready) {
        // Spawning adds meshes and materials, never models: the model stays where it is.
        const GltfModel* model = world.get_resource<const Assets<GltfModel>>()->get(r.scene.model);
        SceneInstance instance = spawn_scene(world, r.root, *model, r.scene.model.id, r.scene.scene);
        // SceneInstance also takes the root out of the query above, so it is not spawned again,
        // even when the scene index was out of range.
        world.insert(r.root, std::move(instance));
    }
}

} // namespace eng

/*
 * Puts an asset server with the engine's loaders into the app, sets up the engine's asset types
 * and hands finished loads to the world's stores in PreUpdate. Loaded values reach the stores only
 * through that system, so an asset stays in its loading state until it has run.
 */
#include "eng/assets/asset_plugin.hpp"

#include "eng/assets/engine_loaders.hpp"
#include "eng/assets/font_data.hpp"
#include "eng/assets/image.hpp"
#include "eng/assets/shader_source.hpp"
#include "eng/audio/sound.hpp"
#include "eng/diagnostics/log.hpp"
#include "eng/scene/animation_graph.hpp"
#include "eng/scene/gltf_model.hpp"

namespace eng {

namespace {

// Lets the server find stores by type without knowing the world. It holds references only, so it
// must not outlive the call that creates it.
class WorldStores final : public AssetStoreLookup {
public:
    WorldStores(World& world, const AssetStoreRegistry& registry) : world_(world), registry_(registry) {}
    AssetStoreBase* find(std::type_index type) override {
        auto it = registry_.stores.find(type);
        // The registry keeps a function per type, which is called with the world to get the store.
        return it == registry_.stores.end() ? nullptr : it->second(world_);
    }

private:
    World& world_;
    const AssetStoreRegistry& registry_;
};

} // namespace

void hand_over_loaded_assets(World& world) {
    auto server = world.resource_mut<AssetServer>();
    const auto* registry = world.get_resource<const AssetStoreRegistry>();
    // A world lacking either the server or the registry is left alone.
    if (!server || registry == nullptr)
        return;
    WorldStores stores(world, *registry);
    // Written without marking: the server changes inside, not as a resource value.
    for (const auto& warning : server.silent().update(stores))
        log_warn(world, warning);
}

void AssetPlugin::build(App& app) {
    AssetServer server(AssetServerSettings{folder});
    // Loaders are registered while the server is still a local, before it is moved into the app.
    register_engine_loaders(server);
    app.insert_resource(std::move(server));
    init_asset<Image>(app);
    init_asset<Sound>(app);
    init_asset<ShaderSource>(app);
    init_asset<FontData>(app);
    init_asset<GltfModel>(app);
    init_asset<SceneAsset>(app);
    init_asset<AnimationClip>(app);
    init_asset<AnimationGraph>(app);
    app.add_systems(PreUpdate, hand_over_loaded_assets)
        .in_set(AssetUpdateSet{})
        .named("hand_over_loaded_assets");
}

} // namespace eng

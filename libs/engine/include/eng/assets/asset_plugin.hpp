#pragma once
// The asset server and the stores as world resources. `AssetServer` is a resource (systems
// request loads through `Res<AssetServer>`), every asset type has an `Assets<T>` resource, and
// one PreUpdate system hands finished loads to the stores and logs their warnings.

#include <filesystem>
#include <map>
#include <typeindex>

#include "eng/app/app.hpp"
#include "eng/assets/asset_server.hpp"
#include "eng/assets/assets.hpp"

namespace eng {

// Which resource holds the store of which asset type.
struct AssetStoreRegistry {
    std::map<std::type_index, AssetStoreBase* (*)(World&)> stores;
};

// Adds the `Assets<T>` resource and makes it reachable for the server's hand-over.
template <typename T>
void init_asset(App& app) {
    app.init_resource<Assets<T>>();
    auto& registry = app.world().init_resource<AssetStoreRegistry>();
    registry.stores[typeid(T)] = [](World& w) -> AssetStoreBase* { return w.get_resource<Assets<T>>(); };
}

// PreUpdate set of the hand-over; systems that react to loaded assets this frame go after it.
struct AssetUpdateSet {};

// The hand-over itself (registered by the plugin).
void hand_over_loaded_assets(World& world);

struct AssetPlugin {
    std::filesystem::path folder = "assets";
    void build(App& app);
};

} // namespace eng

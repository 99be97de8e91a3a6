// The start-up system that makes the tower library from the game configuration.

#include "eng/assets/asset_server.hpp"
#include "eng/ecs/world.hpp"
#include "state/battle_resources.hpp"
#include "visuals/tower_models/tower_mesh_library.hpp"

namespace ew {

// Configuration, asset server and log are optional: without one, its fields in the sources keep
// their defaults. The three stores are required, and without them no library is inserted, so later
// systems may find none.
void build_tower_mesh_library(eng::World& world) {
    TowerLibrarySources sources;
    if (const auto* config = world.get_resource<const ConfigResource>(); config != nullptr && config->config)
        sources.towers = config->config->towers;
    if (const auto* server = world.get_resource<const eng::AssetServer>(); server != nullptr) {
        sources.assets = server->folder();
        // The lambda keeps the bare server pointer, so the server must outlive each copy of
        // load_icon that may still be called.
        sources.load_icon = [server](const std::string& path) { return server->load<eng::Image>(path); };
    }
    if (const auto* log = world.get_resource<const eng::Log>(); log != nullptr)
        sources.log = *log;
    auto* images = world.get_resource<eng::Assets<eng::Image>>();
    auto* meshes = world.get_resource<eng::Assets<eng::Mesh>>();
    auto* materials = world.get_resource<eng::Assets<eng::StandardMaterial>>();
    // Checked after the log has been copied into the sources, so the error reaches the world's log
    // when there is one.
    if (images == nullptr || meshes == nullptr || materials == nullptr) {
        sources.log.error("tower mesh library: the image, mesh and material stores are missing");
        return;
    }
    TowerLibraryStores stores{*images, *meshes, *materials};
    world.insert_resource(make_tower_mesh_library(sources, stores));
}

} // namespace ew

#include "visuals/environment/level_scenery.hpp"

#include "eng/ecs/world.hpp"
#include "eng/render/render_plugin.hpp"
#include "visuals/environment/lighter_meshes.hpp"

namespace ew {

AssetList& scenery_assets(eng::World& world) {
    return world.init_resource<LevelScenery>().assets;
}

void release_level_scenery(eng::World& world) {
    if (auto* scenery = world.get_resource<LevelScenery>())
        release_assets(world, scenery->assets);
    release_unshown_copies(world);
    // So do the shader programs nothing has drawn with since the level before began (another
    // theme's water, lights and fog): each holds a megabyte or more of compiled code, and a
    // session that meets every theme would keep them all. Those still in use stay.
    if (const auto* device = world.get_resource<const eng::RenderDevice>(); device && device->renderer)
        device->renderer->release_unused_programs();
}

} // namespace ew

#include "visuals/environment/level_scenery.hpp"

#include "eng/ecs/world.hpp"

namespace ew {

AssetList& scenery_assets(eng::World& world) {
    return world.init_resource<LevelScenery>().assets;
}

void release_level_scenery(eng::World& world) {
    if (auto* scenery = world.get_resource<LevelScenery>())
        release_assets(world, scenery->assets);
}

} // namespace ew

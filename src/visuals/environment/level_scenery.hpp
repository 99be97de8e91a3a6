#pragma once
// What the current level's scenery was built with: the liquid and its images, the sky dome, the
// backdrop mountains and the effect spots' meshes, materials and images. They stay while the
// level is shown (behind the menus too) and go when the next level's scenery is built.

#include "eng/assets/assets.hpp"
#include "eng/assets/image.hpp"
#include "eng/render/image.hpp"
#include "eng/render/material.hpp"
#include "eng/render/mesh.hpp"
#include "visuals/meshgen/asset_list.hpp"

namespace eng {
class World;
}

namespace ew {

struct LevelScenery {
    AssetList assets;
};

// The list the scenery being built adds to, made when missing.
AssetList& scenery_assets(eng::World& world);

// Gives back the last level's scenery assets, the figures' lighter copies nothing shows any
// more, and the renderer's programs no frame has drawn with since the last call.
void release_level_scenery(eng::World& world);

} // namespace ew

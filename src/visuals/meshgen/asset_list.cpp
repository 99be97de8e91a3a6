/*
 * Gives a list's assets back store by store, then clears each handle vector, so releasing the same
 * list twice removes nothing the second time.
 */
#include "visuals/meshgen/asset_list.hpp"

#include "eng/assets/assets.hpp"
#include "eng/ecs/world.hpp"

namespace ew {

namespace {

template <class T>
void remove_all(eng::World& world, std::vector<eng::Handle<T>>& handles) {
    if (auto* store = world.get_resource<eng::Assets<T>>())
        for (const eng::Handle<T> h : handles)
            store->remove(h);
    handles.clear();
}

} // namespace

void release_assets(eng::World& world, AssetList& list) {
    remove_all(world, list.meshes);
    remove_all(world, list.materials);
    remove_all(world, list.images);
    remove_all(world, list.texture_data);
}

} // namespace ew

#pragma once
// Handles of the assets one thing was built with (a level's scenery, its dressing), given back
// together. Nothing frees an asset by itself: whatever a level makes and does not list here
// stays in its store, and in the renderer, for the rest of the session.

#include <utility>
#include <vector>

#include "eng/assets/asset_id.hpp"
#include "eng/assets/assets.hpp"
#include "eng/assets/image.hpp"
#include "eng/render/image.hpp"
#include "eng/render/material.hpp"
#include "eng/render/mesh.hpp"

namespace eng {
class World;
}

namespace ew {

struct AssetList {
    std::vector<eng::Handle<eng::Mesh>> meshes;
    std::vector<eng::Handle<eng::StandardMaterial>> materials;
    std::vector<eng::Handle<eng::Image>> images;
    std::vector<eng::Handle<eng::TextureData>> texture_data;
};

// Adds `value` to its store and lists its handle.
template <class T>
eng::Handle<T> add_listed(eng::Assets<T>& store, std::vector<eng::Handle<T>>& list, T value) {
    const eng::Handle<T> h = store.add(std::move(value));
    list.push_back(h);
    return h;
}

// Removes every listed asset from its store (stores the world lacks are passed over) and
// empties the list.
void release_assets(eng::World& world, AssetList& list);

} // namespace ew

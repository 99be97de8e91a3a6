#pragma once
// Renderer ids by asset id, one slot per asset id. Asset ids count up from 1 in each store (those
// the asset server hands out count up the same way under its bit), so a slot finds the renderer
// id of an asset with one index: the scene's gathering asks for every instance's mesh, levels
// and material every frame, where a search tree took a dozen steps. A renderer id of value 0 is
// never handed out and marks an empty slot.

#include <cstdint>
#include <vector>

#include "eng/assets/asset_id.hpp"

namespace eng {

template <class Id>
class AssetIdTable {
public:
    // The renderer id made for the asset, nullptr when there is none.
    const Id* find(AssetId asset) const {
        const std::vector<Id>& slots = half(asset);
        const std::uint64_t i = index(asset);
        return i < slots.size() && slots[i].value != 0 ? &slots[i] : nullptr;
    }

    void emplace(AssetId asset, Id id) {
        std::vector<Id>& slots = half(asset);
        const std::uint64_t i = index(asset);
        if (i >= slots.size())
            slots.resize(i + 1);
        slots[i] = id;
    }

    void erase(AssetId asset) {
        std::vector<Id>& slots = half(asset);
        if (const std::uint64_t i = index(asset); i < slots.size())
            slots[i] = Id{};
    }

    // Every asset with a renderer id, in ascending asset id.
    template <class F>
    void each(F&& f) const {
        for (const std::uint64_t bit : {std::uint64_t{0}, kServerAssetIdBit}) {
            const std::vector<Id>& slots = bit == 0 ? local_ : server_;
            for (std::uint64_t i = 0; i < slots.size(); ++i)
                if (slots[i].value != 0)
                    f(AssetId{bit | i}, slots[i]);
        }
    }

private:
    static std::uint64_t index(AssetId asset) { return asset.value & ~kServerAssetIdBit; }
    std::vector<Id>& half(AssetId asset) { return (asset.value & kServerAssetIdBit) != 0 ? server_ : local_; }
    const std::vector<Id>& half(AssetId asset) const {
        return (asset.value & kServerAssetIdBit) != 0 ? server_ : local_;
    }

    std::vector<Id> local_;
    std::vector<Id> server_;
};

} // namespace eng

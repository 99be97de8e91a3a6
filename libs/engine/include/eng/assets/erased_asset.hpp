#pragma once
// A loaded value of some asset type on its way from a loader to its store, and the lookup
// through which the server finds the store of a type.

#include <map>
#include <memory>
#include <typeindex>
#include <utility>

#include "eng/assets/assets.hpp"

namespace eng {

struct ErasedAsset {
    std::type_index type = typeid(void);
    std::shared_ptr<void> value;

    template <typename T>
    static ErasedAsset of(T v) {
        return {typeid(T), std::make_shared<T>(std::move(v))};
    }
};

class AssetStoreLookup {
public:
    virtual ~AssetStoreLookup() = default;
    // The store for `type`, or null when the program keeps no such store.
    virtual AssetStoreBase* find(std::type_index type) = 0;
};

// One store per type, owned here: what a program without the ECS (or a test) hands the server.
class AssetStores final : public AssetStoreLookup {
public:
    // The store of T, created on first use.
    template <typename T>
    Assets<T>& get() {
        auto& slot = stores_[typeid(T)];
        if (!slot)
            slot = std::make_unique<Assets<T>>();
        return static_cast<Assets<T>&>(*slot);
    }

    AssetStoreBase* find(std::type_index type) override {
        auto it = stores_.find(type);
        return it == stores_.end() ? nullptr : it->second.get();
    }

private:
    std::map<std::type_index, std::unique_ptr<AssetStoreBase>> stores_;
};

} // namespace eng

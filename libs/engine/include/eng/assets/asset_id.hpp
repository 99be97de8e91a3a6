#pragma once
// Identities of assets: an untyped id and the typed handle that game code holds.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace eng {

// Zero is "no asset". Ids handed out by the asset server for files carry the top bit, ids of
// assets added at run time count up from 1 inside their store, so the two never meet.
struct AssetId {
    std::uint64_t value = 0;

    bool valid() const { return value != 0; }
    friend auto operator<=>(const AssetId&, const AssetId&) = default;
};

inline constexpr std::uint64_t kServerAssetIdBit = std::uint64_t{1} << 63;

// A typed reference to an asset in its `Assets<T>` store. Copying a handle is free; a handle
// does not keep the asset alive (assets live until removed from their store).
template <typename T>
struct Handle {
    AssetId id;

    bool valid() const { return id.valid(); }
    friend auto operator<=>(const Handle&, const Handle&) = default;
};

} // namespace eng

template <>
struct std::hash<eng::AssetId> {
    std::size_t operator()(const eng::AssetId& id) const noexcept {
        return std::hash<std::uint64_t>{}(id.value);
    }
};

template <typename T>
struct std::hash<eng::Handle<T>> {
    std::size_t operator()(const eng::Handle<T>& h) const noexcept { return std::hash<eng::AssetId>{}(h.id); }
};

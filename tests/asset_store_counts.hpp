#pragma once
// How many assets each store of a world holds, for the tests that check a level change gives back
// what the last level made (assets live until removed, so a leak shows here as a count).

#include <cstddef>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "eng/assets/assets.hpp"
#include "eng/assets/image.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/image.hpp"
#include "eng/render/material.hpp"
#include "eng/render/material_extension.hpp"
#include "eng/render/mesh.hpp"
#include "eng/render/render_components.hpp"

namespace asset_counts {

struct StoreCounts {
    std::size_t meshes = 0;
    std::size_t materials = 0;
    std::size_t extended = 0;
    std::size_t images = 0;
    std::size_t textures = 0;
    friend bool operator==(const StoreCounts&, const StoreCounts&) = default;
    friend std::ostream& operator<<(std::ostream& out, const StoreCounts& c) {
        return out << c.meshes << " meshes, " << c.materials << "+" << c.extended << " materials, "
                   << c.images << "+" << c.textures << " images";
    }
};

// A store the world lacks counts 0.
template <class T>
std::size_t count_of(const eng::World& w) {
    const auto* store = w.get_resource<const eng::Assets<T>>();
    return store == nullptr ? 0 : store->size();
}

inline StoreCounts store_counts(const eng::World& w) {
    return {count_of<eng::Mesh>(w), count_of<eng::StandardMaterial>(w), count_of<eng::ExtendedMaterial>(w),
            count_of<eng::Image>(w), count_of<eng::TextureData>(w)};
}

// Bytes the stores hold in vertex data and pixels: what a mesh or image cache costs besides its
// count (the renderer holds a second copy of each uploaded mesh).
struct StoreBytes {
    std::size_t meshes = 0;
    std::size_t images = 0;
};

template <class V>
std::size_t bytes_of(const std::vector<V>& v) {
    return v.size() * sizeof(V);
}

inline StoreBytes store_bytes(const eng::World& w) {
    StoreBytes b;
    if (const auto* meshes = w.get_resource<const eng::Assets<eng::Mesh>>())
        for (const auto& [id, m] : *meshes)
            b.meshes += bytes_of(m.positions) + bytes_of(m.normals) + bytes_of(m.uv0) + bytes_of(m.colors) +
                        bytes_of(m.tangents) + bytes_of(m.joints) + bytes_of(m.weights) + bytes_of(m.indices);
    if (const auto* images = w.get_resource<const eng::Assets<eng::Image>>())
        for (const auto& [id, image] : *images)
            b.images += bytes_of(image.pixels);
    if (const auto* textures = w.get_resource<const eng::Assets<eng::TextureData>>())
        for (const auto& [id, t] : *textures)
            b.images += bytes_of(t.data);
    return b;
}

inline std::string describe(const StoreCounts& c) {
    std::ostringstream out;
    out << c;
    return out.str();
}

} // namespace asset_counts

#pragma once
// Ids of objects the renderer owns on the GPU. Id 0 is never issued.

#include <cstdint>

namespace eng {

struct MeshId {
    std::uint32_t value = 0;
    friend bool operator==(MeshId, MeshId) = default;
    friend auto operator<=>(MeshId, MeshId) = default;
};
struct TextureId {
    std::uint32_t value = 0;
    friend bool operator==(TextureId, TextureId) = default;
    friend auto operator<=>(TextureId, TextureId) = default;
};
struct MaterialId {
    std::uint32_t value = 0;
    friend bool operator==(MaterialId, MaterialId) = default;
    friend auto operator<=>(MaterialId, MaterialId) = default;
};

} // namespace eng

#pragma once
// A texture as materials kept in asset stores name it: a decoded image (a file, or an image
// made at run time) or texture data with layers and a mip chain.

#include "eng/assets/asset_id.hpp"
#include "eng/assets/image.hpp"
#include "eng/render/image.hpp"

namespace eng {

struct ImageRef {
    enum class Store : std::uint8_t { Image, TextureData };
    Store store = Store::Image;
    AssetId id;

    ImageRef() = default;
    ImageRef(Handle<Image> h) : store(Store::Image), id(h.id) {}
    ImageRef(Handle<TextureData> h) : store(Store::TextureData), id(h.id) {}
    friend auto operator<=>(const ImageRef&, const ImageRef&) = default;
};

} // namespace eng
